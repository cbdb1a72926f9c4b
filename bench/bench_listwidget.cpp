// The list tools as the user works them: the real main window offscreen, one keystroke into a
// cell (handled by the tool and painted), and Create of the largest data list. Each keystroke
// types a digit or removes it again, so the cell's text stays the same length.
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/application.h"
#include "calculators/lists.h"
#include "mainwindow/mainwindow.h"
#include "numbers/numbertext.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/window.h"

namespace {

constexpr int kDataTab = 6, kExpectedTab = 4, kCombinatoricsTab = 0;

// Counts the paints of a widget, so the benchmark shows that every keystroke was painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

forms::mainwindow& window(int tab) {
  forms::mainwindow* w = mainwindow();
  w->show();
  w->tabPanel("TabPanel1").setValue(tab);
  QApplication::processEvents();
  return *w;
}

// Runs everything the keystroke set off, the list's repaint included.
void settle() { QApplication::processEvents(); }

QLineEdit* openCell(platform::ListBox& list, int row, int column, int editorColumn) {
  const QModelIndex index = list.model()->index(row, column);
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
  settle();
  return qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(row, editorColumn)));
}

// Keystrokes into an open cell editor, each one handled and painted.
void typeKeystrokes(benchmark::State& state, platform::ListBox& list, QLineEdit* editor) {
  if (!editor) {
    state.SkipWithError("no cell editor opened");
    return;
  }
  editor->end(false);
  PaintCounter counter;
  list.viewport()->installEventFilter(&counter);
  bool type = true;
  for (auto _ : state) {
    if (type)
      QTest::keyClick(editor, Qt::Key_7);
    else
      QTest::keyClick(editor, Qt::Key_Backspace);
    type = !type;
    settle();
  }
  list.viewport()->removeEventFilter(&counter);
  state.counters["paints/key"] = benchmark::Counter(static_cast<double>(counter.paints) /
                                                    static_cast<double>(state.iterations()));
}

enum Values { kOrdinary = 0, kNear1e300 = 1, kLong536 = 2, kMixed = 3 };

// The data list of a main window on its tab, made with `rows` rows by its Create button.
platform::ListBox& dataList(forms::mainwindow& w, int rows) {
  w.edit("rowint").setText(QString::number(rows));
  w.button("PushButton5").push();
  return w.list("datalist");
}

// The Xi of row r: ordinary values; values near 1e300 (300-digit deviations); 536 characters
// of digits; magnitudes mixed from 1e-300 to 1e300.
QString dataValue(Values values, int r) {
  switch (values) {
    case kNear1e300:
      return QString::fromStdString(numbers::str((1.0 + (r % 97) / 100.0) * 1e300));
    case kLong536: {
      QString digits(536, QChar('0'));
      for (qsizetype i = 0; i < digits.size(); ++i)
        digits[i] = QChar('0' + static_cast<char>((i * 7 + r) % 10));
      digits[0] = QChar('1' + static_cast<char>(r % 9));
      digits[268] = QChar('.');
      return digits;
    }
    case kMixed:
      return QString::number((r % 89) + 0.25, 'f', 2) + "e" + QString::number((r * 37) % 601 - 300);
    default:
      return QString::fromStdString(numbers::str((r % 1000) * 1.25 - 300.0));
  }
}

// A 10,000-row data list with a value in every row, pasted as the user would, the percent
// columns on or off, and the Xi cell of row 5 open.
void BM_DataListKeystroke(benchmark::State& state) {
  forms::mainwindow& w = window(kDataTab);
  platform::ListBox& list = dataList(w, calc::kDataRowLimit);
  const auto values = static_cast<Values>(state.range(0));
  QStringList column;
  for (int r = 0; r < list.rowCount(); ++r) column << dataValue(values, r);
  const bool percent = state.range(1) != 0;
  w.checkBox("comparevaluecheck").setValue(percent);
  w.edit("comparetothis").setText(values == kNear1e300 ? "3e-300" : "7");
  list.setFocus();
  list.setCurrentIndex(list.model()->index(0, 1));
  list.pasteText(column.join('\n'));
  settle();
  platform::recorder().messages.clear();
  QLineEdit* editor = openCell(list, 5, 1, 1);
  typeKeystrokes(state, list, editor);
  const char* names[] = {"ordinary values", "values near 1e300", "536-character values",
                         "magnitudes 1e-300 to 1e300"};
  state.SetLabel(std::string(names[values]) +
                 (percent ? ", percent columns on" : ", percent columns off"));
  delete &w;
  settle();
}
BENCHMARK(BM_DataListKeystroke)
    ->ArgsProduct({{kOrdinary, kNear1e300, kLong536, kMixed}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Create of the largest data list, painted.
void BM_DataListCreate(benchmark::State& state) {
  forms::mainwindow& w = window(kDataTab);
  w.edit("rowint").setText(QString::number(calc::kDataRowLimit));
  for (auto _ : state) {
    w.button("PushButton5").push();
    settle();
  }
  if (w.list("datalist").rowCount() != calc::kDataRowLimit) state.SkipWithError("rows missing");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListCreate)->Unit(benchmark::kMillisecond);

// The other two list tools at their largest (100 rows), one keystroke in a value cell.
void BM_OtherListKeystroke(benchmark::State& state) {
  const bool expected = state.range(0) == 0;
  forms::mainwindow& w = window(expected ? kExpectedTab : kCombinatoricsTab);
  w.edit(expected ? "rowintexpected" : "permutationrows").setText("100");
  w.button(expected ? "PushButton6" : "PushButton11").push();
  platform::ListBox& list = w.list(expected ? "expectedlist" : "permutationlist");
  for (int r = 0; r < list.rowCount(); ++r) {
    list.setCell(r, 1, expected ? "1e300" : "3");
    if (expected) list.setCell(r, 2, "0.01");
  }
  QLineEdit* editor = openCell(list, 5, 1, 1);
  typeKeystrokes(state, list, editor);
  state.SetLabel(expected ? "expected values, 100 rows" : "counting permutations, 100 rows");
  delete &w;
  settle();
}
BENCHMARK(BM_OtherListKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A data list of `lines` rows with the focus, and a column of as many values to paste into it.
struct ColumnPaste {
  forms::mainwindow& w;
  platform::ListBox& list;
  QString text;
};
ColumnPaste columnPaste(int lines) {
  forms::mainwindow& w = window(kDataTab);
  platform::ListBox& list = dataList(w, lines);
  QStringList column;
  for (int r = 0; r < lines; ++r) column << QString::number((r % 1000) * 1.25 - 300.0);
  list.setFocus();
  return {w, list, column.join('\n') + '\n'};
}

// The user's paste of a column into the Xi column of the largest data list: every line an edit
// of its cell, the results computed once the paste is in, the list painted.
void BM_DataListPaste(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto [w, list, text] = columnPaste(lines);
  for (auto _ : state) {
    list.setCurrentIndex(list.model()->index(0, 1));
    list.pasteText(text);
    settle();
  }
  if (w.edit("datapoints").text() != QString::number(lines)) state.SkipWithError("not computed");
  state.SetLabel(std::to_string(lines) + " lines");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListPaste)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undo of that paste of 10,000 lines: every row given back what it held, as the user's edit of
// it, the results computed once, the list painted. The paste itself is not timed.
void BM_DataListPasteUndo(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto [w, list, text] = columnPaste(lines);
  bool undone = true;
  for (auto _ : state) {
    state.PauseTiming();
    list.setCurrentIndex(list.model()->index(0, 1));
    list.pasteText(text);
    settle();
    state.ResumeTiming();
    list.undo();
    settle();
    undone = undone && list.cell(lines - 1, 1).isEmpty();
  }
  if (!undone || w.edit("xisumfield").text() != "0.000") state.SkipWithError("not undone");
  state.SetLabel(std::to_string(lines) + " lines");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListPasteUndo)->Arg(10000)->Unit(benchmark::kMillisecond);

// `lines` lines of `digits` digits, each line's digit its own.
QByteArray digitLines(int lines, int digits) {
  QByteArray text;
  text.reserve(qsizetype{lines} * (digits + 1));
  for (int r = 0; r < lines; ++r) text.append(digits, char('1' + r % 9)).append('\n');
  return text;
}

// The clipboard gives these bytes from here on, as the X clipboard's reader does (UTF-8).
void offerOnClipboard(const QByteArray& bytes) {
  platform::services().clipboardUtf8 = [&bytes](qint64 mostLines) {
    return platform::heldText(bytes, mostLines);
  };
}

// Peak resident memory of the process so far, in MiB.
double peakMiB() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_maxrss) / 1024.0;
}

// A large block from the clipboard into the largest data list, the cell of row 1 open: the
// lines of digits each a cell's value. 2,000 lines of 32,000 digits (64 MB); 10,000 lines of
// 40,000 (400 MB, each value cut to what a cell holds), each into a fresh list. The clipboard
// gives its bytes as the X clipboard's reader does (UTF-8). "peak MiB" is the process's; "text
// MiB" the clipboard's text as the program holds it (a byte a digit).
void BM_DataListPasteBlock(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const int digits = static_cast<int>(state.range(1));
  forms::mainwindow& w = window(kDataTab);
  platform::ListBox& list = dataList(w, calc::kDataRowLimit);
  QByteArray clipboard = digitLines(lines, digits);
  const auto recorded = platform::services().clipboardUtf8;
  offerOnClipboard(clipboard);
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh list each time: the cells of the last paste go, not kept for its Undo.
    w.button("PushButton5").push();
    QLineEdit* editor = openCell(list, 0, 1, 1);
    state.ResumeTiming();
    if (!editor) {
      state.SkipWithError("no cell editor opened");
      break;
    }
    list.paste();
    settle();
  }
  if (list.cell(lines - 1, 1).size() != std::min(digits, platform::ListBox::kCellCharacters))
    state.SkipWithError("not pasted");
  platform::services().clipboardUtf8 = recorded;
  clipboard = QByteArray();
  platform::recorder().messages.clear();
  state.counters["peak MiB"] = peakMiB();
  state.counters["text MiB"] = static_cast<double>(lines) * (digits + 1) / (1 << 20);
  state.SetLabel(std::to_string(lines) + " lines of " + std::to_string(digits) + " digits");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListPasteBlock)
    ->Args({2000, 32000})
    ->Args({10000, 40000})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

enum LongCellKeys { kDownUp = 0, kDownFromOpenCell = 1, kPageDownUp = 2 };

// The largest data list with pasted values of 32,000 digits in its first 100 rows, the rows in
// view among them, each long cell drawn rounded to what its box shows: Down and Up in turn move
// the current row, Down leaves the open cell of row 1 (opened again before each, untimed), or
// Page Down and Page Up in turn bring a whole page of long cells into view. Each key handled
// and painted.
void BM_DataListKeyOverLongCells(benchmark::State& state) {
  forms::mainwindow& w = window(kDataTab);
  platform::ListBox& list = dataList(w, calc::kDataRowLimit);
  QString text;
  for (int r = 0; r < 100; ++r) {
    QString digits(32000, QChar('0'));
    for (qsizetype i = 0; i < digits.size(); ++i)
      digits[i] = QChar('0' + static_cast<char>((i * 7 + r) % 10));
    if (digits[0] == QChar('0')) digits[0] = QChar('9');
    text += (r % 3 == 0 ? QStringLiteral("-") : QString()) + digits + QChar('\n');
  }
  list.setFocus();
  list.setCurrentIndex(list.model()->index(0, 1));
  list.pasteText(text);
  settle();
  const auto keys = static_cast<LongCellKeys>(state.range(0));
  list.setFocus();
  list.setCurrentIndex(list.model()->index(1, 1));
  if (list.cell(99, 1).size() < 32000) state.SkipWithError("long values missing");
  settle();
  const Qt::Key forth = keys == kPageDownUp ? Qt::Key_PageDown : Qt::Key_Down;
  const Qt::Key back = keys == kPageDownUp ? Qt::Key_PageUp : Qt::Key_Up;
  PaintCounter counter;
  list.viewport()->installEventFilter(&counter);
  bool down = true;
  for (auto _ : state) {
    if (keys == kDownFromOpenCell) {
      // The cell of row 1 opened again, untimed: the key closes it.
      state.PauseTiming();
      list.viewport()->removeEventFilter(&counter);
      QLineEdit* editor = openCell(list, 1, 1, 1);
      if (!editor) {
        state.SkipWithError("no cell editor opened");
        break;
      }
      editor->setFocus();
      settle();
      list.viewport()->installEventFilter(&counter);
      state.ResumeTiming();
    }
    // The key goes where the user's would: the open cell's editor, or the list.
    QWidget* focus = list.window()->focusWidget();
    QTest::keyClick(focus ? focus : &list, down ? forth : back);
    down = keys == kDownFromOpenCell || !down;
    settle();
  }
  list.viewport()->removeEventFilter(&counter);
  state.counters["paints/key"] = benchmark::Counter(static_cast<double>(counter.paints) /
                                                    static_cast<double>(state.iterations()));
  state.SetLabel(keys == kPageDownUp         ? "Page Down, Page Up"
                 : keys == kDownFromOpenCell ? "Down from the open cell of row 1"
                                             : "Down, Up");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListKeyOverLongCells)
    ->Arg(kDownUp)
    ->Arg(kDownFromOpenCell)
    ->Arg(kPageDownUp)
    ->Unit(benchmark::kMillisecond);

// 2,000 rows of 32,000 digits pasted from the clipboard into the largest data list, then five
// Down keys (or five Up keys, in turn) over them, each handled and painted.
void BM_DataListFiveDownsOverLongCells(benchmark::State& state) {
  forms::mainwindow& w = window(kDataTab);
  platform::ListBox& list = dataList(w, calc::kDataRowLimit);
  constexpr int kLines = 2000, kDigits = 32000;
  QByteArray clipboard = digitLines(kLines, kDigits);
  const auto recorded = platform::services().clipboardUtf8;
  offerOnClipboard(clipboard);
  if (!openCell(list, 0, 1, 1)) state.SkipWithError("no cell editor opened");
  list.paste();
  settle();
  platform::services().clipboardUtf8 = recorded;
  clipboard = QByteArray();
  platform::recorder().messages.clear();
  if (list.cell(kLines - 1, 1).size() != kDigits) state.SkipWithError("not pasted");
  list.setFocus();
  list.setCurrentIndex(list.model()->index(10, 1));
  settle();
  bool down = true;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      QTest::keyClick(&list, down ? Qt::Key_Down : Qt::Key_Up);
      settle();
    }
    down = !down;
  }
  state.SetLabel("2,000 rows of 32,000 digits");
  delete &w;
  settle();
}
BENCHMARK(BM_DataListFiveDownsOverLongCells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Preferences in a folder of the run's own; no update check leaves the machine.
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  qputenv("QUORVANE_UPDATE_HOST", "127.0.0.1:1");
  shell::App app(argc, argv);
  platform::installRecorders();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
