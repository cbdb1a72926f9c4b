// The control kinds of a window, with the program's event rules on top of Qt:
//
// - Program writes raise events like the user's: setting an edit field's text raises
//   "TextChange", selecting a popup row raises "Change", setting a check box raises "Action",
//   pushing a button from code runs its "Action" to its end before the caller goes on.
//   A write that changes nothing (the same text, the same row, the same value) raises nothing.
// - Exceptions: a radio button's value set from code raises nothing (its "Action" is the user's
//   click or push()); list cells written from code raise no cell event (only the user's edit
//   raises "CellTextChange" and "CellAction").
// - Nothing is raised before the window binds the control's events, so the design raises nothing.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "calculators/colour.h"
#include "platform/design.h"

class QContextMenuEvent;
class QScrollBar;
class QTabBar;
class QTextLayout;

namespace platform {

class Window;

QColor toQColor(Rgb c);
Rgb toRgb(const QColor& c);
// Design texts separate lines with U+000D; Qt wants '\n'.
QString fromDesignText(const std::string& utf8);

// A text holding numbers (a result, an expression such as "123 x 3 =" or "sin(30) = ") that is
// too wide for its box is drawn whole: in a smaller size of its font down to
// kSmallestNumberPixels, and past that with the middle of its longest number cut ("…"), keeping
// that number's first digits and its exponent. Words are not: they show their start.
inline constexpr int kSmallestNumberPixels = 9;
struct ShownText {
  QString text;
  QFont font;
  bool fitted = false;  // drawn smaller or cut
};
// Whether a text holds numbers and no words: digits, signs, operators, single letters and
// function names before "(".
bool holdsNumbers(const QString& text);
// How a text holding numbers is drawn in `room` pixels: counted as a line edit counts its text
// (with its font's overhangs and the cursor), or as a label or a list cell does (its advance).
enum class Room { LineEdit, Label };
ShownText fitNumbers(const QString& text, const QFont& font, int room, Room counted);

// The last fit asked for, kept while its text, font and room stay the same (boxes repaint
// often, for a blinking cursor among others). A text holding no numbers is shown as it is.
class NumberFit {
 public:
  explicit NumberFit(Room counted) : counted_(counted) {}
  const ShownText& operator()(const QString& text, const QFont& font, int room);

 private:
  Room counted_;
  QString text_;
  QFont font_;
  int room_ = -1;
  ShownText shown_;
};

// What every control has beside its Qt widget: its design name, its kind, its window and its
// bound events.
class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual QWidget* widget() = 0;
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Window& owner() const { return *window_; }

  // Binds one event. Throws std::logic_error when the kind has no such event or the handler's
  // signature does not fit it.
  virtual void bind(const Binding& b);
  bool bound(Event e) const;

  // Events are raised only once the window has bound them all (so the design raises none).
  void arm() { armed_ = true; }
  bool armed() const { return armed_; }

  // Runs the "Open" event (the window does this once all its controls exist).
  void raiseOpen();
  // "KeyDown": true when the bound handler consumed the key.
  bool raiseKeyDown(const QString& key);

 protected:
  Control(Window* window, Kind kind, std::string name);
  template <class H>
  const H* handler(Event e) const {
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
      if (it->event == e)
        if (auto* h = std::get_if<H>(&it->handler)) return h;
    return nullptr;
  }
  void raiseEvent(Event e);  // the argument-less events
  virtual bool accepts(Event e) const;

 private:
  Window* window_;
  Kind kind_;
  std::string name_;
  std::vector<Binding> bindings_;
  bool armed_ = false;
};

class EditField : public QLineEdit, public Control {
  Q_OBJECT
 public:
  EditField(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // A text written from code shows from its first character, so a long result shows its sign
  // and leading digits (and a number too wide for the field is drawn whole, see shownText); a
  // field the user is typing in keeps the user's cursor. Writing the text the field already
  // holds changes nothing, the cursor included.
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }
  std::string textUtf8() const { return text().toStdString(); }

  Rgb textColour() const;
  void setTextColour(Rgb c);
  Rgb backColour() const;
  void setBackColour(Rgb c);

  // A field's mask: '#' an optional digit; other characters as Qt's input mask takes them.
  // A mask of '#' alone admits digits only, at most one per '#', with ordinary insert editing
  // (no placeholder positions); text already in the field keeps its digits.
  // Setting the mask it already has changes nothing (the cursor stays where it is).
  void setMask(const std::string& mask);
  const std::string& mask() const { return mask_; }

  // The edit field class ("" for a plain field) whose hook handles this field's text changes.
  void setEditClass(const EditClass* cls) { editClass_ = cls; }
  std::string editClass() const { return editClass_ ? editClass_->name : std::string(); }

  // What the field draws. A text holding numbers that the user has not edited, too wide for the
  // field, is drawn whole (fitNumbers) while the field is not focused, or is focused with its
  // cursor at the start or all of it selected; anything else as an ordinary line edit draws it.
  ShownText shownText() const;

  // Paste, Undo and Redo as the keyboard, the field's menu and the Edit menu give them: the
  // clipboard's text over the selection, kept from its start up to the field's limit; a paste
  // is one undo step, however large.
  void pasteClipboard();
  void undoEdit();
  void redoEdit();

 protected:
  bool accepts(Event e) const override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void onTextChanged();
  int textRoom() const;
  // A paste of many characters (inserted and replaced) is made in one write that Undo takes
  // back in one step: the line edit's own undo keeps a record per character, tens of megabytes
  // for a large paste, never given back. Returns false, doing nothing, for a paste the line
  // edit's own way takes (a small one, or into a field with an input mask).
  bool pasteInOneStep(const QString& pasted);
  // Undo (back) or Redo, a large paste's step once the line edit has none of its own left.
  void pasteStep(bool back);
  void replaceAsUser(const QString& t, int cursor);
  std::string mask_;
  const EditClass* editClass_ = nullptr;
  mutable NumberFit fit_{Room::LineEdit};
  // A large paste and what it replaced, while Undo or Redo may still take it back or again.
  struct PasteStep {
    QString before, after;
    int cursorBefore = 0, cursorAfter = 0;
  };
  std::optional<PasteStep> undoPaste_, redoPaste_;
};

// A multi-line edit field (its design says so), of the edit field kind: lines separated by
// U+000D as the design writes them, shown as lines. Writes raise "TextChange" as a single-line
// field's do. Window::edit() is for single-line fields; this one is reached with textArea().
class MultilineEditField : public QPlainTextEdit, public Control {
  Q_OBJECT
  // The text as the design writes it, with U+000D line breaks.
  Q_PROPERTY(QString designText READ text)
 public:
  MultilineEditField(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  QString text() const;
  std::string textUtf8() const { return text().toStdString(); }
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }

  Rgb textColour() const;
  void setTextColour(Rgb c);
  Rgb backColour() const;
  void setBackColour(Rgb c);

 protected:
  bool accepts(Event e) const override;

 private:
  // A text set with lines too long to lay out at once is shown with those lines cut; while it is
  // shown unchanged, text() gives it as it was set.
  QString uncut_;
  QString shownCut_;
};

class StaticText : public QLabel, public Control {
  Q_OBJECT
 public:
  StaticText(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // The text as it was set (a design's U+000D line breaks kept); shown with '\n' breaks.
  QString text() const { return raw_; }
  std::string textUtf8() const { return raw_.toStdString(); }
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }

  Rgb textColour() const;
  void setTextColour(Rgb c);

  // What a one-line text draws: a text holding numbers too wide for the box whole
  // (fitNumbers), anything else as it is.
  ShownText shownText() const;

 protected:
  // A multi-line text that does not fit its box as words (a word wider than the box, or more
  // lines than it holds) breaks inside such words and scrolls, so all of it can be read. A
  // one-line text holding numbers too wide for its box is drawn whole (see shownText).
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void fitText();
  int layOut(QTextLayout& layout, int width) const;
  mutable NumberFit fit_{Room::Label};
  QString raw_;
  bool ownLayout_ = false;
  bool fitPending_ = false;
  QScrollBar* scroll_ = nullptr;
};

class PushButton : public QPushButton, public Control {
  Q_OBJECT
 public:
  PushButton(Window* window, std::string name, QWidget* parent, Kind kind = Kind::PushButton);
  QWidget* widget() override { return this; }

  QString caption() const { return caption_; }
  void setCaption(const QString& c);
  // Presses the button from code: its "Action" runs to its end before push() returns.
  void push() { click(); }

 protected:
  bool accepts(Event e) const override;

 private:
  QString caption_;
};

// A push button in bevel style that never takes the keyboard focus.
class BevelButton : public PushButton {
  Q_OBJECT
 public:
  BevelButton(Window* window, std::string name, QWidget* parent);
};

class CheckBox : public QCheckBox, public Control {
  Q_OBJECT
 public:
  CheckBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  bool value() const { return isChecked(); }
  // Raises "Action" when the value changes, from code as from the user.
  void setValue(bool v) { setChecked(v); }
  QString caption() const { return caption_; }
  void setCaption(const QString& c);

 protected:
  bool accepts(Event e) const override;

 private:
  QString caption_;
};

// No auto-exclusive group: a radio button may be unchecked, also by its own handler. A click
// never unchecks it; setValue from code raises nothing.
class RadioButton : public QRadioButton, public Control {
  Q_OBJECT
 public:
  RadioButton(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  bool value() const { return isChecked(); }
  void setValue(bool v) { setChecked(v); }
  QString caption() const { return caption_; }
  void setCaption(const QString& c);
  // A click from code: checks it and runs "Action".
  void push() { click(); }

 protected:
  bool accepts(Event e) const override;
  void nextCheckState() override;

 private:
  QString caption_;
};

// Rows are added without any event and leave the selection alone (a popup without rows has
// index -1). Selecting a row, by the user or from code, raises "Change" when the index changes.
class PopupMenu : public QComboBox, public Control {
  Q_OBJECT
 public:
  PopupMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void deleteAllRows();
  int rowCount() const { return count(); }
  QString rowText(int row) const { return itemText(row); }
  int listIndex() const { return currentIndex(); }
  void setListIndex(int index);  // -1 selects nothing
  // The selected row's text, empty when none.
  QString text() const { return currentText(); }

 protected:
  bool accepts(Event e) const override;
};

class ListModel;

// A list of text cells in rows and columns. A cell holds a text, or a number and the function
// that makes its text: such a text is made only when the cell is painted or read, so that a
// column of thousands of computed values costs no formatting beyond the rows in view.
class ListBox : public QTableView, public Control {
  Q_OBJECT
 public:
  // Makes the text of a cell kept as a number.
  using CellText = QString (*)(double);

  ListBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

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
  // The selected row (the row of the cell being edited), -1 when none.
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
  void pasteText(const QString& text);
  // A paste into the cell editor open on (row, column). A text of one line (a trailing line
  // break adds nothing) goes into the editor at its cursor, as a line edit takes a paste. A
  // text of several lines, or with tabs, fills cells: the editor's text with the paste in its
  // place fills the cell and the cells below it, a line per row, a tab moving on to the next
  // entry column of the row.
  void pasteIntoEditor(QLineEdit& editor, int row, int column, const QString& text);
  // Fills the cells from (row, column) on with the lines of the text, as above, and closes the
  // editor. Each filled cell becomes editable and counts as the user's edit of it: its row is
  // selected and its "CellTextChange" raised, cell after cell, once all the texts are in. Lines
  // below the last row and values beyond the last entry column are not pasted, and the user is
  // told how many and why; a trailing line break adds nothing.
  void fillCells(int row, int column, const QString& text);
  // True inside the cell events of a fill while more of them follow: a handler that recomputes
  // from the whole list can leave that to the last one.
  bool moreCellEditsFollow() const { return editsFollow_; }

  void bind(const Binding& b) override;
  // Scrolls up or down only: the columns stay where they are.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // Used by the list's cell painter and editor.
  bool paintCellBackground(QPainter& p, int row, int column, int width, int height);
  void userEditedCell(int row, int column, const QString& text);
  void userFinishedCell(int row, int column);
  // Escape in the editor: it closes and the cell gets back the text it had when it opened.
  void cancelCellEdit(int row, int column, const QString& before);
  // Return or Enter: the cell below becomes the current one.
  void moveToNextRow(int row, int column);
  // Tab or Shift+Tab in the editor: it closes and the focus goes to the next or previous control.
  void leaveList(bool forward);

 protected:
  bool accepts(Event e) const override;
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
  void raiseCellTextChange(int row, int column);
  // Opens the current cell for editing as a click on it does; true when an editor is open.
  bool openCurrentCell();
  QLineEdit* openEditor() const;
  int firstEntryColumn() const;
  void checkCell(int row, int column) const;
  void closeCellEditor();
  void applyWidths();
  ListModel* model_;
  QString widths_;
  std::vector<int> entryColumns_;
  bool editsFollow_ = false;
};

class Canvas : public QWidget, public Control {
  Q_OBJECT
 public:
  Canvas(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // The background picture; a null pixmap means none.
  const QPixmap& backdrop() const;
  void setBackdrop(const QPixmap& p);
  // The picture of the window's design: asked for once, when the canvas is first painted or its
  // picture first wanted, so that a canvas on a hidden tab or in a closed window costs no
  // decoding at start.
  void setBackdrop(PictureSource source);
  void refresh() { update(); }

 protected:
  bool accepts(Event e) const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  mutable QPixmap backdrop_;
  mutable PictureSource pending_;
};

class GroupBox : public QGroupBox, public Control {
  Q_OBJECT
 public:
  GroupBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }
  QString caption() const { return title(); }
  void setCaption(const QString& c) { setTitle(c); }
};

class RoundRectangle : public QWidget, public Control {
  Q_OBJECT
 public:
  RoundRectangle(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  Rgb fill() const { return fill_; }
  void setFill(Rgb c) {
    fill_ = c;
    update();
  }
  Rgb borderColour() const { return border_; }
  void setBorderColour(Rgb c) {
    border_ = c;
    update();
  }
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int w) {
    borderWidth_ = w;
    update();
  }
  void setCorners(int w, int h) {
    cornerW_ = w;
    cornerH_ = h;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Rgb fill_{208, 208, 208};
  Rgb border_{153, 153, 153};
  int borderWidth_ = 1;
  int cornerW_ = 16, cornerH_ = 16;
};

// Pages under a row of tabs. value() counts the pages from 0; pages hold the controls.
class TabPanel : public QWidget, public Control {
  Q_OBJECT
 public:
  TabPanel(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void setTabs(const QStringList& names);
  int count() const;
  QString tabText(int index) const;
  int value() const;
  // Raises "Change" when the page changes (as the user's choice of a tab does).
  void setValue(int v);
  QWidget* page(int index) const;  // 0-based
  QTabBar* tabBar() const { return bar_; }
  void setTabFont(const QFont& f);

 protected:
  bool accepts(Event e) const override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void layoutPages();
  void showPage(int index);
  QTabBar* bar_;
  std::vector<QWidget*> pages_;
};

// Pages without tabs; value() counts them from 0.
class PagePanel : public QWidget, public Control {
  Q_OBJECT
 public:
  PagePanel(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void setPageCount(int n);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int value() const { return value_; }
  void setValue(int v);  // raises "Change" when the page changes
  QWidget* page(int index) const;

 protected:
  bool accepts(Event e) const override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::vector<QWidget*> pages_;
  int value_ = 0;
};

// Rows and separators, popped up at a point; "Action" receives the chosen row's text.
class ContextualMenu : public QMenu, public Control {
  Q_OBJECT
 public:
  ContextualMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void addSeparatorRow();
  QStringList rowTexts() const;  // separators as empty texts
  // Shows the menu at a global point and runs "Action" with the chosen row (none: nothing).
  void popupAt(const QPoint& globalPos);
  // Runs "Action" as if the user had chosen the row with this text.
  void choose(const QString& rowText);

 protected:
  bool accepts(Event e) const override;
};

}  // namespace platform
