// A list's paste and its Undo: the clipboard's text cut into cells, each the user's edit of it,
// replayed cell by cell to the tool, and taken back in one step.
#include <QItemSelectionModel>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/listbox.h"
#include "platform/listmodel.h"
#include "platform/pastetext.h"
#include "platform/services.h"
#include "platform/textfields.h"

namespace platform {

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

}  // namespace platform
