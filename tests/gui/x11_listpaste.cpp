// The lists and the X clipboard, with real keys: xdotool presses them through the X server and
// xclip stands for another program that copies or takes a text. Copy of a selected cell, Undo
// of a paste, and a paste of one line of sixteen million digits. Runs under its own Xvfb (see
// CMakeLists.txt), on the xcb platform, with the program's own clipboard service.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "mainwindow/mainwindow.h"
#include "platform/buttons.h"
#include "platform/listbox.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "platform/window.h"
#include "process_status.h"
#include "thread_time.h"
#include "window_helpers.h"
#include "x11_keys.h"

namespace {

using x11test::keys;

// Another program's copy: xclip holds `text` as the clipboard until it is stopped.
class OtherProgramsCopy {
 public:
  explicit OtherProgramsCopy(const QByteArray& text) {
    // In the foreground, so that it is this process that ends it.
    xclip_.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                           QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip_.waitForStarted(5000)) return;
    xclip_.write(text);
    xclip_.closeWriteChannel();
    // It says so once it holds the clipboard: after reading the whole text, which takes tens of
    // seconds for 64 MB on a busy machine.
    ready_ = QTest::qWaitFor(
                 [this] {
                   return xclip_.readAllStandardError().contains("Waiting") ||
                          xclip_.state() != QProcess::Running;
                 },
                 90000) &&
             xclip_.state() == QProcess::Running;
  }
  ~OtherProgramsCopy() {
    xclip_.kill();
    xclip_.waitForFinished(5000);
  }
  bool ready() const { return ready_; }

 private:
  QProcess xclip_;
  bool ready_ = false;
};

// What another program finds on the clipboard. The event loop runs meanwhile: the program
// answers xclip's request from it.
QString clipboardSeenElsewhere() {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
  if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000)) {
    xclip.kill();
    xclip.waitForFinished(5000);
    return QStringLiteral("(xclip did not finish)");
  }
  return QString::fromUtf8(xclip.readAllStandardOutput());
}

// How long another program takes to read the whole clipboard (its bytes thrown away), in ms.
qint64 msToReadTheClipboardElsewhere() {
  QProcess xclip;
  xclip.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer reading;
  reading.start();
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
  if (!xclip.waitForFinished(60000) || xclip.exitCode() != 0) return -1;
  return reading.elapsed();
}

// The longest time the event loop did not run, on the wall clock, for the one timing judged
// against another program's: a timer due every millisecond notes the longest gap between its
// calls.
class StandstillMeter {
 public:
  StandstillMeter() {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    clock_.start();
    timer_.start();
  }
  qint64 longestMs() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0, longest_ = 0;
};

// Runs the event loop until `done` holds or `timeoutMs` have passed; whether it holds. Unlike
// QTest::qWaitFor, which sleeps 10 ms between its turns of the loop, the loop never sleeps
// while there is work: what is timed in between is the program's own time.
template <class F>
bool runUntil(F done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  check.setTimerType(Qt::PreciseTimer);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(1);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// From a key's arrival to the end of the paint that follows it: the work the key cost the
// window's thread, in milliseconds of its processor time.
class KeyToPaint : public QObject {
 public:
  explicit KeyToPaint(QWidget* painted) : painted_(painted) { qApp->installEventFilter(this); }
  ~KeyToPaint() override { qApp->removeEventFilter(this); }
  // -1 until the key has been handled and painted.
  double ms() const { return paintedAt_ < 0 ? -1.0 : paintedAt_ - pressedAt_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && pressedAt_ < 0) pressedAt_ = guitest::threadCpuMs();
    if (e->type() == QEvent::Paint && watched == painted_ && pressedAt_ >= 0 && !waiting_) {
      // Noted once the paint is over and the window is on screen: the next turn of the loop.
      waiting_ = true;
      QTimer::singleShot(0, this, [this] { paintedAt_ = guitest::threadCpuMs(); });
    }
    return false;
  }

 private:
  QWidget* painted_;
  double pressedAt_ = -1, paintedAt_ = -1;
  bool waiting_ = false;
};

class ListClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server";
    // The program's own clipboard, the X server's, in place of the recorder.
    const platform::Services system = platform::productionServices();
    platform::services().clipboardText = system.clipboardText;
    platform::services().clipboardUtf8 = system.clipboardUtf8;
    platform::services().setClipboardText = system.setClipboardText;
    platform::recorder().clear();
    // The window shows the application's menu bar, as in a run of the program.
    if (!shell::app()->menuBar()) shell::app()->setMenuBar(MenuBar1());
    w = mainwindow();
    guitest::bringToFront(w);
    x11test::focusWindow(*w);
    w->tabPanel("TabPanel1").setValue(6);
    w->button("PushButton4").push();
    list().setFocus();
    QTest::qWait(50);
    guitest::saveShot(*w, "x11-empty-list-focused.png");
    w->edit("rowint").setText("10");
    w->button("PushButton5").push();
    list().setFocus();
    list().setCurrentIndex(list().model()->index(0, 1));
    QTest::qWait(50);
  }
  platform::ListBox& list() { return w->list("datalist"); }
  QStringList column(int c) {
    QStringList out;
    for (int r = 0; r < list().rowCount(); ++r) out << list().cell(r, c);
    return out;
  }
  forms::mainwindow* w = nullptr;
};

TEST_F(ListClipboard, CopyTakesTheSelectedCellOut) {
  keys({"1", "2", "period", "5", "Return", "7", "Return", "Up", "Up"});
  ASSERT_EQ(list().cell(0, 1), "12.5");
  ASSERT_EQ(list().selectedRow(), 0);
  ASSERT_FALSE(list().editing());
  keys({"ctrl+c"});
  EXPECT_EQ(clipboardSeenElsewhere(), "12.5") << "Ctrl+C";
  // The Edit menu's Copy, by its keys, on the next row.
  keys({"Down", "alt+e", "c"});
  EXPECT_EQ(clipboardSeenElsewhere(), "7") << "Edit > Copy";
  EXPECT_FALSE(list().editing());

  // The program's own copy pastes back: the list does not wait on the X server for what the
  // program itself holds, which would bring nothing once the clipboard's 5 s are up. The bound
  // is that wait, not a speed: the keys come through xdotool, slower on a busy machine.
  keys({"Down"});
  QElapsedTimer pasting;
  pasting.start();
  keys({"ctrl+v", "Return"});
  EXPECT_EQ(list().cell(2, 1), "7");
  EXPECT_LT(pasting.elapsed(), 4000) << "ms to paste the program's own copy";
}

TEST_F(ListClipboard, UndoTakesBackAPasteFromAnotherProgram) {
  keys({"3", "Return", "4", "Return", "7", "Return", "Up", "Up", "Up"});
  ASSERT_EQ(column(1).mid(0, 4), (QStringList{"3", "4", "7", ""}));
  ASSERT_EQ(w->edit("xisumfield").textUtf8(), "14.000");
  ASSERT_EQ(w->edit("xi2sumfield").textUtf8(), "74.000");
  QByteArray lines;
  for (int i = 1; i <= 10; ++i) lines += QByteArray::number(i) + '\n';
  OtherProgramsCopy copy(lines);
  ASSERT_TRUE(copy.ready());

  for (const char* undo : {"ctrl+z", "Edit > Undo"}) {
    SCOPED_TRACE(undo);
    list().setCurrentIndex(list().model()->index(0, 1));
    keys({"ctrl+v"});
    ASSERT_EQ(list().cell(9, 1), "10");
    ASSERT_EQ(w->edit("xisumfield").textUtf8(), "55.000");
    if (QString(undo) == "ctrl+z")
      keys({"ctrl+z"});
    else
      keys({"alt+e", "u"});
    EXPECT_EQ(column(1), (QStringList{"3", "4", "7", "", "", "", "", "", "", ""}));
    EXPECT_EQ(column(2), (QStringList{"9.000", "16.000", "49.000", "", "", "", "", "", "", ""}));
    EXPECT_EQ(w->edit("xisumfield").textUtf8(), "14.000");
    EXPECT_EQ(w->edit("xi2sumfield").textUtf8(), "74.000");
  }
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

// A first line of sixteen million digits keeps what a cell holds: the list repaints and answers
// keys at once afterwards, and memory stays bounded.
TEST_F(ListClipboard, ASixteenMillionCharacterLineKeepsTheWindowQuick) {
  const int most = platform::ListBox::kCellCharacters;
  OtherProgramsCopy copy(QByteArray(16'000'000, '7') + "\n4\n");
  ASSERT_TRUE(copy.ready());
  list().setCurrentIndex(list().model()->index(0, 1));
  QElapsedTimer pasting;
  pasting.start();
  keys({"ctrl+v"});
  ASSERT_TRUE(QTest::qWaitFor([this] { return list().cell(1, 1) == "4"; }, 30000));
  const qint64 pasteMs = pasting.elapsed();
  EXPECT_EQ(list().cell(0, 1), QString(most, QChar('7')));
  EXPECT_EQ(platform::recorder().messages,
            QStringList{"1 pasted value was longer than the 32,767 characters a cell holds: its "
                        "first 32,767 characters were pasted."});

  // Every repaint of the list, the long cell in view, by the thread's processor time.
  const double paintingFrom = guitest::threadCpuMs();
  for (int i = 0; i < 5; ++i) list().viewport()->repaint();
  const double repaintMs = (guitest::threadCpuMs() - paintingFrom) / 5;
  EXPECT_LT(repaintMs, 250.0) << "ms for one repaint";

  // A key through the X server, handled and painted.
  KeyToPaint timing(list().viewport());
  QProcess down;
  down.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
  ASSERT_TRUE(
      runUntil([&] { return list().currentIndex().row() == 2 && timing.ms() >= 0; }, 10000));
  const double answerMs = timing.ms();
  EXPECT_LT(answerMs, 250.0) << "ms from the key to its paint";
  down.waitForFinished(5000);

  const qint64 peak = guitest::statusKiB("VmHWM:") * 1024;
  std::cout << "16,000,000-character paste: " << pasteMs << " ms with the X transfer, repaint "
            << repaintMs << " ms, key " << answerMs
            << " ms of processor time, peak resident memory " << peak / (1 << 20) << " MiB\n";
  ASSERT_GT(peak, 0);
  // The text comes over the X connection and is converted once (about 64 MB between bytes and
  // characters); a cell never keeps more than its 32,767 characters.
  EXPECT_LT(peak, qint64{400} << 20) << "bytes at the peak";
}

// A column of 10,000 lines from another program into the largest data list, and its Undo, by
// keys through the X server: neither holds the window still long enough to be felt as a pause,
// a tenth of a second of the thread's work (its processor time between turns of its event loop,
// so that other processes do not count; a busy machine still slows that work, its caches and
// cores shared: 10 ms at the median on a quiet one, up to 38 ms with every core busy several
// times over). Built without optimisation (Debug), the work is slower: about 40 ms on a quiet
// machine, so there the bound is twice as long. How fast the paste is, the benchmarks say
// (BM_DataListPaste/10000, BM_DataListPasteUndo/10000).
#ifdef __OPTIMIZE__
constexpr double kMostMsStill = 100;
#else
constexpr double kMostMsStill = 200;
#endif
TEST_F(ListClipboard, TenThousandLinesAndTheirUndoLandWithoutAPause) {
  w->edit("rowint").setText("10000");
  w->button("PushButton5").push();
  ASSERT_EQ(list().rowCount(), 10000);
  QByteArray lines;
  for (int i = 0; i < 10000; ++i) lines += QByteArray::number(i % 1000 * 1.25 - 300.0) + '\n';
  OtherProgramsCopy copy(lines);
  ASSERT_TRUE(copy.ready());
  list().setFocus();
  list().setCurrentIndex(list().model()->index(0, 1));
  QTest::qWait(50);
  // Three rounds of both keys, each key judged by its median round.
  std::vector<double> pasteMs, undoMs;
  for (int round = 0; round < 3; ++round) {
    for (const char* key : {"ctrl+v", "ctrl+z"}) {
      SCOPED_TRACE(key);
      const bool pasting = QString(key) == "ctrl+v";
      guitest::WorkStretchMeter meter;
      QProcess press;
      press.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
      ASSERT_TRUE(runUntil(
          [&] { return list().cell(9999, 1) == (pasting ? QStringLiteral("948.75") : QString()); },
          10000));
      QTest::qWait(100);
      (pasting ? pasteMs : undoMs).push_back(meter.longestMs());
      press.waitForFinished(5000);
      EXPECT_EQ(w->edit("xisumfield").textUtf8(), pasting ? "3243750.000" : "0.000");
    }
  }
  for (auto* times : {&pasteMs, &undoMs}) {
    std::sort(times->begin(), times->end());
    const double median = (*times)[times->size() / 2];
    const char* key = times == &pasteMs ? "ctrl+v" : "ctrl+z";
    std::cout << "10,000 lines, " << key << ": the window stood still " << median
              << " ms of processor time (median; " << times->front() << "–" << times->back()
              << ")\n";
    EXPECT_LE(median, kMostMsStill) << "ms the window stood still at " << key;
  }
}

// How much longer than xclip's read of a 64 MB block the window may stand still while it pastes
// the block. About three times the read: 2.2 to 3.3 times on an idle machine; on a machine with
// every core busy several times over, 3.5 to 4.9 (the paste waits its turn for each part of the
// transfer more often than the read does). Built without optimisation (Debug), the program's own
// work on every byte is slower against xclip's: 5.3 to 6.8 times the read on an idle machine, 2.8
// to 4.9 on a loaded one. So the bound tells a paste that does far more than read the block, not
// its speed (the benchmark BM_DataListPasteBlock says that); a copy of the text too many is told by
// memory, which no other work on the machine changes: 223 to 226 MiB at the peak, 286 MiB when
// the paste held the text once more.
#ifdef __OPTIMIZE__
constexpr double kMostTimesTheRead = 10.0;
#else
constexpr double kMostTimesTheRead = 16.0;
#endif
constexpr qint64 kMostPeakBytes = qint64{256} << 20;

// A block of 64 MB from another program (2,000 lines of 32,000 digits) into the largest data
// list, the cell of row 1 open: the window stands still not much longer than reading the
// clipboard takes, the text is held about once, and a key afterwards is handled and painted
// within a frame.
TEST_F(ListClipboard, ASixtyFourMegabyteBlockPastesAboutAsFastAsItIsRead) {
  constexpr int kLines = 2000, kDigits = 32000;
  w->edit("rowint").setText("10000");
  w->button("PushButton5").push();
  ASSERT_EQ(list().rowCount(), 10000);
  QByteArray block;
  block.reserve(qsizetype{kLines} * (kDigits + 1));
  for (int i = 0; i < kLines; ++i) block.append(kDigits, char('1' + i % 9)).append('\n');
  OtherProgramsCopy copy(block);
  block = QByteArray();
  ASSERT_TRUE(copy.ready());
  // The read is timed right before and right after the paste, and the two averaged: whatever
  // else the machine is doing then slows both alike. The first read, untimed, brings xclip's
  // pages in.
  ASSERT_GT(msToReadTheClipboardElsewhere(), 0) << "xclip could not read the clipboard";
  const qint64 readBeforeMs = msToReadTheClipboardElsewhere();
  ASSERT_GT(readBeforeMs, 0) << "xclip could not read the clipboard";

  list().editCell(0, 1);
  ASSERT_TRUE(list().editing());
  QTest::qWait(50);
  qint64 standstillMs = 0;
  {
    StandstillMeter meter;
    QProcess paste;
    paste.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    ASSERT_TRUE(runUntil([this] { return list().cell(kLines - 1, 1).size() == kDigits; }, 60000));
    QTest::qWait(100);
    standstillMs = meter.longestMs();
    paste.waitForFinished(5000);
  }
  const qint64 readAfterMs = msToReadTheClipboardElsewhere();
  ASSERT_GT(readAfterMs, 0) << "xclip could not read the clipboard";
  const qint64 readMs = (readBeforeMs + readAfterMs + 1) / 2;
  EXPECT_EQ(list().cell(0, 1), QString(kDigits, QChar('1')));
  EXPECT_EQ(list().cell(kLines - 1, 1), QString(kDigits, QChar('1' + (kLines - 1) % 9)));
  EXPECT_EQ(list().cell(kLines, 1), "");
  EXPECT_EQ(w->edit("datapoints").textUtf8(), "10000");
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
  const qint64 peak = guitest::statusKiB("VmHWM:") * 1024;

  // Keys through the X server, Up and Down in turn: the list moves a row each time, with
  // 32,000-digit cells in view. The median of several, so that one key slowed by other work on
  // the machine does not decide.
  std::vector<double> keyTimes;
  for (int i = 0; i < 7; ++i) {
    const bool up = i % 2 == 0;
    KeyToPaint timing(list().viewport());
    const int row = list().currentIndex().row();
    QProcess key;
    key.start(QStringLiteral("xdotool"),
              {QStringLiteral("key"), up ? QStringLiteral("Up") : QStringLiteral("Down")});
    ASSERT_TRUE(runUntil(
        [&] { return list().currentIndex().row() == row + (up ? -1 : 1) && timing.ms() >= 0; },
        10000));
    keyTimes.push_back(timing.ms());
    key.waitForFinished(5000);
    QTest::qWait(20);
  }
  std::sort(keyTimes.begin(), keyTimes.end());
  const double keyMs = keyTimes[keyTimes.size() / 2];

  std::cout << "64 MB block: xclip reads it in " << readMs << " ms (" << readBeforeMs << " before, "
            << readAfterMs << " after); the window stood still " << standstillMs
            << " ms; peak resident memory " << peak / (1 << 20) << " MiB; a key afterwards "
            << keyMs << " ms of processor time (median; " << keyTimes.front() << "–"
            << keyTimes.back() << ")\n";
  EXPECT_LE(standstillMs, kMostTimesTheRead * readMs)
      << "ms the window stood still, against " << readMs << " ms to read the clipboard";
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak, kMostPeakBytes) << "bytes at the peak";
  EXPECT_LT(keyMs, 1000.0 / 60.0) << "ms from the key to its paint";
}

}  // namespace
