#include "mainwindow/handlers/dataanalysis_handlers.h"

#include <QPainter>

#include <cstring>
#include <string>
#include <vector>

#include "calculators/dataanalysis.h"
#include "calculators/lists.h"
#include "mainwindow/handlers/lists_handlers.h"
#include "mainwindow/referencewindows.h"
#include "numbers/numbertext.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

platform::ListBox& dataList(platform::Window& w) { return w.list("datalist"); }

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::vector<QString> qtexts(const std::vector<std::string>& texts) {
  std::vector<QString> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(QString::fromStdString(t));
  return out;
}

QString deviationCell(double v) { return QString::fromStdString(calc::deviationText(v)); }
QString percentCell(double v) { return QString::fromStdString(calc::percentText(v)); }

// Seven headed columns; run when the list opens and again by every Create. The user types
// into the Xi column only.
void setUpColumns(platform::ListBox& list) {
  list.setColumnCount(static_cast<int>(calc::kDataHeadings.size()));
  list.setHasHeading(true);
  for (std::size_t c = 0; c < calc::kDataHeadings.size(); ++c)
    list.setHeading(static_cast<int>(c), qtext(calc::kDataHeadings[c]));
  list.setEntryColumns({1});
  list.setRowLimit(calc::kDataRowLimit);
}

// A cell's text as UTF-8, written into `out` (its memory kept from one cell to the next).
// Numbers are ASCII: their characters are narrowed straight across.
std::string_view utf8(const QString& t, std::string& out) {
  out.resize(static_cast<std::size_t>(t.size()));
  const QChar* in = t.constData();
  char16_t wide = 0;
  for (qsizetype i = 0; i < t.size(); ++i) {
    wide |= in[i].unicode();
    out[static_cast<std::size_t>(i)] = static_cast<char>(in[i].unicode());
  }
  if (wide >= 0x80) out = t.toStdString();
  return out;
}

// Every cell event of the list recomputes everything; program writes raise no cell event. Of a
// paste's or Undo's events only the last one does, for all its rows at once: their Xi² come from
// the values read then, so that no Xi is read twice.
void recompute(platform::Window& w, platform::ListBox& list) {
  if (list.moreCellEditsFollow()) return;
  // Each Xi read as it is converted, through one buffer: a column of long values is not held a
  // second time as text.
  const int n = list.rowCount();
  std::vector<double> x(static_cast<std::size_t>(n));
  std::string buffer;
  for (int r = 0; r < n; ++r)
    x[static_cast<std::size_t>(r)] = numbers::val(utf8(list.cell(r, 1), buffer));
  // The rows a paste or Undo edited before the last one, whose square comes with the result.
  // Their values often repeat (an Undo gives many rows back the same empty cell), so the last
  // square made is kept with its value.
  const auto edited = list.cellEditsSoFar();
  double lastXi = 0;
  QString lastSquare;
  for (std::size_t i = 0; i + 1 < edited.size(); ++i) {
    const int r = edited[i].first;
    if (r >= n) continue;
    const double xi = x[static_cast<std::size_t>(r)];
    if (lastSquare.isNull() || std::memcmp(&xi, &lastXi, sizeof xi) != 0) {
      lastSquare = qtext(calc::squareOf(xi));
      lastXi = xi;
    }
    list.setCell(r, 2, lastSquare);
  }

  calc::DataAnalysisInput input;
  input.selectedRow = list.selectedRow();
  input.compare = w.checkBox("comparevaluecheck").value();
  input.compareValue = w.edit("comparetothis").textUtf8();
  const calc::DataAnalysisResult result = calc::analyseValues(x, input);

  // The computed columns keep their values; a cell's text is made when it is shown or read.
  if (result.selectedSquare)
    list.setCell(input.selectedRow, 2, QString::fromStdString(*result.selectedSquare));
  list.setColumnValues(3, result.deviation, deviationCell);
  list.setColumnValues(4, result.deviationSquared, deviationCell);
  if (input.compare) {
    list.setColumnValues(5, result.percentError, percentCell);
    list.setColumnValues(6, result.percentEfficiency, percentCell);
  }

  w.edit("datapoints").setText(result.datapoints);
  w.edit("xisumfield").setText(result.xisumfield);
  w.edit("averagefield").setText(result.averagefield);
  w.edit("xi2sumfield").setText(result.xi2sumfield);
  w.edit("averagefieldx2").setText(result.averagefieldx2);
  w.edit("sumsum").setText(result.sumsum);
  w.edit("sumsum2").setText(result.sumsum2);
  w.edit("standarddev").setText(result.standarddev);
  w.edit("variance").setText(result.variance);
  w.edit("sxdisplay").setText(result.sxdisplay);
}

}  // namespace

void datalist_Open(platform::Window& w) { setUpColumns(dataList(w)); }

bool datalist_CellBackgroundPaint(platform::Window&, QPainter& g, int row, int, int width,
                                  int height) {
  return paintListCell(g, row, width, height);
}

bool datalist_CellClick(platform::Window& w, int row, int, int, int) {
  // Only the Xi cells are ever edited, whichever cell of the row was clicked.
  platform::ListBox& list = dataList(w);
  list.setCellEditable(row, 1, true);
  list.editCell(row, 1);
  return false;
}

bool datalist_MouseDown(platform::Window& w, int, int) { return warnWhenListIsEmpty(dataList(w)); }

void datalist_CellAction(platform::Window& w, platform::ListBox& list, int, int) {
  recompute(w, list);
}

void datalist_CellTextChange(platform::Window& w, platform::ListBox& list, int, int) {
  recompute(w, list);
}

void PushButton5_Action(platform::Window& w) {
  w.button("PushButton4").push();
  const calc::RowCreation rows = calc::createDataRows(w.edit("rowint").textUtf8());
  platform::ListBox& list = dataList(w);
  setUpColumns(list);
  if (!rows.message.empty()) {
    platform::messageBox(QString::fromStdString(rows.message));
    return;
  }
  list.addRows(qtexts(rows.labels));
}

void PushButton4_Action(platform::Window& w) {
  dataList(w).deleteAllRows();
  for (std::string_view field : calc::kDataClearedFields) w.edit(std::string(field)).setText("");
}

void PushButton29_Action(platform::Window&) { datawindow()->showInFront(); }

}  // namespace mainwindow_handlers
