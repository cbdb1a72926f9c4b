// The end of a run: Quit, and an exception escaping a handler. Each case ends an event loop and
// releases the run's objects, so each runs in a fresh process.
#include "app/application.h"
#include "app/menubar.h"
#include "app/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

[[noreturn]] void finish(bool ok, const char* why) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", why);
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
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

void quitChild() {
    CountingWindow shown, hidden;
    QMenuBar* bar = MenuBar1();
    bar->setParent(&shown);
    shown.show();
    hidden.show();
    hidden.hide();
    failIfHung();
    QTimer::singleShot(0, [] { shell::menuItem("FileQuit")->trigger(); });
    const int code = shell::runEventLoop([] {});
    bar = nullptr;
    finish(code == 0 && shown.closes == 1 && hidden.closes == 1 && !shell::unhandledErrorSeen(),
           "quit");
}

TEST(AppRunDeathTest, QuitClosesEveryWindowHiddenOnesTooAndEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitChild(), ::testing::ExitedWithCode(0), "");
}

// An error leaves a handler: the loop ends as after a quit, nothing after it is handled, and
// the menu bar is released.
void errorChild(bool throughTheApplication) {
    QPointer<QMenuBar> bar = MenuBar1();
    bool laterEventHandled = false;
    failIfHung();
    if (throughTheApplication) {
        QTimer::singleShot(0, [] { throw std::runtime_error("missing object"); });
    } else {
        QTimer::singleShot(0, [] {
            shell::guardedDelivery([]() -> bool { throw std::runtime_error("missing object"); });
        });
    }
    QTimer::singleShot(300, [&] { laterEventHandled = true; });
    const int code = shell::runEventLoop([] {});
    finish(code == 0 && shell::unhandledErrorSeen() && bar.isNull() && !laterEventHandled &&
               click() == nullptr,
           "error in a handler");
}

TEST(AppRunDeathTest, ErrorLeavingAHandlerEndsTheRunQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(errorChild(false), ::testing::ExitedWithCode(0), "^$|XDG_RUNTIME_DIR");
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
            failIfHung();
            const int code = shell::runEventLoop([] { throw std::runtime_error("missing object"); });
            finish(code == 0 && shell::unhandledErrorSeen() && bar.isNull(), "error at start");
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
