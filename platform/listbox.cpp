/*
 * A spreadsheet-like list: a QTableView over a ListModel the list owns, with a cell delegate that
 * paints and edits cells and calls back into the list when the user edits, finishes, cancels or
 * tabs out. Key presses go first to runListKey (Paste, Copy, Undo), then Return and Enter move
 * down and a printable character opens the current cell and is passed on to the editor. Mouse
 * presses, on the heading row too, go first to the MouseDown handler, which can take them, then to
 * the view and the CellClick handler. Changing the columns, adding or deleting rows and any user
 * edit drop lastPaste_, so Undo can no longer take that paste back. While an edit replay runs,
 * replayCells_ and replayRaised_ make selectedRow report the row of the running event.
 */
#include "platform/listbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/celldelegate.h"
#include "platform/listmodel.h"
#include "platform/textfields.h"

namespace platform {

// The model is created with the list as its Qt parent, so the list's QObject tree deletes it.
ListBox::ListBox(Window* window, std::string name, QWidget* parent)
    : QTableView(parent),
      Control(window, Kind::ListBox, std::move(name)),
      model_(new ListModel(this)) {
  setModel(model_);
  setItemDelegate(newCellDelegate(*this, this));
  verticalHeader()->hide();
  horizontalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A press on the heading row counts as a press in the list.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A first row height from the widget font; applyKindDesign sets it again from the design font.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setShowGrid(false);
  setAlternatingRowColors(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTabKeyNavigation(false);
  // The ring follows the focus into and out of the cell editor too.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    // ringShown_ holds what the last paint drew, so only a focus change that turns the ring on or
    // off repaints the list.
    if (showsFocus() != ringShown_) update();
  });
}

ListBox::~ListBox() = default;

bool ListBox::accepts(Event e) const {
  switch (e) {
    case Event::MouseDown:
    case Event::CellClick:
    case Event::CellTextChange:
    case Event::CellAction:
    case Event::CellBackgroundPaint:
      return true;
    default:
      return Control::accepts(e);
  }
}

void ListBox::bind(const Binding& b) {
  Control::bind(b);
  // A newly bound background painter changes paintsCells, so the cells already shown are repainted
  // to use it.
  if (b.event == Event::CellBackgroundPaint) viewport()->update();
}

void ListBox::applyKindDesign(const Row& row) {
  const QFont font = designFont(row);
  applyFont(this, font);
  applyFont(horizontalHeader(), font);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  // The column count is set before the widths and headings that depend on it; setHeading would
  // grow it anyway for a later heading.
  setColumnCount(row.columnCount);
  setColumnWidths(QString::fromStdString(row.columnWidths));
  for (std::size_t i = 0; i < row.headings.size(); ++i)
    setHeading(static_cast<int>(i), QString::fromStdString(row.headings[i]));
  setHasHeading(row.hasHeading);
  setFocusRing(row.focusRing);
  // A design without a tab stop setting leaves the list a tab stop.
  setTabStop(this, row.tabStop.value_or(true));
}

int ListBox::columnCount() const { return model_->columnCount(); }

int ListBox::rowCount() const { return model_->rowCount(); }

void ListBox::setColumnCount(int n) {
  lastPaste_.reset();
  // At least one column: 0 or a negative count gives 1.
  model_->setColumnCount(std::max(n, 1));
  applyWidths();
}

void ListBox::setColumnWidths(const QString& widths) {
  widths_ = widths;
  applyWidths();
}

// Also runs when the vertical scroll bar comes or goes (the viewport's size changes).
void ListBox::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  applyWidths();
}

void ListBox::updateGeometries() {
  QTableView::updateGeometries();
  // Nothing to scroll sideways: the first columns, with the row labels, are always in view.
  horizontalScrollBar()->setRange(0, 0);
}

void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  // The base scroll may shift sideways to show a cell; the value goes back to 0 so the first
  // columns stay in view.
  horizontalScrollBar()->setValue(0);
}

// Worked example: a width of 300 and "50 20%" over 4 columns give 50 and 60 (used 110); the two
// columns without a part share 190 as 95 each. Any pixel left over by the integer division stays
// unused. A part that is not a number gives 0.
void ListBox::applyWidths() {
  const int n = columnCount();
  // The width in view: without the vertical scroll bar while it shows.
  int total = contentsRect().width();
  if (verticalScrollBar()->isVisibleTo(this)) total -= verticalScrollBar()->width();
  total = std::max(0, total);
  const QStringList parts =
      splitAt(widths_, [](QChar c) { return c == QChar(' ') || c == QChar(','); });
  std::vector<int> w(n, -1);
  int used = 0, stars = 0;
  for (int c = 0; c < n; ++c) {
    if (c >= parts.size() || parts[c] == "*") {
      ++stars;
      continue;
    }
    const QString& p = parts[c];
    if (p.endsWith('%'))
      w[c] = total * p.chopped(1).toInt() / 100;
    else
      w[c] = p.toInt();
    used += w[c];
  }
  // Columns with an explicit width that add up past the view leave nothing for the shared ones,
  // which get 0.
  const int rest = std::max(0, total - used);
  for (int c = 0; c < n; ++c)
    if (w[c] < 0) w[c] = stars > 0 ? rest / stars : 0;
  // The list never scrolls sideways, so a last column reaching past the width in view (the
  // vertical scroll bar showing) gives up what would hide under the bar.
  if (n >= 2 && used > total) {
    const int before = std::accumulate(w.begin(), w.end() - 1, 0);
    if (before < total) w[n - 1] = std::min(w[n - 1], total - before);
  }
  // Only sections whose size differs are resized, so an unchanged layout costs no header work.
  for (int c = 0; c < n; ++c)
    if (horizontalHeader()->sectionSize(c) != w[c]) horizontalHeader()->resizeSection(c, w[c]);
}

bool ListBox::hasHeading() const { return !horizontalHeader()->isHidden(); }

void ListBox::setHasHeading(bool on) { horizontalHeader()->setVisible(on); }

QString ListBox::heading(int column) const {
  // Out of range gives an empty text rather than the exception that cell() throws.
  if (column < 0 || column >= columnCount()) return QString();
  return model_->heading(column);
}

void ListBox::setHeading(int column, const QString& text) {
  // A heading past the last column adds columns up to it.
  if (column >= columnCount()) setColumnCount(column + 1);
  model_->setHeading(column, text);
}

void ListBox::checkCell(int row, int column) const {
  // Every checked accessor throws std::out_of_range naming the list and the cell, for a negative
  // index too.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
    throw std::out_of_range("list " + name() + ": no cell " + std::to_string(row) + ", " +
                            std::to_string(column));
}

void ListBox::addRow(const QString& firstCell) { addRows({firstCell}); }

void ListBox::addRows(const std::vector<QString>& column0Texts) {
  // An empty list of texts changes nothing and keeps the paste that Undo can take back.
  if (column0Texts.empty()) return;
  lastPaste_.reset();
  model_->appendRows(column0Texts);
}

void ListBox::closeCellEditor() {
  // Closed before its row goes: a focus change or a pending close would otherwise reach an
  // editor the list no longer has.
  if (QWidget* editor = indexWidget(currentIndex()))
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ListBox::deleteAllRows() {
  closeCellEditor();
  lastPaste_.reset();
  model_->removeAllRows();
}

int ListBox::selectedRow() const {
  // Inside a replay, the running event's cell is the last one raised: with 2 of 3 raised, it is
  // the cell at index 1.
  if (replayRaised_ > 0) return (*replayCells_)[replayRaised_ - 1].first;
  const auto rows = selectionModel()->selectedRows();
  // Single selection: at most one row is selected, and the first is that row.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::setSelectedRow(int row) {
  if (row < 0)
    clearSelection();
  else
    selectRow(row);
}

QString ListBox::cell(int row, int column) const {
  checkCell(row, column);
  return model_->text(row, column);
}

void ListBox::setCell(int row, int column, const QString& text) {
  checkCell(row, column);
  model_->setText(row, column, text);
}

void ListBox::setColumnCells(int column, const std::vector<QString>& texts, int firstRow) {
  if (texts.empty()) return;
  checkCell(firstRow, column);
  // Both ends of the range are checked: firstRow 2 with 3 texts needs rows 2 to 4.
  checkCell(firstRow + static_cast<int>(texts.size()) - 1, column);
  model_->setTexts(column, texts, firstRow);
}

void ListBox::setColumnValues(int column, const std::vector<double>& values, CellText text,
                              int firstRow) {
  if (values.empty()) return;
  checkCell(firstRow, column);
  checkCell(firstRow + static_cast<int>(values.size()) - 1, column);
  model_->setValues(column, values, text, firstRow);
}

void ListBox::setColumnRowTexts(int column, RowText text, int firstRow, int count) {
  // Example: 10 rows and firstRow 3 with the default -1 give 7 cells.
  if (count < 0) count = rowCount() - firstRow;
  if (count <= 0) return;
  checkCell(firstRow, column);
  checkCell(firstRow + count - 1, column);
  model_->setRowTexts(column, std::move(text), firstRow, count);
}

bool ListBox::cellEditable(int row, int column) const {
  // Out of range answers false rather than throwing.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
  return model_->editable(row, column);
}

void ListBox::setCellEditable(int row, int column, bool editable) {
  checkCell(row, column);
  model_->setEditable(row, column, editable);
}

void ListBox::editCell(int row, int column) {
  // Made editable before the edit request, so the cell opens whatever its editable state was
  // before.
  setCellEditable(row, column, true);
  const QModelIndex index = model_->index(row, column);
  selectRow(row);
  setCurrentIndex(index);
  edit(index);
}

bool ListBox::editing() const { return state() == QAbstractItemView::EditingState; }

void ListBox::setEntryColumns(std::vector<int> columns) {
  std::sort(columns.begin(), columns.end());
  entryColumns_ = std::move(columns);
}

void ListBox::startAtFirstEntryCell() {
  if (currentIndex().isValid() || rowCount() == 0) return;
  int column = 0;
  // entryColumns_ is sorted, so the leftmost entry column that exists wins; with none in range,
  // column 0.
  for (int c : entryColumns_)
    if (c >= 0 && c < columnCount()) {
      column = c;
      break;
    }
  // NoUpdate makes the cell current without selecting its row.
  selectionModel()->setCurrentIndex(model_->index(0, column), QItemSelectionModel::NoUpdate);
}

QLineEdit* ListBox::openEditor() const {
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

bool ListBox::openCurrentCell() {
  // An editor that is already open is the answer; nothing new opens.
  if (editing()) return openEditor() != nullptr;
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return false;
  // With a CellClick handler, opening the cell is left to it, called as for a click in the cell's
  // middle; the cell's editable flag then plays no part.
  if (armed())
    if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
      const QRect r = visualRect(cur);
      (*h)(owner(), cur.row(), cur.column(), r.width() / 2, r.height() / 2);
      return editing() && openEditor() != nullptr;
    }
  // Without that handler, only an editable cell opens.
  if (cellEditable(cur.row(), cur.column())) editCell(cur.row(), cur.column());
  return editing() && openEditor() != nullptr;
}

QLineEdit* ListBox::openFirstEntryCell() {
  startAtFirstEntryCell();
  return openCurrentCell() ? openEditor() : nullptr;
}

ListBox* ListBox::owning(QWidget* w) {
  if (auto* list = qobject_cast<ListBox*>(w)) return list;
  // A cell editor is a child of the list's viewport.
  QWidget* viewport = w ? w->parentWidget() : nullptr;
  auto* list = qobject_cast<ListBox*>(viewport ? viewport->parentWidget() : nullptr);
  // Only a line edit whose parent is this list's own viewport counts as its cell editor.
  return list && list->viewport() == viewport && qobject_cast<QLineEdit*>(w) ? list : nullptr;
}

void ListBox::cancelCellEdit(int row, int column, const QString& before) {
  if (row >= rowCount() || column >= columnCount()) return;
  // An editor closed with the text unchanged raises no event.
  if (model_->text(row, column) != before) userEditedCell(row, column, before);
}

void ListBox::moveToNextRow(int row, int column) {
  // On the last row the current cell stays where it is.
  if (row + 1 < rowCount() && column < columnCount())
    setCurrentIndex(model_->index(row + 1, column));
}

void ListBox::leaveList(bool forward) { focusNextPrevChild(forward); }

bool ListBox::event(QEvent* e) {
  // The Paste, Copy and Undo keys are the list's own while it has the focus, not the menu's
  // shortcuts.
  if (e->type() == QEvent::ShortcutOverride && listKey(*static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  const bool done = QTableView::event(e);
  // The frame is painted with the list itself, not its viewport: the ring goes over it.
  if (e->type() == QEvent::Paint) paintFocusRing();
  return done;
}

bool ListBox::showsFocus() const {
  const QWidget* f = QApplication::focusWidget();
  // The cell editor is a child of the viewport, so it counts as inside the list.
  return f && (f == this || isAncestorOf(f));
}

void ListBox::setFocusRing(bool on) {
  focusRing_ = on;
  update();
}

void ListBox::paintFocusRing() {
  // No ring without a frame to draw it over.
  ringShown_ = focusRing_ && showsFocus() && frameShape() != QFrame::NoFrame;
  if (!ringShown_) return;
  // The ring of a focused edit field, drawn by the same style.
  QPainter p(this);
  QStyleOptionFrame ring;
  ring.initFrom(this);
  ring.rect = frameRect();
  ring.state |= QStyle::State_HasFocus;
  ring.lineWidth = frameWidth();
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &ring, &p, this);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
  if (runListKey(*this, *e)) return;
  const QModelIndex cur = currentIndex();
  if (cur.isValid() && !editing()) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      moveToNextRow(cur.row(), cur.column());
      return;
    }
    const QString typed = e->text();
    // Shift is allowed, so capitals and shifted symbols open the cell; Control, Alt and Meta
    // combinations do not.
    const bool character =
        !typed.isEmpty() && typed.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
      // The same key event goes on to the new editor, so the typed character becomes its first
      // text; a cell that cannot open drops the key.
      if (openCurrentCell()) QCoreApplication::sendEvent(openEditor(), e);
      return;
    }
  }
  // Arrows, Tab and any other key take the table view's own handling.
  QTableView::keyPressEvent(e);
}

void ListBox::focusInEvent(QFocusEvent* e) {
  // Coming in by the keyboard, the first value cell is the current one.
  if (e->reason() != Qt::MouseFocusReason) startAtFirstEntryCell();
  QTableView::focusInEvent(e);
}

bool ListBox::paintCellBackground(QPainter& p, int row, int column, int width, int height) {
  // False means no handler painted the background, also when the list is not armed.
  if (!armed()) return false;
  if (auto* h = handler<CellPaintHandler>(Event::CellBackgroundPaint))
    return (*h)(owner(), p, row, column, width, height);
  return false;
}

void ListBox::userEditedCell(int row, int column, const QString& text) {
  if (row >= rowCount() || column >= columnCount()) return;
  // A later edit is the user's last step: the paste before it is no longer taken back.
  lastPaste_.reset();
  model_->setText(row, column, text);
  raiseCellTextChange(row, column);
}

void ListBox::raiseCell(Event e, int row, int column) {
  if (!armed()) return;
  if (auto* h = handler<CellHandler>(e)) (*h)(owner(), *this, row, column);
}

void ListBox::raiseCellTextChange(int row, int column) {
  raiseCell(Event::CellTextChange, row, column);
}

void ListBox::userFinishedCell(int row, int column) {
  if (row >= rowCount()) return;
  raiseCell(Event::CellAction, row, column);
}

// True means the handler took the press, and the caller stops it there.
bool ListBox::raiseMouseDown(const QPoint& inList) {
  if (!armed()) return false;
  if (auto* h = handler<MouseDownHandler>(Event::MouseDown))
    return (*h)(owner(), inList.x(), inList.y());
  return false;
}

bool ListBox::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && watched == horizontalHeader()->viewport()) {
    const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
    // Heading coordinates are mapped into the list's, the same space as presses on the cells.
    if (raiseMouseDown(horizontalHeader()->viewport()->mapTo(this, at))) return true;
  }
  return QTableView::eventFilter(watched, e);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
  const QPoint inViewport = e->position().toPoint();
  if (raiseMouseDown(viewport()->mapTo(this, inViewport))) return;
  // The view handles the press first, so the row is selected before the click handler runs.
  QTableView::mousePressEvent(e);
  const QModelIndex index = indexAt(inViewport);
  if (!index.isValid() || !armed()) return;
  if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
    const QRect r = visualRect(index);
    (*h)(owner(), index.row(), index.column(), inViewport.x() - r.x(), inViewport.y() - r.y());
  }
}

}  // namespace platform
