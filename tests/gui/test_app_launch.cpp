// The main window's open and close against a local update server: the first launch, the
// requests that the update switch and the version number call for, a launch without a server,
// the results emptied at the end, and the preferences written when the main window closes or
// the program quits, and read at the next launch.
#include "app/application.h"
#include "app/preferences.h"
#include "app/updatecheck.h"
#include "mainwindow/mainwindow.h"
#include "platform/http.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "test_app_preferences_helpers.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>
#include <vector>

using facts::kBlack;

namespace {

using prefstest::ConfigFolder;

// The result fields that the open sequence must leave empty: the request hook below lists any of
// them that already hold text, and the test then checks each one is empty once the checks end.
const char* const kEmptied[] = {
    "permutationresult", "combinationresult", "countingpermutationsresult",
    "factorialresult",   "expbasefield",      "binomialresult",
    "hyperresult",       "probrel4",          "probresult",
    "bayesresult",       "georesult",         "negresult",
    "intervalone",       "intervaltwo",       "marginresult",
};
// The result fields whose text colour must be back to black after the launch; a subset of the
// emptied ones.
const char* const kProbabilityFields[] = {"binomialresult", "hyperresult", "probrel4", "probresult",
                                          "bayesresult",    "georesult",   "negresult"};

using Clock = std::chrono::steady_clock;

// Elapsed seconds on the steady clock, which the wall clock's jumps do not move; 2.5 s after start
// gives 2.5.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Types `keys` into a tool's field, as the user does, and gives its result.
QString answerOf(forms::mainwindow* w, const char* source, const char* keys, const char* result) {
  // Focus and a full selection make the keys replace the field's old text rather than add to it.
  // The result is read straight after the keystrokes with no event wait, so each test that uses
  // this expects the answer to be there by then.
  platform::EditField& field = w->edit(source);
  field.setFocus();
  field.selectAll();
  QTest::keyClicks(&field, QString::fromLatin1(keys));
  return w->edit(result).text();
}

// The request paths the server records, compared in order against server.paths() to tell a version
// request from a description request.
const QString kVersion = QStringLiteral("/download/qv1mac.text");
const QString kDescription = QStringLiteral("/download/qvdescription.text");

// Ends every window of the last run without its close event, as a new process would start.
void endRun() {
  // Pointers are gathered before any delete, so a window deleted along with another reads as null
  // and is not deleted twice. Only platform::Window top-levels are ended; other top-level widgets
  // are left.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<platform::Window*>(w)) windows << w;
  for (const QPointer<QWidget>& w : windows) delete w.data();  // a window may take others along
  prefstest::flushDeletes();
}

// The first top-level widget with that object name, hidden or not, so a window that exists but is
// not shown still counts; null when there is none.
QWidget* liveWindow(const char* className) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(className)) return w;
  return nullptr;
}

class Launch : public ::testing::Test {
 protected:
  // Ends whatever an earlier test left open, then restores the real network get, which a test may
  // replace. The one-second stall limit keeps the silent-server cases short.
  void SetUp() override {
    endRun();
    platform::installRecorders();
    platform::services().httpGet = platform::networkGet;
    platform::httpLimits() = {};
    platform::httpLimits().stallSeconds = 1;
    platform::recorder().clear();
    // The proxy variables are cleared so that they cannot affect how requests reach the local
    // server.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    // Points the program at the local server, with a version of "1.0" and a description that the
    // cases change as they need.
    qputenv("QUORVANE_UPDATE_HOST", server.host().toUtf8());
    server.version("1.0");
    server.description("Details");
  }
  // The recorders and limits are restored after the windows end, so the next suite starts from the
  // defaults whatever this test set.
  void TearDown() override {
    endRun();
    platform::installRecorders();
    platform::httpLimits() = {};
  }

  // A new run's main window, its launch checks ended.
  forms::mainwindow* launch() {
    // Unlike start(), waits for every launch check before handing back the window; a check that
    // never ends fails the test but still returns the window.
    forms::mainwindow* w = start();
    EXPECT_TRUE(testserver::waitForChecks()) << "the launch checks never ended";
    return w;
  }

  // A new run's main window, right after it has been opened.
  forms::mainwindow* start() {
    // Forgets the paths and the recorder's messages, so both count only this run's requests and
    // messages.
    endRun();
    server.forget();
    platform::recorder().clear();
    return mainwindow();
  }

  // Holds the preferences file that each launch reads and each close or quit writes.
  ConfigFolder folder;
  testserver::Server server;
};

TEST_F(Launch, FirstLaunchMakesAnEmptyFileAndRunsBothChecks) {
  forms::mainwindow* w = launch();
  EXPECT_EQ(folder.read(), QByteArray()) << "an empty preferences file";
  QWidget* prefs = liveWindow("preferenceswindow");
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(prefs->isVisible());
  EXPECT_TRUE(preferenceswindow()->checkBox("soundbox").value());
  EXPECT_TRUE(preferenceswindow()->checkBox("updatecheck").value());
  EXPECT_TRUE(w->checkBox("soundbox2").value()) << "the file's missing switches are on";
  EXPECT_EQ(server.paths(), (QStringList{kVersion, kVersion})) << "notice, then launch check";
  EXPECT_EQ(w->donothing, 1);
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
  EXPECT_EQ(liveWindow("updatewindow"), nullptr);
}

TEST_F(Launch, TheSwitchAndTheVersionDecideTheRequests) {
  // The file has two bytes. Going by the cases, the first is the sound switch and the second the
  // update switch. For example, "\1\0" with version "1.0" gives the notice request alone and sound
  // on.
  struct Case {
    const char* what;
    QByteArray file;
    QByteArray version;
    QStringList requests;
    bool updateWindow;
    bool sound;
  };
  const QString v = kVersion, d = kDescription;
  const std::vector<Case> cases = {
      {"switch off: the notice alone", QByteArray("\1\0", 2), "1.0", {v}, false, true},
      {"switch on, no update", QByteArray("\0\1", 2), "1.0", {v, v}, false, false},
      {"switch on, an update", QByteArray("\1\1", 2), "1.5", {v, v, d}, true, true},
      {"switch off, an update: nothing", QByteArray("\1\0", 2), "1.5", {v}, false, true},
      {"notice and check both find it", QByteArray("\1\1", 2), "100001", {v, d, v, d}, true, true},
      {"the notice runs whatever the switch", QByteArray("\0\0", 2), "100001", {v, d}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write(c.file);
    server.version(c.version);
    // Each launch ends the previous case's run, so every case starts as a new process would.
    forms::mainwindow* w = launch();
    EXPECT_EQ(server.paths(), c.requests) << server.paths().join(' ').toStdString();
    QWidget* update = liveWindow("updatewindow");
    EXPECT_EQ(update != nullptr && update->isVisible(), c.updateWindow);
    if (c.updateWindow) {
      EXPECT_EQ(updatewindow()->description().toPlainText(), "Details");
    }
    EXPECT_EQ(w->checkBox("soundbox2").value(), c.sound);
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    EXPECT_EQ(folder.read(), c.file) << "a launch only reads";
  }
}

TEST_F(Launch, WithoutAServerTheLaunchEndsQuietly) {
  struct Case {
    const char* what;
    QString host;
    testserver::Answer version;
  };
  // Each case gives no usable answer in a different way: no listener, a request never answered
  // within the one-second stall, or a 404.
  const std::vector<Case> cases = {
      {"refused", QStringLiteral("127.0.0.1:%1").arg(testserver::refusingPort()), {}},
      {"silent", server.host(), {200, "2.0", testserver::Mode::Silent}},
      {"error page", server.host(), {404, "2.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overrides SetUp's host, so the refused case goes to a port that accepts no connection.
    qputenv("QUORVANE_UPDATE_HOST", c.host.toUtf8());
    server.answer(kVersion.toStdString(), c.version);
    forms::mainwindow* w = launch();
    EXPECT_EQ(w->donothing, 1);
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    EXPECT_EQ(liveWindow("updatewindow"), nullptr);
    EXPECT_EQ(w->edit("marginresult").text(), "");
  }
}

TEST_F(Launch, TheChecksRunOnceTheToolsAreArmedAndTheResultsEmptied) {
  // A snapshot of the window's state, taken inside the request hook at the moment each request
  // goes out.
  struct AtRequest {
    int donothing;
    bool mainShown;
    bool mainPainted;
    bool preferencesHidden;
    QStringList written;  // results that building the tabs wrote
  };
  // Notes the main window's first paint, whenever it comes.
  struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("mainwindow"))
        painted = true;
      return false;
    }
  } paintWatch;
  qApp->installEventFilter(&paintWatch);
  std::vector<AtRequest> seen;
  // Records a snapshot at each request and then forwards to the real get, so the server still
  // answers and the checks end as usual.
  platform::services().httpGet = [&seen, &paintWatch](const platform::HttpRequest& request,
                                                      QObject* context, platform::HttpDone done) {
    QWidget* prefs = liveWindow("preferenceswindow");
    QStringList written;
    for (const char* name : kEmptied)
      if (!mainwindow()->edit(name).text().isEmpty()) written << name;
    seen.push_back({mainwindow()->donothing, mainwindow()->isVisible(), paintWatch.painted,
                    prefs && !prefs->isVisible(), written});
    platform::networkGet(request, context, std::move(done));
  };
  server.version("100001");
  forms::mainwindow* w = start();
  EXPECT_TRUE(seen.empty()) << "no request before the window is shown";
  EXPECT_EQ(w->donothing, 1);
  ASSERT_TRUE(testserver::waitForChecks());
  // Four, because version "100001" makes both the notice and the launch check fetch the version
  // and the description.
  ASSERT_EQ(seen.size(), 4u);
  for (const AtRequest& s : seen) {
    // The request's number, starting at 1, taken from its place in seen.
    SCOPED_TRACE(testing::Message() << "request " << &s - seen.data() + 1);
    EXPECT_EQ(s.donothing, 1);
    EXPECT_TRUE(s.mainShown);
    EXPECT_TRUE(s.mainPainted) << "the network waits for the window's first picture";
    EXPECT_TRUE(s.preferencesHidden);
    EXPECT_TRUE(s.written.isEmpty()) << s.written.join(' ').toStdString();
  }
  for (const char* name : kEmptied) {
    SCOPED_TRACE(name);
    EXPECT_EQ(w->edit(name).text(), "");
  }
  for (const char* name : kProbabilityFields) {
    SCOPED_TRACE(name);
    EXPECT_EQ(w->edit(name).textColour(), kBlack);
  }
  // The pick lists' critical values stay.
  EXPECT_EQ(w->edit("intervalz").text(), "1.96");
  EXPECT_EQ(w->edit("margincustom").text(), "1.96");
  EXPECT_EQ(w->edit("hzvalue").text(), "1.28");
}

TEST_F(Launch, TheDefaultViewIsTheMainWindowShowingTheApplicationsMenuBar) {
  // The bar is set before the run ends, so that the default view finds it when it opens the main
  // window.
  shell::app()->setMenuBar(MenuBar1());
  endRun();
  server.forget();
  shell::MakeDefaultView();
  ASSERT_TRUE(testserver::waitForChecks());
  QWidget* w = liveWindow("mainwindow");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(static_cast<forms::mainwindow*>(w)->donothing, 1) << "its open sequence has run";
  EXPECT_EQ(server.paths(), (QStringList{kVersion, kVersion}));
  ASSERT_EQ(shell::app()->menuBar(), MenuBar1());
  EXPECT_EQ(shell::app()->menuBar()->window(), w)
      << "the application's bar shows in the main window";
  EXPECT_FALSE(shell::app()->menuBar()->isNativeMenuBar()) << "on every desktop";
}

TEST_F(Launch, ClosingTheMainWindowWritesThePreferencesForTheNextLaunch) {
  folder.write(QByteArray("\1\1", 2));
  forms::mainwindow* w = launch();
  // A real click on the preferences' switch; the main window's soundbox2 is expected to follow it
  // at once.
  QTest::mouseClick(&preferenceswindow()->checkBox("soundbox"), Qt::LeftButton);
  EXPECT_FALSE(w->checkBox("soundbox2").value());
  QPointer<QWidget> prefs = preferenceswindow();
  prefstest::closeWithBox(w);
  // Sound off and update on, the first and second bytes.
  EXPECT_EQ(folder.read(), QByteArray("\0\1", 2));
  EXPECT_TRUE(prefs.isNull()) << "every window closes with the main window";

  // The next run reads what this one wrote.
  server.forget();
  // mainwindow() rather than start(): nothing is ended here, since the close already ended the
  // run, and the new window must read the file just written.
  forms::mainwindow* next = mainwindow();
  ASSERT_TRUE(testserver::waitForChecks());
  EXPECT_FALSE(next->checkBox("soundbox2").value());
  EXPECT_FALSE(preferenceswindow()->checkBox("soundbox").value());
  EXPECT_TRUE(preferenceswindow()->checkBox("updatecheck").value());
  EXPECT_EQ(server.paths(), (QStringList{kVersion, kVersion}));
}

// A server that accepts and never answers, as a captive portal or a dead proxy does. Neither the
// window nor the tools wait for it: each takes well under the 30 s the server holds the request
// (a third of it, which leaves a busy machine room for the work itself; how fast the window
// comes is the start-up benchmark's).
TEST_F(Launch, ASilentServerDelaysNeitherTheWindowNorTheTools) {
  folder.write(QByteArray("\1\1", 2));
  server.answer(kVersion.toStdString(), {200, "2.0", testserver::Mode::Silent});
  // The stall limit outlasts the test, so the notice request stays open the whole time the tools
  // are being timed.
  platform::httpLimits().stallSeconds = 30;
  const auto begun = Clock::now();
  forms::mainwindow* w = start();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(answerOf(w, "factorialsource", "5", "factorialresult"), "120");
  EXPECT_LT(secondsSince(begun), 10.0);

  // Waits until the notice request has reached the server, then times a second answer while that
  // request is still open.
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.paths().size() == 1; }, 5000));
  EXPECT_TRUE(shell::updateChecksUnderWay());
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 1000));
  const auto typed = Clock::now();
  EXPECT_EQ(answerOf(w, "factorialsource", "6", "factorialresult"), "720");
  EXPECT_LT(secondsSince(typed), 10.0) << "the tools answer while the notice waits";
  EXPECT_TRUE(shell::updateChecksUnderWay());
  EXPECT_EQ(liveWindow("updatewindow"), nullptr);
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

TEST_F(Launch, CheckForUpdatesReturnsAtOnceAndTellsOfTheTimeOutWhenItEnds) {
  // The update switch is off, so the launch makes the notice request alone and the menu command is
  // the only check left to time.
  folder.write(QByteArray("\1\0", 2));
  forms::mainwindow* w = launch();
  server.answer(kVersion.toStdString(), {200, "2.0", testserver::Mode::Silent});
  server.forget();
  // Two seconds of stall; the 1.9 s bound below leaves room for timer slack.
  platform::httpLimits().stallSeconds = 2;

  const auto chosen = Clock::now();
  shell::app()->InternetCheckforUpdates_Action();
  EXPECT_TRUE(shell::updateChecksUnderWay()) << "the menu command returns before the check ends";
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.paths().size() == 1; }, 5000));
  // A second choice while the first check is under way; the final path list shows it made no
  // request of its own.
  shell::app()->InternetCheckforUpdates_Action();
  EXPECT_EQ(answerOf(w, "factorialsource", "4", "factorialresult"), "24");
  EXPECT_TRUE(platform::recorder().messages.isEmpty()) << "no answer yet";

  ASSERT_TRUE(testserver::waitForChecks());
  EXPECT_GE(secondsSince(chosen), 1.9) << "the time-out ends the check";
  EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});
  EXPECT_EQ(server.paths(), QStringList{kVersion}) << "the second choice started no second check";
}

TEST_F(Launch, QuittingDuringARequestEndsItAndStillWritesThePreferences) {
  folder.write(QByteArray("\1\1", 2));
  server.answer(kVersion.toStdString(), {200, "2.0", testserver::Mode::Silent});
  // With 30 s of stall, only the quit can end the request within the 10 s bound below.
  platform::httpLimits().stallSeconds = 30;
  start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return server.paths().size() == 1; }, 5000));
  // Switched off after the notice request went out, so the written file shows that the quit saved
  // the current state.
  preferenceswindow()->checkBox("updatecheck").setValue(false);

  const auto quitting = Clock::now();
  platform::chooseMenuItem(QStringLiteral("FileQuit"));
  prefstest::flushDeletes();
  EXPECT_LT(secondsSince(quitting), 10.0) << "the quit waits for none of the server's 30 s";
  EXPECT_FALSE(shell::updateChecksUnderWay());
  EXPECT_EQ(folder.read(), QByteArray("\1\0", 2));
  // givenUp counts the requests whose connection the server saw closed before it answered.
  EXPECT_TRUE(QTest::qWaitFor([this] { return server.givenUp() == 1; }, 3000))
      << "the request's connection is closed at once";
  EXPECT_EQ(server.paths(), QStringList{kVersion}) << "no launch check after the quit";
}

TEST_F(Launch, QuitWritesThePreferences) {
  folder.write(QByteArray("\1\1", 2));
  launch();
  // A change made after the launch, so the quit's write can be told apart from the file it started
  // with.
  preferenceswindow()->checkBox("updatecheck").setValue(false);
  platform::chooseMenuItem(QStringLiteral("FileQuit"));
  prefstest::flushDeletes();
  EXPECT_EQ(folder.read(), QByteArray("\1\0", 2));
  EXPECT_EQ(liveWindow("mainwindow"), nullptr);
  EXPECT_EQ(liveWindow("preferenceswindow"), nullptr);
}

}  // namespace
