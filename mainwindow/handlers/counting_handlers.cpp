/*
 * Handlers of the Counting Permutations list. Opening the list sets up two headed columns, and
 * clicking a cell makes it editable. Each cell edit reads every row's value column and passes the
 * values to calc::countingPermutations, whose total and orderings go to two fields. Create first
 * presses Delete All Rows, then asks calc::createCountingRows for labels or a refusal message.
 * Text crosses between UTF-8 std::string and QString through qtext.
 */
#include "mainwindow/handlers/counting_handlers.h"

#include <QPainter>

#include <string>
#include <vector>

#include "calculators/counting.h"
#include "calculators/lists.h"
#include "mainwindow/handlers/lists_handlers.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

QString qtext(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

platform::ListBox& countingList(platform::Window& w) { return w.list("permutationlist"); }

}  // namespace

void permutationlist_Open(platform::Window& w) {
  platform::ListBox& list = countingList(w);
  list.setColumnCount(2);
  list.setHasHeading(true);
  list.setHeading(0, qtext(calc::kCountingHeadings[0]));
  list.setHeading(1, qtext(calc::kCountingHeadings[1]));
  // Caps how many rows the list can take at calc's counting limit.
  list.setRowLimit(calc::kCountingRowLimit);
}

bool permutationlist_CellBackgroundPaint(platform::Window&, QPainter& g, int row, int, int width,
                                         int height) {
  return paintListCell(g, row, width, height);
}

bool permutationlist_MouseDown(platform::Window& w, int, int) {
  return warnWhenListIsEmpty(countingList(w));
}

bool permutationlist_CellClick(platform::Window& w, int row, int column, int, int) {
  platform::ListBox& list = countingList(w);
  list.setCellEditable(row, column);
  list.editCell(row, column);
  return false;
}

void permutationlist_CellTextChange(platform::Window& w, platform::ListBox& list, int, int) {
  // Of a paste's events, the last one computes over the whole list.
  if (list.moreCellEditsFollow()) return;
  const int rows = list.rowCount();
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(rows));
  // Column 1 holds each row's value. Every row is read again, not only the edited one, so the
  // results are computed over the whole list.
  for (int r = 0; r < rows; ++r) values.push_back(list.cell(r, 1).toStdString());
  const calc::CountingResult result = calc::countingPermutations(values);
  w.edit("permnumber").setText(result.total);
  w.edit("countingpermutationsresult").setText(result.orderings);
}

void PushButton11_Action(platform::Window& w) {
  // The clearing button runs to its end first, so a refused count leaves the list empty.
  w.button("PushButton3").push();
  const calc::RowCreation made = calc::createCountingRows(w.edit("permutationrows").textUtf8());
  // A non-empty message means no labels are used: it is shown in a box and the handler stops.
  if (!made.message.empty()) {
    platform::messageBox(qtext(made.message));
    return;
  }
  platform::ListBox& list = countingList(w);
  std::vector<QString> labels;
  labels.reserve(made.labels.size());
  for (const std::string& label : made.labels) labels.push_back(qtext(label));
  // All labels go in with one addRows call, one row per label from createCountingRows.
  list.addRows(labels);
}

void PushButton3_Action(platform::Window& w) { countingList(w).deleteAllRows(); }

}  // namespace mainwindow_handlers
