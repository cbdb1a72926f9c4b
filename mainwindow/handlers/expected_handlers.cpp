/*
 * Handles the Expected Values list. Opening sets its columns and headings from the calc tables,
 * plus a row limit. Create first clicks Clear, then adds the rows that calc derives from the count
 * field, or shows calc's message when it refuses the count. After each cell edit that no further
 * edit of a paste follows, columns 1 and 2 of every row are reread and four results plus the
 * probability sum are written back.
 */
#include "mainwindow/handlers/expected_handlers.h"

#include <QPainter>

#include <string>
#include <vector>

#include "calculators/expected.h"
#include "calculators/lists.h"
#include "mainwindow/handlers/lists_handlers.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

platform::ListBox& expectedList(platform::Window& w) { return w.list("expectedlist"); }

}  // namespace

void expectedlist_Open(platform::Window& w) {
  platform::ListBox& list = expectedList(w);
  // The column count is taken from the heading table, so the two always match.
  list.setColumnCount(static_cast<int>(calc::kExpectedHeadings.size()));
  list.setHasHeading(true);
  for (std::size_t c = 0; c < calc::kExpectedHeadings.size(); ++c) {
    const std::string_view h = calc::kExpectedHeadings[c];
    list.setHeading(static_cast<int>(c),
                    QString::fromUtf8(h.data(), static_cast<qsizetype>(h.size())));
  }
  list.setRowLimit(calc::kExpectedRowLimit);
}

bool expectedlist_CellBackgroundPaint(platform::Window&, QPainter& g, int row, int, int width,
                                      int height) {
  return paintListCell(g, row, width, height);
}

void expectedlist_CellTextChange(platform::Window& w, platform::ListBox& list, int, int) {
  // Of a paste's events, the last one computes over the whole list.
  if (list.moreCellEditsFollow()) return;
  const int n = list.rowCount();
  std::vector<calc::ExpectedRow> rows;
  rows.reserve(static_cast<std::size_t>(n));
  // Column 0 is never read; each row contributes only its cells 1 and 2 as text.
  for (int r = 0; r < n; ++r)
    rows.push_back({list.cell(r, 1).toStdString(), list.cell(r, 2).toStdString()});
  const calc::ExpectedResult result = calc::expectedValues(rows);
  w.edit("expectedvaluefield").setText(result.expectation);
  w.edit("expectedvaluefieldsquared").setText(result.expectationSquared);
  w.edit("expectedstd").setText(result.standardDeviation);
  w.edit("expectedvariance").setText(result.variance);
  // Last: its own text change colours the new sum.
  w.edit("probfield").setText(result.probabilitySum);
}

bool expectedlist_CellClick(platform::Window& w, int row, int column, int, int) {
  platform::ListBox& list = expectedList(w);
  // A click makes that cell editable and opens its editor; returning false leaves the click to the
  // list.
  list.setCellEditable(row, column, true);
  list.editCell(row, column);
  return false;
}

bool expectedlist_MouseDown(platform::Window& w, int, int) {
  return warnWhenListIsEmpty(expectedList(w));
}

void PushButton6_Action(platform::Window& w) {
  // Clear runs to its end first, so a refused count still leaves an empty list.
  w.button("PushButton7").push();
  const calc::RowCreation rows = calc::createExpectedRows(w.edit("rowintexpected").textUtf8());
  // A non-empty message means the count was refused; no rows are added.
  if (!rows.message.empty()) {
    platform::messageBox(QString::fromStdString(rows.message));
    return;
  }
  platform::ListBox& list = expectedList(w);
  std::vector<QString> labels;
  labels.reserve(rows.labels.size());
  for (const std::string& label : rows.labels) labels.push_back(QString::fromStdString(label));
  list.addRows(labels);
}

void PushButton7_Action(platform::Window& w) {
  // The list goes first, then every field named in the calc table is emptied.
  expectedList(w).deleteAllRows();
  for (std::string_view field : calc::kExpectedClearedFields)
    w.edit(std::string(field)).setText("");
}

void probfield_TextChange(platform::Window& w) {
  platform::EditField& field = w.edit("probfield");
  // The colour comes from calc, judged on the field's current text.
  field.setTextColour(calc::probabilitySumColour(field.textUtf8()));
}

}  // namespace mainwindow_handlers
