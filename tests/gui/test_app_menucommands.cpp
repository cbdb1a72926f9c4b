// The application's menu commands through their items: the binding by item name, the two
// addresses that match the items' captions, the help message, the five window commands that
// bring back a hidden window as it was or build a fresh one after its close box, every command
// and button that opens a window bringing it to the front, and the update check saying that it
// could not ask.
#include "app/aboutwindow.h"
#include "app/application.h"
#include "app/preferences.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "platform/http.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "quickcalcwindow/quickcalcwindow.h"
#include "test_app_preferences_helpers.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <functional>
#include <vector>

namespace {

// The nine items the application binds by name with no window, checked one by one in the first
// test.
const char* const kCommandItems[] = {
    "InternetGotovennorysite", "InternetMailsupportvennorysite",
    "InternetCheckforUpdates", "FileAboutQuorvane",
    "HelpQuorvaneHelp",        "FileNormalTable",
    "FeaturesQuickCalc",       "FeaturesStudentTTable",
    "FilePreferences",
};

// Counts top-level widgets whose object name matches. Hidden windows count too, so a hidden window
// and a fresh one would show as 2.
int liveWindowsNamed(const char* className) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(className)) ++n;
  return n;
}

class MenuCommands : public ::testing::Test {
 protected:
  // Runs once for the suite: the recorders are set up, the main window is built, and only then are
  // the application's menu handlers added.
  static void SetUpTestSuite() {
    platform::installRecorders();
    static prefstest::ConfigFolder launchFolder;  // the launch's preferences stay in the test
    mainwindow();
    shell::ApplicationAddMenuHandlers();
  }
  void SetUp() override {
    // Recorders are installed again, because a test may have replaced the HTTP getter. They are
    // then cleared, so each test sees only what it caused.
    platform::installRecorders();
    platform::recorder().clear();
  }
  // Puts the recorders back after a test that switched to the real network getter.
  void TearDown() override { platform::installRecorders(); }

  // A fresh preferences folder for each test.
  prefstest::ConfigFolder folder;
};

TEST_F(MenuCommands, NineItemsAreBoundByNameAndCloseWindowIsNotAmongThem) {
  for (const char* item : kCommandItems) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(platform::hasMenuHandler(QString::fromLatin1(item), nullptr));
  }
  // A null window means the application level. Close Window and Quit have no binding there.
  EXPECT_FALSE(platform::hasMenuHandler(QStringLiteral("FileCloseWindow"), nullptr));
  EXPECT_FALSE(platform::hasMenuHandler(QStringLiteral("FileQuit"), nullptr));
}

TEST_F(MenuCommands, TheInternetItemsOpenTheAddressesTheirCaptionsName) {
  platform::chooseMenuItem(QStringLiteral("InternetGotovennorysite"));
  platform::chooseMenuItem(QStringLiteral("InternetMailsupportvennorysite"));
  // Asserted first, so that both recorded URLs exist for the indexing below.
  ASSERT_EQ(platform::recorder().urls,
            (QStringList{"http://www.quorvane.example/", "mailto:support@quorvane.example"}));
  const QUrl home(platform::recorder().urls[0]);
  const QUrl mail(platform::recorder().urls[1]);
  // Each caption is rebuilt from its recorded URL: the web item from the URL's host, the mail item
  // from the mailto URL's path, which is the address itself.
  EXPECT_EQ(platform::menuItem("InternetGotovennorysite")->text(), "Go to " + home.host());
  EXPECT_EQ(platform::menuItem("InternetMailsupportvennorysite")->text(), "Mail " + mail.path());
  // Neither Internet item shows a message; each only opens its URL.
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

TEST_F(MenuCommands, HelpShowsTheSameMessageEveryTimeAndNothingElse) {
  // The window count is taken beforehand, to show that Help opens no window.
  const int windows = QApplication::topLevelWidgets().size();
  platform::chooseMenuItem(QStringLiteral("HelpQuorvaneHelp"));
  platform::chooseMenuItem(QStringLiteral("HelpQuorvaneHelp"));
  const QString text =
      QStringLiteral("Consult the Quorvane PDF manual or the formula guides for assistance.");
  EXPECT_EQ(platform::recorder().messages, (QStringList{text, text}));
  EXPECT_TRUE(platform::recorder().urls.isEmpty());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(MenuCommands, WindowCommandsBringBackTheHiddenWindowOrBuildAFreshOne) {
  struct Case {
    const char* item;
    const char* className;
    std::function<platform::Window*()> accessor;
  };
  const std::vector<Case> cases = {
      {"FileAboutQuorvane", "aboutwindow", [] { return aboutwindow(); }},
      {"FileNormalTable", "normaltable", [] { return normaltable(); }},
      {"FeaturesQuickCalc", "quickcalcwindow", [] { return quickcalcwindow(); }},
      {"FeaturesStudentTTable", "ttable", [] { return ttable(); }},
      {"FilePreferences", "preferenceswindow", [] { return preferenceswindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const QString item = QString::fromLatin1(c.item);
    platform::chooseMenuItem(item);
    // QPointer becomes null when the window is deleted, which the close-box step relies on.
    QPointer<platform::Window> first = c.accessor();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(liveWindowsNamed(c.className), 1);

    // Once hidden, the next choice must return this same object and show it again.
    first->hide();
    platform::chooseMenuItem(item);
    EXPECT_EQ(c.accessor(), first.data()) << "the hidden window comes back";
    EXPECT_TRUE(first->isVisible());
    // A third choice, with the window already visible, must not build a second one.
    platform::chooseMenuItem(item);
    EXPECT_EQ(liveWindowsNamed(c.className), 1) << "never a second window";

    // Closing with the box deletes the window, so the pointer must now be null.
    prefstest::closeWithBox(first);
    ASSERT_TRUE(first.isNull());
    // After the deletion, the command must build and show a new window.
    platform::chooseMenuItem(item);
    EXPECT_EQ(liveWindowsNamed(c.className), 1) << "a fresh window after the close box";
    EXPECT_TRUE(c.accessor()->isVisible());
  }
}

// A window that is open but behind the main window comes to the front, active, when its command
// or button opens it again: the keys go to it.
TEST_F(MenuCommands, EveryCommandThatOpensAWindowBringsItToTheFront) {
  // Adapters that produce the opening action: choosing a menu item by name, or pushing a
  // main-window button by name.
  auto item = [](const char* name) {
    return [name] { platform::chooseMenuItem(QString::fromLatin1(name)); };
  };
  auto button = [](const char* name) { return [name] { mainwindow()->button(name).push(); }; };
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<platform::Window*()> accessor;
  };
  const std::vector<Case> cases = {
      {"About", item("FileAboutQuorvane"), [] { return aboutwindow(); }},
      {"Normal Table", item("FileNormalTable"), [] { return normaltable(); }},
      {"QuickCalc", item("FeaturesQuickCalc"), [] { return quickcalcwindow(); }},
      {"Student T-Table", item("FeaturesStudentTTable"), [] { return ttable(); }},
      {"Preferences", item("FilePreferences"), [] { return preferenceswindow(); }},
      {"intervals' Normal Distribution Table", button("PushButton8"), [] { return normaltable(); }},
      {"intervals' Student T-Table", button("PushButton9"), [] { return ttable(); }},
      {"hypothesis' Normal Table", button("PushButton13"), [] { return normaltable(); }},
      {"hypothesis' Student T-Table", button("PushButton28"), [] { return ttable(); }},
      {"Expected Values' ?", button("PushButton19"), [] { return expectedexplanation(); }},
      {"Data Analysis' ?", button("PushButton29"), [] { return datawindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    platform::Window* w = c.accessor();
    ASSERT_TRUE(w->isVisible());
    // The main window is activated, and the test waits for it, so that w starts behind it.
    mainwindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == mainwindow(); }));
    // Opening an already visible window again must make it the active window.
    c.open();
    EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
        << "the active window is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : "none")
               .toStdString();
    // Hidden so that the next case starts with the main window's state alone.
    w->hide();
  }
}

TEST_F(MenuCommands, CheckForUpdatesSaysWhenItCouldNotAsk) {
  // The real network getter replaces the recorder's; the next SetUp or TearDown reinstalls the
  // recorders.
  platform::services().httpGet = platform::networkGet;
  // The update host is pointed at a port that refuses connections, so the check cannot ask and
  // must say so.
  qputenv("QUORVANE_UPDATE_HOST",
          QStringLiteral("127.0.0.1:%1").arg(testserver::refusingPort()).toUtf8());
  platform::chooseMenuItem(QStringLiteral("InternetCheckforUpdates"));
  // The check runs asynchronously, so the message is read only once it has ended.
  ASSERT_TRUE(testserver::waitForChecks());
  EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});

  testserver::Server server;
  // A local server that reports version "1.0"; the check must reach it and answer that there are
  // no updates.
  server.version("1.0");
  qputenv("QUORVANE_UPDATE_HOST", server.host().toUtf8());
  // Cleared so that only the second check's message is compared.
  platform::recorder().clear();
  platform::chooseMenuItem(QStringLiteral("InternetCheckforUpdates"));
  ASSERT_TRUE(testserver::waitForChecks());
  EXPECT_EQ(platform::recorder().messages, QStringList{"No updates available."});
}

}  // namespace
