// The lists and the X clipboard, with real keys: xdotool presses them through the X server and
// xclip stands for another program that copies or takes a text. Copy of a selected cell, Undo
// of a paste, and a paste of one line of sixteen million digits. Runs under its own Xvfb (see
// CMakeLists.txt), on the xcb platform, with the program's own clipboard service.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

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
    // It says so once it holds the clipboard.
    ready_ = QTest::qWaitFor(
                 [this] {
                   return xclip_.readAllStandardError().contains("Waiting") ||
                          xclip_.state() != QProcess::Running;
                 },
                 20000) &&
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

// Peak and current resident memory of this process, from the kernel's account of it.
qint64 statusBytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong() * 1024;
  return -1;
}

class ListClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server";
    // The program's own clipboard, the X server's, in place of the recorder.
    const platform::Services system = platform::productionServices();
    platform::services().clipboardText = system.clipboardText;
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
    EXPECT_EQ(column(2),
              (QStringList{"9.000", "16.000", "49.000", "", "", "", "", "", "", ""}));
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

  // Every repaint of the list, the long cell in view.
  QElapsedTimer painting;
  painting.start();
  for (int i = 0; i < 5; ++i) list().viewport()->repaint();
  const qint64 repaintMs = painting.elapsed() / 5;
  EXPECT_LT(repaintMs, 250) << "ms for one repaint";

  // A key through the X server, handled and painted.
  QElapsedTimer answering;
  answering.start();
  QProcess down;
  down.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
  ASSERT_TRUE(QTest::qWaitFor([this] { return list().currentIndex().row() == 2; }, 5000));
  QCoreApplication::processEvents();
  const qint64 answerMs = answering.elapsed();
  EXPECT_LT(answerMs, 250) << "ms from the key to its handling";
  down.waitForFinished(5000);

  const qint64 peak = statusBytes("VmHWM:");
  std::cout << "16,000,000-character paste: " << pasteMs << " ms with the X transfer, repaint "
            << repaintMs << " ms, key " << answerMs << " ms, peak resident memory "
            << peak / (1 << 20) << " MiB\n";
  ASSERT_GT(peak, 0);
  // The text comes over the X connection and is converted once (about 64 MB between bytes and
  // characters); a cell never keeps more than its 32,767 characters.
  EXPECT_LT(peak, qint64{400} << 20) << "bytes at the peak";
}

}  // namespace
