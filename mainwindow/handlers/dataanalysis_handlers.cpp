#include "mainwindow/handlers/dataanalysis_handlers.h"

#include <QPainter>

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

// The list's data, kept with the list (a child of it, gone with it): the typed Xi of every row
// and their exact totals, updated from the rows each cell event edits.
class ListData : public QObject {
 public:
  explicit ListData(QObject* list) : QObject(list) { setObjectName(kName); }
  static constexpr const char* kName = "dataanalysis";
  calc::DataAnalysis data;
};

ListData& listData(platform::ListBox& list) {
  auto* found = list.findChild<QObject*>(ListData::kName, Qt::FindDirectChildrenOnly);
  return found ? *static_cast<ListData*>(found) : *new ListData(&list);
}

// A cell's text from one of the data's row texts.
template <std::string (calc::DataAnalysis::*text)(std::size_t) const>
platform::RowText rowText(const calc::DataAnalysis& data) {
  return [&data](int row) {
    const std::string t = (data.*text)(static_cast<std::size_t>(row));
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
  };
}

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

// Every cell event of the list updates the data from the rows it edited and recomputes the
// results; program writes raise no cell event. Of a paste's or Undo's events only the last one
// does, for all its rows at once. The computed cells are made from the data when they are shown:
// a keystroke formats the ten results and the cells in view.
void recompute(platform::Window& w, platform::ListBox& list, int row) {
  if (list.moreCellEditsFollow()) return;
  calc::DataAnalysis& data = listData(list).data;
  const int n = list.rowCount();
  std::string buffer;
  const auto edited = list.cellEditsSoFar();
  std::vector<int> rows;
  if (data.size() != static_cast<std::size_t>(n)) {
    // Rows the data has not seen (made or deleted without Create or Clear): every row read.
    data.reset(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
      data.setRow(static_cast<std::size_t>(r), utf8(list.cell(r, 1), buffer));
  } else if (edited.empty()) {
    rows.push_back(row);
  } else {
    // The rows a paste or Undo edited, whose Xi² are written too.
    rows.reserve(edited.size());
    for (const auto& [r, c] : edited) rows.push_back(r);
  }
  for (const int r : rows) {
    if (r < 0 || r >= n) continue;
    data.setRow(static_cast<std::size_t>(r), utf8(list.cell(r, 1), buffer));
  }
  const bool compare = w.checkBox("comparevaluecheck").value();
  const calc::DataResults result = data.results(compare, w.edit("comparetothis").textUtf8());

  // Of the Xi² only the edited rows' are written (the selected row's, or a paste's); the
  // rows' other computed cells are made from the data when shown.
  const auto square = rowText<&calc::DataAnalysis::square>(data);
  const int selected = list.selectedRow();
  if (!edited.empty()) {
    for (const int r : rows)
      if (r >= 0 && r < n) list.setColumnRowTexts(2, square, r, 1);
  } else if (selected >= 0 && selected < n) {
    list.setColumnRowTexts(2, square, selected, 1);
  }
  list.setColumnRowTexts(3, rowText<&calc::DataAnalysis::deviation>(data));
  list.setColumnRowTexts(4, rowText<&calc::DataAnalysis::deviationSquared>(data));
  if (compare) {
    list.setColumnRowTexts(5, rowText<&calc::DataAnalysis::percentError>(data));
    list.setColumnRowTexts(6, rowText<&calc::DataAnalysis::percentEfficiency>(data));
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

void datalist_CellAction(platform::Window& w, platform::ListBox& list, int row, int) {
  recompute(w, list, row);
}

void datalist_CellTextChange(platform::Window& w, platform::ListBox& list, int row, int) {
  recompute(w, list, row);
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
  listData(list).data.reset(rows.labels.size());
}

void PushButton4_Action(platform::Window& w) {
  platform::ListBox& list = dataList(w);
  list.deleteAllRows();
  listData(list).data.reset(0);
  for (std::string_view field : calc::kDataClearedFields) w.edit(std::string(field)).setText("");
}

void PushButton29_Action(platform::Window&) { datawindow()->showInFront(); }

}  // namespace mainwindow_handlers
