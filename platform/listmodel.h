// The cells of a list, column by column, as the list's view shows them: texts made when they
// are painted or read, changes told to the view in batches, and the noting of the columns a
// step writes, for a paste's Undo.
#pragma once

#include <QAbstractTableModel>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/celltext.h"

namespace platform {

// The cells of a list, column by column. A cell holds its text, a number and the function
// that makes the text when the cell is painted or read, or nothing but a mark that its column's
// row function makes its text from the row.
class ListModel : public QAbstractTableModel {
 public:
  struct Cell {
    QString text;
    double value = 0.0;
    CellText make = nullptr;
    bool editable = false;
    bool fromRow = false;  // made by the column's row function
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
    if (c.fromRow) return columns_[static_cast<std::size_t>(column)].rowText(row);
    return c.make ? c.make(c.value) : c.text;
  }
  // One cell, with the change reported (an open editor on it shows the new text).
  void setText(int row, int column, const QString& t) {
    note(column);
    Cell& c = at(row, column);
    c.text = t;
    c.make = nullptr;
    c.fromRow = false;
    report(row, column, row, column);
  }
  void setTexts(int column, const std::vector<QString>& texts, int firstRow) {
    note(column);
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      c.text = texts[i];
      c.make = nullptr;
      c.fromRow = false;
    }
    written(column, firstRow, static_cast<int>(texts.size()));
  }
  void setValues(int column, const std::vector<double>& values, CellText make, int firstRow) {
    note(column);
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < values.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      if (!c.text.isNull()) c.text = QString();
      c.value = values[i];
      c.make = make;
      c.fromRow = false;
    }
    written(column, firstRow, static_cast<int>(values.size()));
  }
  // The column's row function becomes `make`, and cells firstRow to firstRow + count - 1 are
  // made by it.
  void setRowTexts(int column, RowText make, int firstRow, int count) {
    note(column);
    Column& col = columns_[static_cast<std::size_t>(column)];
    col.rowText = std::move(make);
    for (int r = firstRow; r < firstRow + count; ++r) {
      Cell& c = col.cells[static_cast<std::size_t>(r)];
      if (!c.text.isNull()) c.text = QString();
      c.make = nullptr;
      c.fromRow = true;
    }
    written(column, firstRow, count);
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
      c.fromRow = false;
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
        const bool same = a.make == b.make && a.fromRow == b.fromRow && a.text == b.text &&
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
    RowText rowText;  // for its cells marked fromRow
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

// A paste that filled cells: what they held before, and what it put in them.
struct PasteRecord {
  std::vector<ListModel::Held> before;
  std::vector<ListModel::Fill> after;
  // The other cells the tool wrote in the paste's events (a row's square, say), as they were.
  std::vector<ListModel::Held> written;
  int row, column;  // where the paste went in
};

}  // namespace platform
