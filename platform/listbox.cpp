#include "platform/listbox.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/pastetext.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "platform/textfit.h"

namespace platform {

// The cells of a list, column by column. A cell holds its text, or a number and the function
// that makes the text when the cell is painted or read.
class ListModel : public QAbstractTableModel {
 public:
  struct Cell {
    QString text;
    double value = 0.0;
    ListBox::CellText make = nullptr;
    bool editable = false;
  };

  explicit ListModel(QObject* parent) : QAbstractTableModel(parent) { columns_.resize(1); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QString text(int row, int column) const {
    const Cell& c = at(row, column);
    return c.make ? c.make(c.value) : c.text;
  }
  // One cell, with the change reported (an open editor on it shows the new text).
  void setText(int row, int column, const QString& t) {
    note(column);
    Cell& c = at(row, column);
    c.text = t;
    c.make = nullptr;
    report(row, column, row, column);
  }
  void setTexts(int column, const std::vector<QString>& texts, int firstRow) {
    note(column);
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      c.text = texts[i];
      c.make = nullptr;
    }
    written(column, firstRow, static_cast<int>(texts.size()));
  }
  void setValues(int column, const std::vector<double>& values, ListBox::CellText make,
                 int firstRow) {
    note(column);
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < values.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      if (!c.text.isNull()) c.text = QString();
      c.value = values[i];
      c.make = make;
    }
    written(column, firstRow, static_cast<int>(values.size()));
  }
  // Texts the user pasted: each cell becomes editable; one change for the whole block.
  struct Fill {
    int row, column;
    QString text;
  };
  // What a cell held before a paste: a paste's Undo gives it back.
  struct Held {
    int row, column;
    Cell cell;
  };
  std::vector<Held> fill(const std::vector<Fill>& cells) {
    std::vector<Held> before;
    before.reserve(cells.size());
    for (const Fill& f : cells) {
      Cell& c = at(f.row, f.column);
      before.push_back({f.row, f.column, c});
      c.text = f.text;
      c.make = nullptr;
      c.editable = true;
    }
    changed(cells);
    return before;
  }
  // From here on each column written from code (setText, setTexts, setValues) keeps its cells
  // as they were before its first such write, until changedSinceNoting tells which of them
  // differ now: a step's writes are found without copying the columns it leaves alone.
  void startNoting() {
    before_.assign(columns_.size(), {});
    noted_.assign(columns_.size(), false);
  }
  // The cells of the noted columns, other than those `skip` names, that differ from what they
  // held when their column was first written, each with what it held then (only rows both
  // have). The noting stops.
  std::vector<Held> changedSinceNoting(const std::vector<std::pair<int, int>>& skip) {
    const std::size_t columns = std::min(columns_.size(), before_.size());
    std::vector<std::vector<bool>> skipped(columns);
    for (const auto& [row, column] : skip)
      if (static_cast<std::size_t>(column) < columns && noted_[static_cast<std::size_t>(column)]) {
        auto& rows = skipped[static_cast<std::size_t>(column)];
        if (rows.size() <= static_cast<std::size_t>(row))
          rows.resize(static_cast<std::size_t>(row) + 1);
        rows[static_cast<std::size_t>(row)] = true;
      }
    std::vector<Held> out;
    std::size_t most = 0;
    for (std::size_t c = 0; c < columns; ++c)
      if (noted_[c]) most += before_[c].size();
    out.reserve(most);
    for (std::size_t c = 0; c < columns; ++c) {
      if (!noted_[c]) continue;
      const std::vector<Cell>& now = columns_[c].cells;
      const std::vector<Cell>& then = before_[c];
      for (std::size_t r = 0; r < std::min(now.size(), then.size()); ++r) {
        if (r < skipped[c].size() && skipped[c][r]) continue;
        const Cell& a = now[r];
        const Cell& b = then[r];
        const bool same = a.make == b.make && a.text == b.text &&
                          (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
        if (!same) out.push_back({static_cast<int>(r), static_cast<int>(c), b});
      }
    }
    stopNoting();
    return out;
  }
  void stopNoting() {
    before_.clear();
    noted_.clear();
  }
  void restore(const std::vector<Held>& cells) {
    for (const Held& h : cells) at(h.row, h.column) = h.cell;
    changed(cells);
  }
  bool editable(int row, int column) const { return at(row, column).editable; }
  void setEditable(int row, int column, bool on) { at(row, column).editable = on; }

  QString heading(int column) const { return columns_[static_cast<std::size_t>(column)].heading; }
  void setHeading(int column, const QString& t) {
    columns_[static_cast<std::size_t>(column)].heading = t;
    emit headerDataChanged(Qt::Horizontal, column, column);
  }

  void setColumnCount(int n) {
    const int now = columnCount();
    if (n > now) {
      beginInsertColumns(QModelIndex(), now, n - 1);
      columns_.resize(static_cast<std::size_t>(n));
      for (int c = now; c < n; ++c)
        columns_[static_cast<std::size_t>(c)].cells.resize(static_cast<std::size_t>(rows_));
      endInsertColumns();
    } else if (n < now) {
      beginRemoveColumns(QModelIndex(), n, now - 1);
      columns_.resize(static_cast<std::size_t>(n));
      endRemoveColumns();
    }
  }
  void appendRows(const std::vector<QString>& column0Texts) {
    const int n = static_cast<int>(column0Texts.size());
    beginInsertRows(QModelIndex(), rows_, rows_ + n - 1);
    for (Column& col : columns_) col.cells.resize(static_cast<std::size_t>(rows_ + n));
    for (int r = 0; r < n; ++r)
      columns_[0].cells[static_cast<std::size_t>(rows_ + r)].text =
          column0Texts[static_cast<std::size_t>(r)];
    rows_ += n;
    endInsertRows();
  }
  void removeAllRows() {
    if (rows_ == 0) return;
    beginRemoveRows(QModelIndex(), 0, rows_ - 1);
    for (Column& col : columns_) col.cells.clear();
    rows_ = 0;
    endRemoveRows();
  }

  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return text(i.row(), i.column());
  }
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (!i.isValid() || role != Qt::EditRole) return false;
    setText(i.row(), i.column(), v.toString());
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(i.row(), i.column())) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return heading(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

 private:
  struct Column {
    QString heading;
    std::vector<Cell> cells;
  };
  Cell& at(int row, int column) {
    return columns_[static_cast<std::size_t>(column)].cells[static_cast<std::size_t>(row)];
  }
  const Cell& at(int row, int column) const {
    return columns_[static_cast<std::size_t>(column)].cells[static_cast<std::size_t>(row)];
  }
  // One change for the block around some cells.
  template <class C>
  void changed(const std::vector<C>& cells) {
    if (cells.empty()) return;
    int top = rows_, bottom = -1, left = columnCount(), right = -1;
    for (const C& c : cells) {
      top = std::min(top, c.row);
      bottom = std::max(bottom, c.row);
      left = std::min(left, c.column);
      right = std::max(right, c.column);
    }
    report(top, left, bottom, right);
  }
  // One change for a run of cells: the view repaints what of it is in view.
  void written(int column, int firstRow, int count) {
    if (count > 0) report(firstRow, column, firstRow + count - 1, column);
  }
  // A change of the block of cells, told to the view at once or, while changes are held, with
  // the others when they are released.
  void report(int top, int left, int bottom, int right) {
    if (holding_ == 0) {
      emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
      return;
    }
    held_ = held_.isNull() ? QRect(QPoint(left, top), QPoint(right, bottom))
                           : held_.united(QRect(QPoint(left, top), QPoint(right, bottom)));
  }

 public:
  // Between hold and release the changes are gathered and told once: a paste's thousands of
  // cell writes cost the view one change, not one each.
  void holdChanges() { ++holding_; }
  void releaseChanges() {
    if (holding_ == 0 || --holding_ > 0 || held_.isNull()) return;
    const QRect r = held_;
    held_ = QRect();
    // Rows or columns may have gone meanwhile.
    const int bottom = std::min(r.bottom(), rows_ - 1),
              right = std::min(r.right(), columnCount() - 1);
    if (r.top() <= bottom && r.left() <= right)
      emit dataChanged(index(r.top(), r.left()), index(bottom, right),
                       {Qt::DisplayRole, Qt::EditRole});
  }

 private:
  // Nothing outside a noting: then no column is noted.
  void note(int column) {
    const auto c = static_cast<std::size_t>(column);
    if (c >= noted_.size() || noted_[c]) return;
    noted_[c] = true;
    before_[c] = columns_[c].cells;
  }

  std::vector<Column> columns_;
  int rows_ = 0;
  std::vector<bool> noted_;                // by column: written while noting
  std::vector<std::vector<Cell>> before_;  // the noted columns as they were
  int holding_ = 0;
  QRect held_;  // cells changed while held, as columns (x) and rows (y)
};

namespace {

// The Paste, Copy and Undo keys, the list's own on the list and in its cell editor.
bool listKey(const QKeyEvent& e) {
  return e.matches(QKeySequence::Paste) || e.matches(QKeySequence::Copy) ||
         e.matches(QKeySequence::Undo);
}

// Runs the list's Paste, Copy or Undo for such a key; false for any other key.
bool runListKey(ListBox& list, const QKeyEvent& e) {
  if (e.matches(QKeySequence::Paste))
    list.paste();
  else if (e.matches(QKeySequence::Copy))
    list.copy();
  else if (e.matches(QKeySequence::Undo))
    list.undo();
  else
    return false;
  return true;
}

double luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor& top, const QColor& under) {
  const double a = top.alphaF();
  auto mix = [a](int t, int u) { return static_cast<int>(std::lround(t * a + u * (1.0 - a))); };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                mix(top.blue(), under.blue()));
}

// Paints cells through the list's "CellBackgroundPaint" and edits them with a line editor whose
// keystrokes are the user's edits ("CellTextChange"); Return or Enter ends the edit
// ("CellAction").
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->setClipRect(r);
    p->translate(r.topLeft());
    bool handled =
        list_->paintCellBackground(*p, index.row(), index.column(), r.width(), r.height());
    p->restore();
    QColor textColour = option.palette.color(QPalette::Text);
    if (!handled) {
      const bool painted = list_->bound(Event::CellBackgroundPaint);
      if (!painted) p->fillRect(r, option.palette.color(QPalette::Base));
      if (selected) {
        // The row's own colours show through a painted row's highlight. The text takes the
        // palette's text colour that reads best on the highlight as it shows.
        QColor hl = option.palette.color(QPalette::Highlight);
        if (painted) hl.setAlpha(110);
        p->fillRect(r, hl);
        const QColor shown = over(hl, option.palette.color(QPalette::Base));
        const QColor light = option.palette.color(QPalette::HighlightedText);
        if (contrast(light, shown) > contrast(textColour, shown)) textColour = light;
      }
    }
    p->save();
    p->setPen(textColour);
    p->setFont(option.font);
    QRect textRect = r.adjusted(3, 0, -3, 0);
    QString t = index.data(Qt::DisplayRole).toString();
    // A text wider than its cell shows its start; a number shows whole.
    if (holdsNumbers(t)) {
      const ShownText shown = fitNumbers(t, option.font, textRect.width(), Room::Label);
      p->setFont(shown.font);
      t = shown.text;
    } else {
      t = shownStart(t, option.font, textRect.width());
    }
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, t);
    p->restore();
    // The current cell of a list with the focus, where typing goes.
    if (option.state & QStyle::State_HasFocus) {
      p->save();
      p->setPen(QPen(option.palette.color(QPalette::Highlight).darker(150), 2));
      p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
      p->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(ListBox::kCellCharacters);
    const int row = index.row(), column = index.column();
    e->setProperty("cellRow", row);
    e->setProperty("cellColumn", column);
    // What Escape gives the cell back.
    e->setProperty("cellBefore", index.data(Qt::EditRole).toString());
    connect(e, &QLineEdit::textEdited, list_, [this, row, column](const QString& t) {
      // Lines or tabs that came in by another way than the Paste key (the Edit menu, the
      // mouse's selection paste, a drop) fill cells as a paste does.
      if (fillsCells(t))
        list_->fillCells(row, column, t);
      else
        list_->userEditedCell(row, column, t);
    });
    return e;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    QString t = index.data(Qt::EditRole).toString();
    if (e->text() != t) e->setText(t);  // the user's own keystrokes come back unchanged
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    if (model->data(index, Qt::EditRole).toString() != e->text())
      model->setData(index, e->text(), Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* editor = qobject_cast<QLineEdit*>(obj);
    if (editor && ev->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(ev);
      const int row = obj->property("cellRow").toInt(),
                column = obj->property("cellColumn").toInt();
      if (runListKey(*list_, *k)) return true;
      if (k->matches(QKeySequence::Cut)) {
        copySelection(*editor, /*cut=*/true);
        return true;
      }
      const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // The cell already holds the typed text. The editor closes now, not a moment later as
          // Qt would have it: the "CellAction" handler, or any write before the events run, may
          // empty the list, and a late close would then look for an editor that has gone.
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->userFinishedCell(row, column);
          list_->moveToNextRow(row, column);
          return true;
        case Qt::Key_Escape: {
          const QString before = obj->property("cellBefore").toString();
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->cancelCellEdit(row, column, before);
          return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          if (!plain) break;
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->leaveList(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
          return true;
        default:
          break;
      }
    }
    if (editor && ev->type() == QEvent::ContextMenu) {
      // The editor's own menu, its clipboard items through the list and the clipboard service.
      QMenu* menu = editor->createStandardContextMenu();
      menu->setAttribute(Qt::WA_DeleteOnClose);
      routeClipboardItems(*menu, *editor, [list = list_] { list->paste(); });
      menu->popup(static_cast<QContextMenuEvent*>(ev)->globalPos());
      return true;
    }
    return QStyledItemDelegate::eventFilter(obj, ev);
  }

 private:
  ListBox* list_;
};

}  // namespace

ListBox::ListBox(Window* window, std::string name, QWidget* parent)
    : QTableView(parent),
      Control(window, Kind::ListBox, std::move(name)),
      model_(new ListModel(this)) {
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  verticalHeader()->hide();
  horizontalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A press on the heading row counts as a press in the list.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    if (showsFocus() != ringShown_) update();
  });
}

ListBox::~ListBox() = default;

// A paste that filled cells: what they held before, and what it put in them.
struct ListBox::PasteRecord {
  std::vector<ListModel::Held> before;
  std::vector<ListModel::Fill> after;
  // The other cells the tool wrote in the paste's events (a row's square, say), as they were.
  std::vector<ListModel::Held> written;
  int row, column;  // where the paste went in
};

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
  if (b.event == Event::CellBackgroundPaint) viewport()->update();
}

void ListBox::applyKindDesign(const Row& row) {
  const QFont font = designFont(row);
  applyFont(this, font);
  applyFont(horizontalHeader(), font);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  setColumnCount(row.columnCount);
  setColumnWidths(QString::fromStdString(row.columnWidths));
  for (std::size_t i = 0; i < row.headings.size(); ++i)
    setHeading(static_cast<int>(i), QString::fromStdString(row.headings[i]));
  setHasHeading(row.hasHeading);
  setFocusRing(row.focusRing);
  setTabStop(this, row.tabStop.value_or(true));
}

int ListBox::columnCount() const { return model_->columnCount(); }

int ListBox::rowCount() const { return model_->rowCount(); }

void ListBox::setColumnCount(int n) {
  lastPaste_.reset();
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
  horizontalScrollBar()->setValue(0);
}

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
  const int rest = std::max(0, total - used);
  for (int c = 0; c < n; ++c)
    if (w[c] < 0) w[c] = stars > 0 ? rest / stars : 0;
  // The list never scrolls sideways, so a last column reaching past the width in view (the
  // vertical scroll bar showing) gives up what would hide under the bar.
  if (n >= 2 && used > total) {
    const int before = std::accumulate(w.begin(), w.end() - 1, 0);
    if (before < total) w[n - 1] = std::min(w[n - 1], total - before);
  }
  for (int c = 0; c < n; ++c)
    if (horizontalHeader()->sectionSize(c) != w[c]) horizontalHeader()->resizeSection(c, w[c]);
}

bool ListBox::hasHeading() const { return !horizontalHeader()->isHidden(); }

void ListBox::setHasHeading(bool on) { horizontalHeader()->setVisible(on); }

QString ListBox::heading(int column) const {
  if (column < 0 || column >= columnCount()) return QString();
  return model_->heading(column);
}

void ListBox::setHeading(int column, const QString& text) {
  if (column >= columnCount()) setColumnCount(column + 1);
  model_->setHeading(column, text);
}

void ListBox::checkCell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
    throw std::out_of_range("list " + name() + ": no cell " + std::to_string(row) + ", " +
                            std::to_string(column));
}

void ListBox::addRow(const QString& firstCell) { addRows({firstCell}); }

void ListBox::addRows(const std::vector<QString>& column0Texts) {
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
  if (replayRaised_ > 0) return (*replayCells_)[replayRaised_ - 1].first;
  const auto rows = selectionModel()->selectedRows();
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

bool ListBox::cellEditable(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
  return model_->editable(row, column);
}

void ListBox::setCellEditable(int row, int column, bool editable) {
  checkCell(row, column);
  model_->setEditable(row, column, editable);
}

void ListBox::editCell(int row, int column) {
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
  for (int c : entryColumns_)
    if (c >= 0 && c < columnCount()) {
      column = c;
      break;
    }
  selectionModel()->setCurrentIndex(model_->index(0, column), QItemSelectionModel::NoUpdate);
}

QLineEdit* ListBox::openEditor() const {
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

bool ListBox::openCurrentCell() {
  if (editing()) return openEditor() != nullptr;
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return false;
  if (armed())
    if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
      const QRect r = visualRect(cur);
      (*h)(owner(), cur.row(), cur.column(), r.width() / 2, r.height() / 2);
      return editing() && openEditor() != nullptr;
    }
  if (cellEditable(cur.row(), cur.column())) editCell(cur.row(), cur.column());
  return editing() && openEditor() != nullptr;
}

QLineEdit* ListBox::openFirstEntryCell() {
  startAtFirstEntryCell();
  return openCurrentCell() ? openEditor() : nullptr;
}

template <class Text>
void ListBox::pasteFromFirstEntryCell(Text text) {
  if (nothingPasted(text)) return;
  if (rowCount() == 0) {
    LeftOut n;
    n.addLinesPast(pastedLines(text));
    messageBox(leftOutMessage(n, rowLimit_));
    return;
  }
  if (QLineEdit* editor = openFirstEntryCell()) {
    const QModelIndex cur = currentIndex();
    pasteIntoEditor(*editor, cur.row(), cur.column(), std::move(text));
  }
}

void ListBox::pasteText(QString text) { pasteFromFirstEntryCell(std::move(text)); }

namespace {

// The editor's text with a paste in the place of its selection or at its cursor: the parts
// before and after it.
std::pair<QString, QString> aroundPaste(const QLineEdit& editor) {
  const QString held = editor.text();
  const bool selected = editor.hasSelectedText();
  const qsizetype at = selected ? editor.selectionStart() : editor.cursorPosition();
  return {held.left(at), held.mid(at + (selected ? editor.selectionLength() : 0))};
}

// The cells a paste from `row` on fills, a line a row and a value a column of `columns`, in
// the order they come; what of it is left out is counted in `n`.
template <class View>
std::vector<ListModel::Fill> cutCells(const std::array<View, 3>& parts, qint64 row, qint64 rows,
                                      const std::vector<int>& columns, LeftOut& n) {
  using Cutter = LineCutter<View>;
  std::vector<ListModel::Fill> cells;
  Cutter::cut(
      parts,
      [&](const typename Cutter::Value& value, qint64 field) {
        const qint64 r = n.row(row);
        if (r >= rows) return;
        if (static_cast<std::size_t>(field) < columns.size()) {
          // Kept from its start, as an edit field keeps a paste: one huge value would otherwise
          // be laid out at every repaint of its cell.
          bool cut = false;
          QString text = value.text(kCellCharacters, &cut);
          if (cut) ++n.cut;
          cells.push_back(
              {static_cast<int>(r), columns[static_cast<std::size_t>(field)], std::move(text)});
        } else {
          ++n.valuesLeft;
        }
      },
      [&] { n.endLine(row, rows); });
  return cells;
}

}  // namespace

void ListBox::pasteIntoEditor(QLineEdit& editor, int row, int column, QString text) {
  const QStringView t = withoutTrailingBreak(QStringView(text));
  if (!fillsCells(t)) {
    // The editor keeps no more than a cell holds, whatever the line's length.
    editor.insert(t.left(kCellCharacters).toString());
    return;
  }
  const auto [before, after] = aroundPaste(editor);
  fill(row, column, std::array<QStringView, 3>{before, t, after}, &text);
}

void ListBox::pasteIntoEditor(QLineEdit& editor, int row, int column, HeldText text) {
  const QByteArrayView t = withoutTrailingBreak(QByteArrayView(text.text));
  if (!fillsCells(t) && text.linesPast == 0) {
    bool cut = false;
    editor.insert(utf8Start(t, kCellCharacters, &cut));
    return;
  }
  // The cells are cut straight from the bytes: the text is never held whole as characters.
  // With lines past the held ones, the editor's text after the paste would go to the last of
  // them, below the list's rows.
  const auto [before, after] = aroundPaste(editor);
  const QByteArray beforeUtf8 = before.toUtf8(),
                   afterUtf8 = text.linesPast > 0 ? QByteArray() : after.toUtf8();
  fill(row, column, std::array<QByteArrayView, 3>{beforeUtf8, t, afterUtf8}, &text.text,
       text.linesPast);
}

void ListBox::fillCells(int row, int column, const QString& text) {
  fill(row, column,
       std::array<QStringView, 3>{withoutTrailingBreak(QStringView(text)), QStringView(),
                                  QStringView()},
       static_cast<QString*>(nullptr));
}

template <class View, class Text>
void ListBox::fill(int row, int column, std::array<View, 3> parts, Text* pasted, qint64 linesPast) {
  checkCell(row, column);
  std::vector<int> columns{column};
  for (int c = column + 1; c < columnCount(); ++c)
    if (entryColumns_.empty() || std::binary_search(entryColumns_.begin(), entryColumns_.end(), c))
      columns.push_back(c);
  std::vector<ListModel::Fill> cells;
  LeftOut n;
  try {
    cells = cutCells(parts, row, rowCount(), columns, n);
  } catch (const std::bad_alloc&) {
    // Nothing has changed yet: the list stays as it was.
    messageBox(tooLargeMessage());
    return;
  }
  n.addLinesPast(linesPast);
  n.noteRowLimit(row, rowLimit_);
  // The cells hold what they keep of the pasted text: it goes before the tool's events run.
  if (pasted) *pasted = Text();
  if (QWidget* editor = indexWidget(model_->index(row, column)))
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  closeCellEditor();
  std::vector<std::pair<int, int>> edited;
  edited.reserve(cells.size());
  for (const ListModel::Fill& f : cells) edited.emplace_back(f.row, f.column);
  std::vector<ListModel::Held> before = model_->fill(cells);
  lastPaste_ = cells.empty() ? nullptr
                             : std::make_unique<PasteRecord>(PasteRecord{
                                   std::move(before), std::move(cells), {}, row, column});
  // What the tool writes in answer goes with the paste at its Undo.
  model_->startNoting();
  struct StopNoting {
    ListModel& model;
    ~StopNoting() { model.stopNoting(); }
  } stopNoting{*model_};
  raiseCellEdits(edited);
  std::vector<ListModel::Held> written = model_->changedSinceNoting(edited);
  if (lastPaste_) lastPaste_->written = std::move(written);
  if (!edited.empty() && edited.back().first < rowCount())
    setCurrentIndex(model_->index(edited.back().first, edited.back().second));
  if (n.any()) messageBox(leftOutMessage(n, rowLimit_));
}

void ListBox::raiseCellEdits(const std::vector<std::pair<int, int>>& cells) {
  // Every cell is in before the first event, so each event sees the whole change. Each event
  // has its cell's row as the selected row, kept here rather than in the view's selection,
  // which would repaint and tell its rows for every cell; the view selects the last one at the
  // end, as it would have been left. The cells the tool writes meanwhile are told to the view
  // once.
  struct Replay {
    ListBox& list;
    ~Replay() {
      list.endReplay();
      list.model_->releaseChanges();
    }
  } replay{*this};
  model_->holdChanges();
  replayCells_ = &cells;
  // A handler may take rows away: the cells past the list's end get no event.
  while (replayRaised_ < cells.size() && cells[replayRaised_].first < rowCount()) {
    const auto [row, column] = cells[replayRaised_++];
    raiseCellTextChange(row, column);
  }
  const std::size_t raised = replayRaised_;
  endReplay();  // the view's selection is the selected row again
  if (raised == 0) return;
  const auto [last, lastColumn] = cells[raised - 1];
  if (last < rowCount() && lastColumn < columnCount())
    selectionModel()->select(model_->index(last, lastColumn),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListBox::endReplay() {
  replayCells_ = nullptr;
  replayRaised_ = 0;
}

bool ListBox::canUndoPaste() const {
  if (!lastPaste_) return false;
  // Only while every cell the paste filled still holds what it put there.
  for (const ListModel::Fill& f : lastPaste_->after)
    if (f.row >= rowCount() || f.column >= columnCount() || model_->text(f.row, f.column) != f.text)
      return false;
  return true;
}

void ListBox::undo() {
  if (QLineEdit* editor = openEditor(); editor && editor->isUndoAvailable()) {
    editor->undo();
    return;
  }
  if (!canUndoPaste()) return;
  closeCellEditor();
  const std::unique_ptr<PasteRecord> record = std::move(lastPaste_);
  model_->restore(record->before);
  std::vector<std::pair<int, int>> edited;
  edited.reserve(record->before.size());
  for (const ListModel::Held& h : record->before) edited.emplace_back(h.row, h.column);
  raiseCellEdits(edited);
  // The tool has recomputed; what it wrote only for the pasted rows goes back as it was.
  std::erase_if(record->written, [this](const ListModel::Held& h) {
    return h.row >= rowCount() || h.column >= columnCount();
  });
  model_->restore(record->written);
  // Back where the paste went in.
  if (record->row < rowCount() && record->column < columnCount())
    setCurrentIndex(model_->index(record->row, record->column));
}

void ListBox::copy() {
  if (QLineEdit* editor = openEditor()) {
    copySelection(*editor, /*cut=*/false);
    return;
  }
  const QModelIndex cur = currentIndex();
  if (cur.isValid()) setClipboardText(model_->text(cur.row(), cur.column()));
}

void ListBox::paste() {
  // Read once, as the clipboard holds it (UTF-8), and handed on: the cells are cut from those
  // bytes, and the paste lets go of them as soon as the cells hold their values. No more is
  // held than the list's rows from the paste's row on take; of the rest the lines are counted.
  QLineEdit* editor = openEditor();
  const QModelIndex cur = currentIndex();
  HeldText text;
  try {
    text = clipboardUtf8(rowCount() - (cur.isValid() ? cur.row() : 0));
  } catch (const std::bad_alloc&) {
    messageBox(tooLargeMessage());
    return;
  }
  if (editor)
    pasteIntoEditor(*editor, cur.row(), cur.column(), std::move(text));
  else
    pasteFromFirstEntryCell(std::move(text));
}

ListBox* ListBox::owning(QWidget* w) {
  if (auto* list = qobject_cast<ListBox*>(w)) return list;
  // A cell editor is a child of the list's viewport.
  QWidget* viewport = w ? w->parentWidget() : nullptr;
  auto* list = qobject_cast<ListBox*>(viewport ? viewport->parentWidget() : nullptr);
  return list && list->viewport() == viewport && qobject_cast<QLineEdit*>(w) ? list : nullptr;
}

void ListBox::cancelCellEdit(int row, int column, const QString& before) {
  if (row >= rowCount() || column >= columnCount()) return;
  if (model_->text(row, column) != before) userEditedCell(row, column, before);
}

void ListBox::moveToNextRow(int row, int column) {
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
  return f && (f == this || isAncestorOf(f));
}

void ListBox::setFocusRing(bool on) {
  focusRing_ = on;
  update();
}

void ListBox::paintFocusRing() {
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
    const bool character =
        !typed.isEmpty() && typed.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
      if (openCurrentCell()) QCoreApplication::sendEvent(openEditor(), e);
      return;
    }
  }
  QTableView::keyPressEvent(e);
}

void ListBox::focusInEvent(QFocusEvent* e) {
  // Coming in by the keyboard, the first value cell is the current one.
  if (e->reason() != Qt::MouseFocusReason) startAtFirstEntryCell();
  QTableView::focusInEvent(e);
}

bool ListBox::paintCellBackground(QPainter& p, int row, int column, int width, int height) {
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

namespace {
ListBox* raisingList = nullptr;
}

ListBox* ListBox::raisingCellEvent() { return raisingList; }

void ListBox::raiseCell(Event e, int row, int column) {
  if (!armed()) return;
  if (auto* h = handler<CellHandler>(e)) {
    struct Raising {
      ListBox* outer = raisingList;
      ~Raising() { raisingList = outer; }
    } raising;
    raisingList = this;
    (*h)(owner(), row, column);
  }
}

void ListBox::raiseCellTextChange(int row, int column) {
  raiseCell(Event::CellTextChange, row, column);
}

void ListBox::userFinishedCell(int row, int column) {
  if (row >= rowCount()) return;
  raiseCell(Event::CellAction, row, column);
}

bool ListBox::raiseMouseDown(const QPoint& inList) {
  if (!armed()) return false;
  if (auto* h = handler<MouseDownHandler>(Event::MouseDown))
    return (*h)(owner(), inList.x(), inList.y());
  return false;
}

bool ListBox::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && watched == horizontalHeader()->viewport()) {
    const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
    if (raiseMouseDown(horizontalHeader()->viewport()->mapTo(this, at))) return true;
  }
  return QTableView::eventFilter(watched, e);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
  const QPoint inViewport = e->position().toPoint();
  if (raiseMouseDown(viewport()->mapTo(this, inViewport))) return;
  QTableView::mousePressEvent(e);
  const QModelIndex index = indexAt(inViewport);
  if (!index.isValid() || !armed()) return;
  if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
    const QRect r = visualRect(index);
    (*h)(owner(), index.row(), index.column(), inViewport.x() - r.x(), inViewport.y() - r.y());
  }
}

}  // namespace platform
