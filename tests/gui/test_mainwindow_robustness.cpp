// No input hangs, crashes or stalls the main window: every edit field takes every odd text (from
// code and keystroke by keystroke) under every setting of its tool's popups, check boxes and radio
// buttons; the lists' Create and clear buttons take odd counts; list cells take odd texts, also at
// 10,000 rows; the hypothesis check writes its verdict after odd inputs. Each write must return
// within a time bound and throw nothing. The slowest writes are printed at the end of the run.
// Pastes of a mebibyte into a field are quick, keep memory bounded and are undone in one step.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "calculators/hypothesis.h"
#include "main_window_fixture.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "thread_time.h"

namespace {

using platform::Kind;

// The bounds tell a hang or a runaway loop from a slow moment of a busy test machine; the
// benchmarks and the figures printed at the end show the real speed (a few milliseconds).
constexpr double kBoundMs = 500;          // one write or keystroke
constexpr double kBigListBoundMs = 2000;  // one write or keystroke with 10,000 data rows
constexpr double kCreateBoundMs = 5000;   // one press of Create, whatever the count
// A text of 100,000 characters is a paste, not a keystroke: laying out the line alone costs Qt
// tens of milliseconds.
constexpr double kLongTextBoundMs = 2000;
double boundFor(const QString& text, double boundMs) {
  return text.size() > 1000 ? std::max(boundMs, kLongTextBoundMs) : boundMs;
}

// The odd texts: overflow, underflow, 2^53 and one past it, texts the lenient reading stops
// early on, nothing at all, and a text of 100,000 characters.
const std::vector<QString>& oddTexts() {
  static const std::vector<QString> texts = {"1e400",
                                             "-1e400",
                                             "-1e300",
                                             "1e300",
                                             "9007199254740992",
                                             "9007199254740993",
                                             "1000000000",
                                             "-1000000000",
                                             "nan",
                                             "inf",
                                             "-inf",
                                             "",
                                             "-",
                                             ".",
                                             "-.",
                                             "e5",
                                             "1e-400",
                                             "-1e-400",
                                             "2abc",
                                             "0",
                                             "-0",
                                             "-5",
                                             "0.5",
                                             "-0.5",
                                             "1",
                                             "170",
                                             "171",
                                             "2147483648",
                                             "-2147483649",
                                             "4.9e-324",
                                             "1.7976931348623157e308",
                                             QString(100000, QChar('9')),
                                             QString(100000, QChar('x')),
                                             QStringLiteral("1.") + QString(99998, QChar('1'))};
  return texts;
}

// A few of them typed keystroke by keystroke.
const std::vector<QString> kTyped = {"1e400", "-1e300", "2abc", "1e-400", "-.", "171"};

QString shortForm(const QString& t) {
  return t.size() > 24 ? QString("<%1 x '%2'...>").arg(t.size()).arg(t.left(2)) : "\"" + t + "\"";
}

// The slowest writes of the run, for the report.
struct Timing {
  double ms;
  std::string what;
};
std::vector<Timing>& timings() {
  static std::vector<Timing> t;
  return t;
}

// A write that waits without working (a nested event loop, a blocked call) still fails when it
// takes this many times its bound on the clock.
constexpr double kWaitFactor = 10;

// Runs one write; fails the test when it throws, works longer than the bound (the thread's
// processor time: work on this thread counts, not the time other processes of a busy machine
// take from it) or waits longer than kWaitFactor times the bound.
void timed(const std::string& what, double boundMs, const std::function<void()>& write) {
  QElapsedTimer clock;
  clock.start();
  const double cpuStart = guitest::threadCpuMs();
  try {
    write();
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " threw: " << e.what();
  } catch (...) {
    ADD_FAILURE() << what << " threw";
  }
  const double ms = guitest::threadCpuMs() - cpuStart;
  const double wallMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  EXPECT_LE(ms, boundMs) << what << " worked " << ms << " ms";
  EXPECT_LE(wallMs, kWaitFactor * boundMs) << what << " took " << wallMs << " ms";
  timings().push_back({ms, what});
}

class Robustness : public mwtest::SharedMainWindowTest {
 protected:
  static void SetUpTestSuite() { openOnTab(0); }
  static void TearDownTestSuite() {
    auto& t = timings();
    std::sort(t.begin(), t.end(), [](const Timing& a, const Timing& b) { return a.ms > b.ms; });
    std::cout << "Slowest writes (processor time) of " << t.size() << ":\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(12, t.size()); ++i)
      std::cout << "  " << t[i].ms << " ms  " << t[i].what << "\n";
    std::vector<double> big;
    for (const Timing& x : t)
      if (x.what.find("10000 rows") != std::string::npos) big.push_back(x.ms);
    if (!big.empty())
      std::cout << "Median of " << big.size()
                << " writes with 10000 data rows: " << big[big.size() / 2] << " ms\n";
  }
  void SetUp() override { platform::recorder().clear(); }

  // The tab page holding a control, -1 for the controls off the tab panel.
  static int pageOf(platform::Control& c) {
    auto& panel = w().tabPanel("TabPanel1");
    for (int p = 0; p < panel.count(); ++p)
      if (panel.page(p)->isAncestorOf(c.widget())) return p;
    return -1;
  }

  // The single-line edit fields the user can write into; the others are reported as skipped.
  static std::vector<platform::EditField*> fields(int page = -2) {
    std::vector<platform::EditField*> out;
    for (platform::Control* c : w().controls()) {
      if (c->kind() != Kind::EditField) continue;
      auto* f = dynamic_cast<platform::EditField*>(c);
      if (!f) {
        if (page == -2) std::cout << "skipped " << c->name() << ": a multi-line text\n";
        continue;
      }
      if (!f->isEnabled()) {
        if (page == -2) std::cout << "skipped " << c->name() << ": disabled\n";
        continue;
      }
      if (page == -2 || pageOf(*c) == page) out.push_back(f);
    }
    return out;
  }

  // Every odd text into every field (of one page, or all), each field given back its text after.
  // `after` runs with each write, within its time; `verify` after it, told what was written.
  static void writeEveryOddText(const std::vector<platform::EditField*>& into,
                                const std::string& setting, double boundMs = kBoundMs,
                                const std::function<void()>& after = {},
                                const std::function<void(const std::string&)>& verify = {}) {
    for (platform::EditField* f : into) {
      const QString before = f->text();
      for (const QString& t : oddTexts()) {
        const std::string what = f->name() + " <- " + shortForm(t).toStdString() + setting;
        timed(what, boundFor(t, boundMs), [&] {
          f->setText(t);
          if (after) after();
        });
        if (verify) verify(what);
      }
      f->setText(before);
    }
  }

  static void typeKeystrokes(platform::EditField& f, const QString& keys, double boundMs) {
    const QString before = f.text();
    f.setFocus();
    f.selectAll();
    for (QChar ch : keys)
      timed(f.name() + " typed '" + QString(ch).toStdString() + "' of " + keys.toStdString(),
            boundMs, [&] { QTest::keyClicks(&f, QString(ch)); });
    timed(f.name() + " Backspace after " + keys.toStdString(), boundMs,
          [&] { QTest::keyClick(&f, Qt::Key_Backspace); });
    f.setText(before);
  }

  // The settings of one tab's switches: every row of each popup, both states of each check
  // box, each radio button pushed. Each entry sets one and names it.
  struct Setting {
    std::string name;
    std::function<void()> apply;
    std::function<void()> undo;
  };
  static std::vector<Setting> settingsOf(int page) {
    std::vector<Setting> out;
    for (platform::Control* c : w().controls()) {
      if (pageOf(*c) != page || !c->widget()->isEnabled()) continue;
      if (auto* p = dynamic_cast<platform::PopupMenu*>(c)) {
        for (int row = 0; row < p->rowCount(); ++row) {
          out.push_back({" [" + c->name() + " = " + p->rowText(row).toStdString() + "]",
                         [p, row] { p->setListIndex(row); },
                         [p, old = p->listIndex()] { p->setListIndex(old); }});
        }
      } else if (auto* b = dynamic_cast<platform::CheckBox*>(c)) {
        out.push_back({" [" + c->name() + " toggled]", [b] { b->setValue(!b->value()); },
                       [b] { b->setValue(!b->value()); }});
      } else if (auto* r = dynamic_cast<platform::RadioButton*>(c)) {
        out.push_back({" [" + c->name() + " pushed]", [r] { r->push(); }, [] {}});
      }
    }
    return out;
  }
};

TEST_F(Robustness, EveryFieldTakesEveryOddTextFromCodeAndFromTheKeyboard) {
  const auto all = fields();
  ASSERT_FALSE(all.empty());
  for (int page = 0; page < w().tabPanel("TabPanel1").count(); ++page) {
    w().tabPanel("TabPanel1").setValue(page);
    writeEveryOddText(fields(page), "");
    for (platform::EditField* f : fields(page))
      for (const QString& keys : kTyped) typeKeystrokes(*f, keys, kBoundMs);
  }
  // The fields off the tab panel hold shared state that handlers write.
  writeEveryOddText(fields(-1), " [off the tab panel]");
}

TEST_F(Robustness, EveryFieldTakesEveryOddTextUnderEveryPopupRowAndSwitch) {
  for (int page = 0; page < w().tabPanel("TabPanel1").count(); ++page) {
    w().tabPanel("TabPanel1").setValue(page);
    for (const Setting& s : settingsOf(page)) {
      timed("setting" + s.name, kBoundMs, s.apply);
      writeEveryOddText(fields(page), s.name);
      timed("undoing" + s.name, kBoundMs, s.undo);
    }
  }
}

// Each press writes the verdict anew: with a sample (n above 0) one that ends in the decision,
// the one the test's inputs give; without one, none.
TEST_F(Robustness, HypothesisCheckDecidesAfterEveryOddInput) {
  constexpr int kHypothesisPage = 7;
  w().tabPanel("TabPanel1").setValue(kHypothesisPage);
  auto& type = w().popup("hypopop");
  auto& direction = w().popup("hypotestpop");
  auto& level = w().popup("PopupMenu4");
  auto& check = w().button("PushButton27");
  auto& verdict = w().label("hcalctext");
  // An ordinary test around every odd text, so that each field's own text decides.
  const std::pair<const char*, const char*> ordinary[] = {
      {"hnought", "100"}, {"hypoyavg", "105"}, {"hen", "36"}, {"hsigma", "15"}};
  std::vector<std::pair<platform::EditField*, QString>> before;
  for (const auto& [name, text] : ordinary) {
    before.emplace_back(&w().edit(name), w().edit(name).text());
    w().edit(name).setText(text);
  }
  const auto decides = [&](const std::string& what) {
    const std::string shown = verdict.textUtf8();
    const auto text = [](const char* name) { return w().edit(name).textUtf8(); };
    const calc::HypothesisDecision expected = calc::hypothesisDecision(
        type.listIndex(), direction.listIndex(),
        {text("hnought"), text("hypoyavg"), text("hen"), text("hsigma"), text("hzvalue")});
    ASSERT_TRUE(expected.verdict) << what;
    EXPECT_EQ(shown, *expected.verdict) << what;
    if (numbers::val(text("hen")) > 0) {
      const bool decided = shown.ends_with(" and thus Ho is rejected") ||
                           shown.ends_with(" and thus Ho is NOT rejected");
      EXPECT_TRUE(decided) << what << ": \"" << shown << '"';
    } else {
      EXPECT_EQ(shown, "") << what << ": no sample, no verdict";
    }
  };
  for (int t = 0; t < type.rowCount(); ++t) {
    type.setListIndex(t);
    for (int d = 0; d < direction.rowCount(); ++d) {
      direction.setListIndex(d);
      for (int l = 0; l < level.rowCount(); ++l) {
        level.setListIndex(l);
        const std::string setting = " [" + type.text().toStdString() + ", " +
                                    direction.text().toStdString() + ", " +
                                    level.text().toStdString() + "] then Check";
        writeEveryOddText(
            fields(kHypothesisPage), setting, kBoundMs,
            [&] {
              verdict.setText("not written");
              check.click();
            },
            decides);
      }
    }
  }
  for (const auto& [field, text] : before) field->setText(text);
  verdict.setText("");
  type.setListIndex(0);
}

struct ListTool {
  int page;
  const char* list;
  const char* count;
  const char* create;
  const char* clear;
  const char* largest;  // the largest count Create accepts
};
const ListTool kListTools[] = {
    {0, "permutationlist", "permutationrows", "PushButton11", "PushButton3", "100"},
    {4, "expectedlist", "rowintexpected", "PushButton6", "PushButton7", "100"},
    {6, "datalist", "rowint", "PushButton5", "PushButton4", "10000"},
};

TEST_F(Robustness, CreateAndClearTakeOddCounts) {
  const QString counts[] = {"1e9",    "1e400", "-5", "100", "10000", "10001",
                            "-1e400", "nan",   "",   "-",   "2abc",  "9007199254740992",
                            "0",      "1e-400"};
  for (const ListTool& tool : kListTools) {
    SCOPED_TRACE(tool.list);
    w().tabPanel("TabPanel1").setValue(tool.page);
    auto& list = w().list(tool.list);
    for (const QString& count : counts) {
      SCOPED_TRACE(count.toStdString());
      w().edit(tool.count).setText(count);
      timed(std::string(tool.create) + " with " + shortForm(count).toStdString(), kCreateBoundMs,
            [&] { mwtest::press(w().button(tool.create)); });
      EXPECT_LE(list.rowCount(), QString(tool.largest).toInt())
          << tool.list << " after " << count.toStdString();
      timed(std::string(tool.clear) + " after " + shortForm(count).toStdString(), kCreateBoundMs,
            [&] { mwtest::press(w().button(tool.clear)); });
      EXPECT_EQ(list.rowCount(), 0) << tool.list;
    }
  }
}

// Every odd text typed into the editable cells of a list of the given size; the data list edits
// only its Xi column, whichever cell is clicked.
TEST_F(Robustness, ListCellsTakeOddTextsAtEverySize) {
  for (const ListTool& tool : kListTools) {
    SCOPED_TRACE(tool.list);
    w().tabPanel("TabPanel1").setValue(tool.page);
    auto& list = w().list(tool.list);
    for (const char* size : {"3", tool.largest}) {
      SCOPED_TRACE(size);
      w().edit(tool.count).setText(size);
      mwtest::press(w().button(tool.create));
      ASSERT_EQ(list.rowCount(), QString(size).toInt()) << tool.list;
      const bool big = list.rowCount() > 100;
      const double bound = big ? kBigListBoundMs : kBoundMs;
      const bool xiOnly = std::string(tool.list) == "datalist";
      for (int column = 0; column < list.columnCount(); ++column) {
        if (xiOnly && column != 1) continue;
        for (int row : {0, list.rowCount() - 1}) {
          SCOPED_TRACE(row);
          for (const QString& t : oddTexts()) {
            SCOPED_TRACE(t.toStdString());
            if (big && t.size() > 1000) continue;  // typing 100,000 keys is the user's own wait
            const std::string what = std::string(tool.list) + " (" + size + " rows) cell " +
                                     std::to_string(row) + "," + std::to_string(column) + " <- " +
                                     shortForm(t).toStdString();
            mwtest::clickCell(list, row, column);
            QLineEdit* editor = mwtest::cellEditor(list, row, column);
            ASSERT_NE(editor, nullptr) << what;
            editor->selectAll();
            if (t.isEmpty()) {
              timed(what + " (Backspace)", bound,
                    [&] { QTest::keyClick(editor, Qt::Key_Backspace); });
            } else if (t.size() > 40) {
              timed(what + " (pasted)", boundFor(t, bound), [&] { editor->insert(t); });
            } else {
              for (QChar ch : t)
                timed(what + " key '" + QString(ch).toStdString() + "'", bound,
                      [&] { QTest::keyClicks(editor, QString(ch)); });
            }
            timed(what + " (Return)", boundFor(t, bound), [&] {
              QTest::keyClick(editor, Qt::Key_Return);
              QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
          }
        }
      }
      // With every Xi odd, the compare value and its switch at full size.
      if (xiOnly) {
        auto& compare = w().checkBox("comparevaluecheck");
        compare.setValue(true);
        writeEveryOddText({&w().edit("comparetothis")},
                          std::string(" [") + size + " data rows, compared]", bound);
        compare.setValue(false);
      }
      mwtest::press(w().button(tool.clear));
    }
  }
}

// ----- huge pastes --------------------------------------------------------------------------

// The memory the process holds now, in bytes.
qint64 residentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

void pasteOverAll(platform::EditField& f) {
  f.selectAll();
  QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
}

class HugePastes : public mwtest::MainWindowTest {};

// Select all and Ctrl+V, twenty times, with a mebibyte of digits on the clipboard: the count
// field keeps the first 32767 characters, each paste is quick, and memory stays where it was.
TEST_F(HugePastes, TwentyMebibytePastesIntoACountFieldAreQuickAndKeepMemoryBounded) {
  win->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win));
  platform::EditField& f = field("permutationn");
  f.setFocus();
  const QString mebibyte(1 << 20, QChar('7'));
  platform::recorder().clipboard = mebibyte;
  pasteOverAll(f);  // the first paste fills the caches that stay
  ASSERT_EQ(f.text(), mebibyte.left(32767));
  const qint64 before = residentBytes();
  ASSERT_GT(before, 0);
  // Each paste timed by the thread's processor time, so that a busy machine does not decide.
  double slowest = 0;
  for (int i = 0; i < 20; ++i) {
    const double started = guitest::threadCpuMs();
    pasteOverAll(f);
    QCoreApplication::processEvents();
    slowest = std::max(slowest, guitest::threadCpuMs() - started);
    ASSERT_EQ(f.text().size(), 32767);
  }
  const qint64 grown = residentBytes() - before;
  std::cout << "20 pastes of 1 MiB: slowest " << slowest
            << " ms of processor time, resident memory grown by " << grown / 1024 << " KiB\n";
  EXPECT_LT(slowest, 1000.0) << "ms for one paste";
  // A record per character was about 1.3 MB a paste at this length, 33 MB without a limit.
  EXPECT_LT(grown, 8 << 20) << "bytes";
  EXPECT_EQ(f.text(), mebibyte.left(32767));
}

// A paste, large or small, is one undo step; Redo brings it back; typing after a large paste is
// undone first, then the paste.
TEST_F(HugePastes, APasteIsOneUndoStep) {
  win->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win));
  platform::EditField& f = field("permutationn");
  f.setFocus();
  type("permutationk", "1");
  f.setFocus();
  for (const QString& pasted : {QString(5000, QChar('3')), QStringLiteral("345")}) {
    SCOPED_TRACE(pasted.size());
    type("permutationn", "12");
    ASSERT_EQ(text("permutationresult"), "12");
    platform::recorder().clipboard = pasted;
    pasteOverAll(f);
    EXPECT_EQ(f.text(), pasted);
    EXPECT_NE(text("permutationresult"), "12") << "the tool saw the paste";
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.text(), "12") << "one step back";
    EXPECT_EQ(text("permutationresult"), "12") << "the tool saw the undo";
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.text(), pasted) << "and forward again";
    QTest::keyClick(&f, Qt::Key_End);
    QTest::keyClicks(&f, "9");
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.text(), pasted) << "the typing first";
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.text(), "12") << "then the paste";
    EXPECT_TRUE(f.isModified()) << "the user's edits";
    // The Edit menu's Paste and Undo do the same.
    f.selectAll();
    platform::menuItem("EditPaste")->trigger();
    EXPECT_EQ(f.text(), pasted);
    platform::menuItem("EditUndo")->trigger();
    EXPECT_EQ(f.text(), "12");
  }
}

}  // namespace
