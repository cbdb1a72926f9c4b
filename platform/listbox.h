// The list: the view of its cells (their model in listmodel.h, their painter and editor in
// celldelegate.h, the paste and its Undo in listpaste.cpp, the paste's text in pastetext.h).
#pragma once

#include <QString>
#include <QTableView>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/celldelegate.h"
#include "platform/celltext.h"
#include "platform/control.h"
#include "platform/pastetext.h"

class QLineEdit;

namespace platform {

class ListModel;
struct PasteRecord;

// A list of text cells in rows and columns. A cell holds a text, or a number and the function
// that makes its text: such a text is made only when the cell is painted or read, so that a
// column of thousands of computed values costs no formatting beyond the rows in view.
class ListBox : public QTableView, public Control, public CellHost {
  Q_OBJECT
 public:
  // The most characters a cell holds, as many as a line edit: a longer pasted value keeps its
  // start.
  static constexpr int kCellCharacters = platform::kCellCharacters;

  ListBox(Window* window, std::string name, QWidget* parent);
  ~ListBox() override;
  QWidget* widget() override { return this; }

  // The most rows the list's tool makes (0: no limit). A paste with more lines than that can
  // ever take says so, instead of asking for more rows.
  void setRowLimit(int rows) { rowLimit_ = rows; }
  // Whether the list shows that it has the focus (the cell editor's focus included) by a ring
  // around it, as an edit field does. On by default.
  void setFocusRing(bool on);

  int columnCount() const;
  void setColumnCount(int n);
  // "50 107": pixel widths of the first columns, separated by blanks or commas; "N%" a share of
  // the width, "*" a share of what is left; columns without a width share what is left.
  void setColumnWidths(const QString& widths);
  QString columnWidths() const { return widths_; }
  bool hasHeading() const;
  void setHasHeading(bool on);
  QString heading(int column) const;
  void setHeading(int column, const QString& text);

  // Appends a row with empty cells (or the given text in column 0).
  void addRow(const QString& firstCell = QString());
  // Appends one row per text, the text in column 0 and the other cells empty, in one step:
  // the list is redrawn once, whatever the number of rows.
  void addRows(const std::vector<QString>& column0Texts);
  // Closes an open cell editor first; the cell keeps what was typed.
  void deleteAllRows();
  int rowCount() const;
  // The selected row (the row of the cell being edited), -1 when none. In the cell events of
  // a paste or its Undo, the row of the cell the event is for.
  int selectedRow() const;
  void setSelectedRow(int row);

  // Cell texts; writes from code raise no cell event.
  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);
  void setCell(int row, int column, const char* utf8) {
    setCell(row, column, QString::fromUtf8(utf8));
  }
  // Writes one column's cells from firstRow down, one text per row, in one step: the list is
  // redrawn once and no cell event is raised.
  void setColumnCells(int column, const std::vector<QString>& texts, int firstRow = 0);
  // The same with numbers: each cell's text is text(value), made when it is painted or read.
  void setColumnValues(int column, const std::vector<double>& values, CellText text,
                       int firstRow = 0);
  // The same with the row alone: text(row) makes the text of each of the `count` cells from
  // firstRow down (-1: to the last row), when it is painted or read, from whatever the function
  // reads then; the column's cells made so before take the new function too.
  void setColumnRowTexts(int column, RowText text, int firstRow = 0, int count = -1);
  bool cellEditable(int row, int column) const;
  void setCellEditable(int row, int column, bool editable = true);
  // Opens the cell for editing (making it editable) and selects its row.
  void editCell(int row, int column);
  bool editing() const;

  // The columns the user types values into, left to right: a tab in a pasted line moves on to
  // the next of them. Empty (the default): every column.
  void setEntryColumns(std::vector<int> columns);
  // The user's paste into the current cell (the list's Paste key): the cell opens for editing as
  // a click on it would open it, then takes the text as pasteIntoEditor says. With no rows,
  // the user is told that the lines need rows first.
  void pasteText(QString text);
  // A paste into the cell editor open on (row, column). A text of one line (a trailing line
  // break adds nothing) goes into the editor at its cursor, as a line edit takes a paste. A
  // text of several lines, or with tabs, fills cells: the editor's text with the paste in its
  // place fills the cell and the cells below it, a line per row, a tab moving on to the next
  // entry column of the row.
  void pasteIntoEditor(QLineEdit& editor, int row, int column, QString text);
  // The same with the text as UTF-8 bytes, as the clipboard gives it: the cells are cut from
  // the bytes, each value made characters once. The lines past the held text count as lines
  // below the list's last row.
  void pasteIntoEditor(QLineEdit& editor, int row, int column, HeldText text);
  // Fills the cells from (row, column) on with the lines of the text, as above, and closes the
  // editor. Each filled cell becomes editable and counts as the user's edit of it: its
  // "CellTextChange" is raised, cell after cell, once all the texts are in, with its row as the
  // selected row; the view selects the last one's row at the end. Lines
  // below the last row and values beyond the last entry column are not pasted, and the user is
  // told how many and why; a trailing line break adds nothing.
  void fillCells(int row, int column, const QString& text) override;
  // True inside the cell events of a fill while more of them follow: a handler that recomputes
  // from the whole list can leave that to the last one.
  bool moreCellEditsFollow() const { return replayCells_ && replayRaised_ < replayCells_->size(); }
  // The cells of the running fill or Undo whose events have been raised, the running one last;
  // none outside them. The last event's handler finds here every cell the change edited.
  std::span<const std::pair<int, int>> cellEditsSoFar() const {
    return replayCells_ ? std::span(replayCells_->data(), replayRaised_)
                        : std::span<const std::pair<int, int>>();
  }

  // The Undo, Copy and Paste of the keyboard and the Edit menu, on the list or on its open cell
  // editor. Undo takes back the editor's own last step; without one, the last paste that filled
  // cells, in one step: every cell gets back what it held, each as the user's edit of it (so
  // the tool recomputes), and so does every other cell the tool wrote in answer to the paste,
  // as long as no cell has been edited and no row made or deleted since.
  // Copy puts the editor's selection, or without an editor the current cell's text, on the
  // clipboard. Paste is pasteText, or pasteIntoEditor with the editor open.
  void undo() override;
  void copy() override;
  void paste() override;
  bool canUndoPaste() const;
  // The list that `w` is, or whose cell editor it is; null for any other widget.
  static ListBox* owning(QWidget* w);

  void bind(const Binding& b) override;
  // Scrolls up or down only: the columns stay where they are.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // Used by the list's cell painter and editor.
  bool paintsCells() const override { return bound(Event::CellBackgroundPaint); }
  bool paintCellBackground(QPainter& p, int row, int column, int width, int height) override;
  void userEditedCell(int row, int column, const QString& text) override;
  void userFinishedCell(int row, int column) override;
  // Escape in the editor: it closes and the cell gets back the text it had when it opened.
  void cancelCellEdit(int row, int column, const QString& before) override;
  // Return or Enter: the cell below becomes the current one.
  void moveToNextRow(int row, int column) override;
  // Tab or Shift+Tab in the editor: it closes and the focus goes to the next or previous control.
  void leaveList(bool forward) override;

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The keys of a spreadsheet: arrows move the current cell, a typed character opens it with
  // that character, Return and Enter move down, the Paste key pastes.
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void updateGeometries() override;

 private:
  bool raiseMouseDown(const QPoint& inList);
  // Fills cells as fillCells says from a text given as up to three consecutive parts (the
  // editor's text before a paste, the paste, the rest), cut as one text without joining them;
  // the caller has dropped the paste's trailing line break.
  // `pasted`, when given, is the text the parts show: it is let go once the cells are filled.
  // The parts are characters (QStringView) or UTF-8 bytes (QByteArrayView).
  // `linesPast` lines of the paste, not held, are counted as lines below the last row.
  template <class View, class Text>
  void fill(int row, int column, std::array<View, 3> parts, Text* pasted, qint64 linesPast = 0);
  // pasteText, or the clipboard's held UTF-8 text, into the first entry cell and on.
  template <class Text>
  void pasteFromFirstEntryCell(Text text);
  void raiseCell(Event e, int row, int column);
  void raiseCellTextChange(int row, int column);
  // Opens the current cell for editing as a click on it does; true when an editor is open.
  bool openCurrentCell();
  QLineEdit* openEditor() const;
  // With no current cell, the first cell the user types into (on the first row) becomes it.
  void startAtFirstEntryCell();
  // The current cell (the first entry cell where there is none) opened for a paste: its
  // editor, or none where it cannot open.
  QLineEdit* openFirstEntryCell();
  void checkCell(int row, int column) const;
  void closeCellEditor();
  void applyWidths();
  // The user's edits of these cells, one event each in turn, each with its row selected.
  void raiseCellEdits(const std::vector<std::pair<int, int>>& cells);
  // Ends the replay of raiseCellEdits: no cells, no running event.
  void endReplay();
  // The focus is on the list or in its cell editor.
  bool showsFocus() const;
  void paintFocusRing();
  ListModel* model_;
  QString widths_;
  std::vector<int> entryColumns_;
  // The cells of the fill or Undo whose events are running, and how many have had theirs (the
  // last of those is the running one); null and 0 outside.
  const std::vector<std::pair<int, int>>* replayCells_ = nullptr;
  std::size_t replayRaised_ = 0;
  int rowLimit_ = 0;
  bool focusRing_ = true;
  bool ringShown_ = false;
  // The last paste that filled cells, while Undo can still take it back.
  std::unique_ptr<PasteRecord> lastPaste_;
};

}  // namespace platform
