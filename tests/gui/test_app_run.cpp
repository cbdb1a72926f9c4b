// The end of a run: Quit, the main window's close box, and an exception escaping a handler. Each
// case ends an event loop and releases the run's objects, so each runs in a fresh process.
#include "app/application.h"
#include "platform/logging.h"
#include "platform/menubar.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "child_process.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

using childtest::finish;
using childtest::logged;
using childtest::recordTheLog;

// Exactly one line in the log, and it names the error.
bool loggedTheError(const char* what) {
  if (logged().size() != 1 || !logged()[0].contains(QLatin1String(what))) {
    std::fprintf(stderr, "log: %s\n", qPrintable(logged().join(QLatin1String(" | "))));
    return false;
  }
  return true;
}

// A run that does not end within two seconds has hung.
void failIfHung() {
  QTimer::singleShot(2000, [] { finish(false, "the event loop did not end"); });
}

class CountingWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++closes;
    QWidget::closeEvent(e);
  }
};

// A window standing for the main window: its close asks for the quit, as the main window's does.
class QuittingWindow : public CountingWindow {
 protected:
  void closeEvent(QCloseEvent* e) override {
    CountingWindow::closeEvent(e);
    shell::quit();
  }
};

enum class QuitWay { QuitItem, MainWindowCloseBox };

// Every window closes exactly once, hidden ones too, whichever way the quit comes and whichever
// window the quit closes first, and the run ends with code 0.
void quitChild(QuitWay way) {
  recordTheLog();
  CountingWindow shown, hidden;
  QuittingWindow main;
  QMenuBar* bar = MenuBar1();
  bar->setParent(&main);
  main.show();
  shown.show();
  hidden.show();
  hidden.hide();
  failIfHung();
  if (way == QuitWay::QuitItem)
    QTimer::singleShot(0, [] { platform::menuItem("FileQuit")->trigger(); });
  else
    QTimer::singleShot(0, [&main] { main.close(); });
  const int code = shell::runEventLoop([] {});
  bar = nullptr;
  if (main.closes != 1 || shown.closes != 1 || hidden.closes != 1)
    std::fprintf(stderr, "closes: main %d, shown %d, hidden %d\n", main.closes, shown.closes,
                 hidden.closes);
  finish(code == 0 && main.closes == 1 && shown.closes == 1 && hidden.closes == 1 &&
             !shell::unhandledErrorSeen() && logged().isEmpty(),
         "quit");
}

TEST(AppRunDeathTest, QuitClosesEveryWindowOnceHiddenOnesTooAndEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<QuitWay, const char*> ways[] = {
      {QuitWay::QuitItem, "the Quit item"},
      {QuitWay::MainWindowCloseBox, "the main window's close box"},
  };
  for (const auto& [way, what] : ways) {
    SCOPED_TRACE(what);
    EXPECT_EXIT(quitChild(way), ::testing::ExitedWithCode(0), "^$");
  }
}

// The program's own pictures and sound, whatever the environment names.
void useTheProgramsResources() {
  const QString folder =
      QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../app/resources")).absolutePath();
  platform::services().resourcesFolder = [folder] { return folder; };
}

// An error leaves a handler: the loop ends as after a quit with the failed run's exit code and
// a line in the log, nothing after it is handled, and the module objects are released: the menu
// bar, and the click sound that the run had loaded (looked for once per run, it is not loaded
// again).
void errorChild(bool throughTheApplication) {
  useTheProgramsResources();
  recordTheLog();
  QPointer<QMenuBar> bar = MenuBar1();
  if (platform::clickSound() == nullptr) finish(false, "the click sound did not load");
  bool laterEventHandled = false;
  failIfHung();
  if (throughTheApplication) {
    QTimer::singleShot(0, [] { throw std::runtime_error("missing object: Canvas99"); });
  } else {
    QTimer::singleShot(0, [] {
      shell::guardedDelivery(
          []() -> bool { throw std::runtime_error("missing object: Canvas99"); });
    });
  }
  QTimer::singleShot(300, [&] { laterEventHandled = true; });
  const int code = shell::runEventLoop([] {});
  finish(code == shell::kUnhandledErrorExitCode && code != 0 && shell::unhandledErrorSeen() &&
             bar.isNull() && !laterEventHandled && platform::clickSound() == nullptr &&
             loggedTheError("missing object: Canvas99"),
         "error in a handler");
}

TEST(AppRunDeathTest, ErrorLeavingAHandlerEndsTheRunQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(errorChild(false), ::testing::ExitedWithCode(0), "^$");
}

TEST(AppRunDeathTest, ErrorThroughTheApplicationObjectEndsTheRunQuietly) {
  if (!qobject_cast<shell::App*>(QCoreApplication::instance()))
    GTEST_SKIP() << "the test program's application object is not the program's own";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(errorChild(true), ::testing::ExitedWithCode(0), "");
}

TEST(AppRunDeathTest, ErrorWhileOpeningTheFirstWindowEndsWithoutALoop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QPointer<QMenuBar> bar = MenuBar1();
        recordTheLog();
        failIfHung();
        const int code = shell::runEventLoop([] { throw std::runtime_error("missing object: x"); });
        finish(code == shell::kUnhandledErrorExitCode && shell::unhandledErrorSeen() &&
                   bar.isNull() && loggedTheError("missing object: x"),
               "error at start");
      },
      ::testing::ExitedWithCode(0), "");
}

// The log is off unless the rules turn it on: a normal run writes nothing there.
TEST(AppRunLog, IsOffByDefault) {
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    GTEST_SKIP() << "QT_LOGGING_RULES is set in this environment";
  EXPECT_FALSE(platform::lcQuorvane().isWarningEnabled());
  EXPECT_FALSE(platform::lcQuorvane().isDebugEnabled());
}

}  // namespace
