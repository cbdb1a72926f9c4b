// The list's cells as the user sees and edits them: painted through the list's
// "CellBackgroundPaint" with text that reads on the highlight, edited with a line editor whose
// keys are the list's, with the list's clipboard items in its menu.
#pragma once

class QKeyEvent;
class QObject;
class QPainter;
class QString;
class QStyledItemDelegate;

namespace platform {

// What the cells' painter and editor ask of their list.
class CellHost {
 public:
  // Paints a cell's background through the list's handler: true when it painted.
  virtual bool paintCellBackground(QPainter& p, int row, int column, int width, int height) = 0;
  // Whether the list paints its cells' backgrounds itself ("CellBackgroundPaint" bound).
  virtual bool paintsCells() const = 0;
  virtual void fillCells(int row, int column, const QString& text) = 0;
  virtual void userEditedCell(int row, int column, const QString& text) = 0;
  virtual void userFinishedCell(int row, int column) = 0;
  virtual void cancelCellEdit(int row, int column, const QString& before) = 0;
  virtual void moveToNextRow(int row, int column) = 0;
  virtual void leaveList(bool forward) = 0;
  virtual void undo() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;

 protected:
  ~CellHost() = default;
};

// The Paste, Copy and Undo keys, the list's own on the list and in its cell editor.
bool listKey(const QKeyEvent& e);
// Runs the list's Paste, Copy or Undo for such a key; false for any other key.
bool runListKey(CellHost& list, const QKeyEvent& e);

// The painter and editor of the list's cells, a child of `parent`.
QStyledItemDelegate* newCellDelegate(CellHost& list, QObject* parent);

}  // namespace platform
