// The update check against a real HTTP server on 127.0.0.1: the request as the update server
// sees it, the thresholds of the menu command and the two launch checks, failed, slow, silent,
// endless and non-200 replies, the body caps, and the update window.
#include "app/application.h"
#include "app/updatecheck.h"
#include "platform/http.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "window_helpers.h"

#include <chrono>
#include <functional>
#include <vector>

namespace {

using guitest::bringToFront;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

QWidget* liveUpdateWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("updatewindow")) return w;
  return nullptr;
}

void closeUpdateWindow() {
  if (QWidget* w = liveUpdateWindow()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool updateWindowShown() {
  QWidget* w = liveUpdateWindow();
  return w && w->isVisible();
}

QString shownDescription() { return updatewindow()->description().toPlainText(); }

// The menu command, then its answer.
void checkFromMenu() {
  shell::app()->InternetCheckforUpdates_Action();
  ASSERT_TRUE(testserver::waitForChecks()) << "the check never ended";
}

void launchCheck() {
  platform::HttpClient client;
  shell::launchUpdateCheck(client);
  ASSERT_TRUE(testserver::waitForChecks()) << "the launch check never ended";
}

void launchNotice() {
  shell::launchnoticemethod();
  ASSERT_TRUE(testserver::waitForChecks()) << "the launch notice never ended";
}

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installRecorders();
    platform::services().httpGet = platform::networkGet;
    platform::httpLimits() = {};
    platform::recorder().clear();
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("no_proxy");
    useHost(server.host());
    closeUpdateWindow();
  }
  void TearDown() override {
    closeUpdateWindow();
    platform::installRecorders();
    platform::httpLimits() = {};
  }

  static void useHost(const QString& host) { qputenv("QUORVANE_UPDATE_HOST", host.toUtf8()); }

  void fresh() {
    closeUpdateWindow();
    server.forget();
    platform::recorder().clear();
  }

  testserver::Server server;
};

// ---------------------------------------------------------------------------------------------
// The request

TEST_F(UpdateCheck, AsksForTheVersionThenTheDescriptionPlainly) {
  server.version("1.2\n");
  server.description("What is new");
  checkFromMenu();

  const auto heads = server.heads();
  ASSERT_EQ(heads.size(), 2u);
  const QList<QByteArray> lines = heads[0].split('\n');
  EXPECT_EQ(lines[0].trimmed(), "GET /download/qv1mac.text HTTP/1.1");
  QList<QByteArray> headers;
  for (int i = 1; i < lines.size(); ++i) headers << lines[i].trimmed();
  EXPECT_TRUE(headers.contains("Host: " + server.host().toLatin1()));
  EXPECT_TRUE(headers.contains("Accept: */*"));
  EXPECT_TRUE(headers.contains("Accept-Language: en"));
  // No compression: the caps count the bytes that arrive. No cookies either.
  EXPECT_TRUE(headers.contains("Accept-Encoding: identity")) << heads[0].toStdString();
  for (const QByteArray& h : headers) {
    EXPECT_FALSE(h.toLower().contains("gzip")) << h.toStdString();
    EXPECT_FALSE(h.toLower().startsWith("cookie")) << h.toStdString();
  }
  EXPECT_EQ(heads[1].split('\n')[0].trimmed(), "GET /download/qvdescription.text HTTP/1.1");

  EXPECT_TRUE(updateWindowShown());
  EXPECT_EQ(shownDescription(), "What is new");
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

TEST_F(UpdateCheck, TheServerIsQuorvanesUnlessTheEnvironmentNamesOne) {
  qunsetenv("QUORVANE_UPDATE_HOST");
  EXPECT_EQ(shell::versionFileUrl(), "http://www.quorvane.example/download/qv1mac.text");
  EXPECT_EQ(shell::descriptionFileUrl(), "http://www.quorvane.example/download/qvdescription.text");
  useHost("127.0.0.1:8123");
  EXPECT_EQ(shell::versionFileUrl(), "http://127.0.0.1:8123/download/qv1mac.text");
}

TEST_F(UpdateCheck, GoesThroughTheProxyOfTheEnvironmentUnlessTheHostIsExempt) {
  // The proxy is the local server; Quorvane's own host is only named, never reached.
  qunsetenv("QUORVANE_UPDATE_HOST");
  qputenv("http_proxy", ("http://" + server.host()).toUtf8());
  qunsetenv("no_proxy");
  qunsetenv("NO_PROXY");
  server.answer("http://www.quorvane.example/download/qv1mac.text", {200, "1.0"});
  checkFromMenu();
  EXPECT_EQ(server.paths(), QStringList{"http://www.quorvane.example/download/qv1mac.text"});
  EXPECT_EQ(platform::recorder().messages, QStringList{"No updates available."});

  // Exempt: straight to the server, past a proxy that refuses everything.
  fresh();
  useHost(server.host());
  server.version("1.0");
  qputenv("http_proxy", QStringLiteral("127.0.0.1:%1").arg(testserver::refusingPort()).toUtf8());
  qputenv("no_proxy", "localhost,127.0.0.1");
  checkFromMenu();
  EXPECT_EQ(server.paths(), QStringList{"/download/qv1mac.text"});
  EXPECT_EQ(platform::recorder().messages, QStringList{"No updates available."});
  qunsetenv("http_proxy");
  qunsetenv("no_proxy");
}

// ---------------------------------------------------------------------------------------------
// Thresholds: 1.0 for the menu command and the launch check, 100000 for the launch notice,
// always strictly above.

TEST_F(UpdateCheck, EachCheckComparesTheVersionWithItsOwnThreshold) {
  struct Case {
    QByteArray body;
    bool aboveOne;
    bool aboveNotice;
  };
  const std::vector<Case> cases = {
      {"1", false, false},         {"1.0", false, false},     {"1.2", true, false},
      {"1.2\r\n", true, false},    {"2.5 beta", true, false}, {"100000", true, false},
      {"100000.01", true, true},   {"1e6", true, true},       {"", false, false},
      {"version 2", false, false}, {"-5", false, false},      {"0.99999", false, false},
  };
  server.description("Details");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    server.version(c.body);

    fresh();
    checkFromMenu();
    EXPECT_EQ(updateWindowShown(), c.aboveOne) << "menu command";
    EXPECT_EQ(platform::recorder().messages,
              c.aboveOne ? QStringList() : QStringList{"No updates available."});
    EXPECT_EQ(server.paths().size(), c.aboveOne ? 2 : 1);

    fresh();
    launchCheck();
    EXPECT_EQ(updateWindowShown(), c.aboveOne) << "launch check";
    EXPECT_TRUE(platform::recorder().messages.isEmpty());

    fresh();
    launchNotice();
    EXPECT_EQ(updateWindowShown(), c.aboveNotice) << "launch notice";
    EXPECT_EQ(server.paths().size(), c.aboveNotice ? 2 : 1);
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
  }
}

// ---------------------------------------------------------------------------------------------
// Failures: only a complete 200 reply counts.

TEST_F(UpdateCheck, AFailedRequestIsNoUpdateAndTheMenuCommandSaysSo) {
  platform::httpLimits().stallSeconds = 1;
  const QString refused = QStringLiteral("127.0.0.1:%1").arg(testserver::refusingPort());
  struct Case {
    const char* what;
    QString host;
    testserver::Answer version;
  };
  const std::vector<Case> cases = {
      {"error page", server.host(), {404, "2.0"}},
      {"server error", server.host(), {500, "2.0"}},
      {"redirect", server.host(), {302, "2.0"}},
      {"refused", refused, {}},
      {"silent server", server.host(), {200, "2.0", testserver::Mode::Silent}},
  };
  server.description("Details");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useHost(c.host);
    server.answer("/download/qv1mac.text", c.version);

    fresh();
    const auto start = Clock::now();
    checkFromMenu();
    EXPECT_LT(secondsSince(start), 10.0);
    EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});
    EXPECT_FALSE(updateWindowShown());

    fresh();
    launchCheck();
    launchNotice();
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    EXPECT_FALSE(updateWindowShown());
  }
}

TEST_F(UpdateCheck, ASlowButSteadyServerIsWaitedFor) {
  platform::httpLimits().stallSeconds = 1;
  server.answer("/download/qv1mac.text", {200, "2.0\n", testserver::Mode::Trickle, 300});
  server.answer("/download/qvdescription.text", {200, "slow", testserver::Mode::Trickle, 300});
  checkFromMenu();
  EXPECT_TRUE(updateWindowShown());
  EXPECT_EQ(shownDescription(), "slow");
}

TEST_F(UpdateCheck, ATrickleBeyondTheTotalLimitFails) {
  platform::httpLimits().totalSeconds = 2;
  server.answer("/download/qv1mac.text",
                {200, QByteArray(200, '2'), testserver::Mode::Trickle, 100});
  const auto start = Clock::now();
  checkFromMenu();
  const double took = secondsSince(start);
  EXPECT_GE(took, 1.5);
  EXPECT_LT(took, 10.0);
  EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});
}

TEST_F(UpdateCheck, TheTimeWithoutProgressIsTheCallersUnlessShortened) {
  // 30 seconds of silence are what the checks ask for; here 1 second stands in for them.
  server.answer("/download/qv1mac.text", {200, "2.0", testserver::Mode::Silent});
  platform::httpLimits().stallSeconds = 1;
  const auto start = Clock::now();
  const platform::HttpReply reply = testserver::getNow({shell::versionFileUrl(), 30});
  EXPECT_GE(secondsSince(start), 0.9);
  EXPECT_LT(secondsSince(start), 10.0);
  EXPECT_EQ(reply.status, 0);

  platform::httpLimits().stallSeconds = 0;
  const auto again = Clock::now();
  const platform::HttpReply direct = testserver::getNow({shell::versionFileUrl(), 1});
  EXPECT_GE(secondsSince(again), 0.9);
  EXPECT_LT(secondsSince(again), 10.0);
  EXPECT_EQ(direct.status, 0);
}

TEST_F(UpdateCheck, AConnectionThatIsNeverAcceptedEndsAtTheConnectTimeOut) {
  // The 30 seconds without progress stay; the connect time-out alone ends the attempt.
  testserver::FullQueue queue;
  useHost(queue.host());
  platform::httpLimits().connectSeconds = 1;
  const auto start = Clock::now();
  checkFromMenu();
  const double took = secondsSince(start);
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 10.0);
  EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});
}

// ---------------------------------------------------------------------------------------------
// Bodies: capped, UTF-8, plain text

TEST_F(UpdateCheck, EndlessBodiesAreCutAtTheirCaps) {
  // Without the caps these replies would run into the total limit and fail.
  platform::httpLimits().totalSeconds = 10;
  server.answer("/download/qv1mac.text", {200, "9", testserver::Mode::Endless});
  server.answer("/download/qvdescription.text", {200, "a line\n", testserver::Mode::Endless});
  checkFromMenu();
  ASSERT_TRUE(updateWindowShown()) << "4096 nines are a version above any threshold";
  EXPECT_EQ(shownDescription().size(), shell::kDescriptionFileCap);
  EXPECT_TRUE(platform::recorder().messages.isEmpty());

  const platform::HttpReply reply =
      testserver::getNow({shell::versionFileUrl(), 30, shell::kVersionFileCap});
  EXPECT_EQ(reply.status, 200) << "a body cut at the cap is a complete reply";
  EXPECT_EQ(reply.body.size(), shell::kVersionFileCap);
  // Reading stops at the cap: the client takes little more than the sockets' buffers hold (a
  // few megabytes; tens on a busy machine), not the gigabytes the server would send meanwhile.
  EXPECT_LT(server.endlessTaken(), 128 * 1024 * 1024);
}

TEST_F(UpdateCheck, TheDescriptionIsShownAsPlainUtf8Text) {
  server.version("3");
  const QString text = QStringLiteral("Gr\u00f6\u00dfere Tabellen <b>fett</b> &amp;\n\u2022 zwei");
  server.description(text.toUtf8());
  checkFromMenu();
  EXPECT_EQ(shownDescription(), text);
}

TEST_F(UpdateCheck, AFailedDescriptionEmptiesTheField) {
  server.version("3");
  server.description("old text");
  checkFromMenu();
  ASSERT_EQ(shownDescription(), "old text");
  server.answer("/download/qvdescription.text", {500, "Internal error"});
  checkFromMenu();
  EXPECT_TRUE(updateWindowShown());
  EXPECT_EQ(shownDescription(), "");
  EXPECT_TRUE(platform::recorder().messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The update window

TEST_F(UpdateCheck, TheWindowComesBackWithItsOldTextUntilTheNewOneArrives) {
  // What stands on screen while the description is being fetched.
  struct Seen {
    bool visible;
    QString text;
    forms::updatewindow* window;
  };
  std::vector<Seen> seen;
  platform::services().httpGet = [&seen](const platform::HttpRequest& request, QObject* context,
                                         platform::HttpDone done) {
    if (request.url.endsWith("qvdescription.text")) {
      QWidget* w = liveUpdateWindow();
      seen.push_back({w && w->isVisible(), w ? updatewindow()->description().toPlainText() : "",
                      w ? updatewindow() : nullptr});
    }
    platform::networkGet(request, context, std::move(done));
  };
  server.version("2");
  server.description("first");
  checkFromMenu();
  QPointer<forms::updatewindow> first = updatewindow();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].visible);
  EXPECT_EQ(seen[0].text, "") << "a new window shows empty";

  first->button("PushButton1").push();  // "Close Window"
  ASSERT_FALSE(first->isVisible());
  server.description("second");
  checkFromMenu();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1].visible);
  EXPECT_EQ(seen[1].text, "first") << "the hidden window comes back as it was";
  EXPECT_EQ(seen[1].window, first.data());
  EXPECT_EQ(shownDescription(), "second");

  closeUpdateWindow();
  EXPECT_TRUE(first.isNull()) << "the close box ends the window";
  checkFromMenu();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].text, "") << "a fresh, empty window after the close box";
  EXPECT_EQ(shownDescription(), "second");
}

TEST_F(UpdateCheck, DownloadHandsOverTheInstallerAndCloseWindowDoesNothing) {
  forms::updatewindow* w = updatewindow();
  bringToFront(w);
  w->button("PushButton2").push();
  EXPECT_EQ(platform::recorder().urls,
            QStringList{"http://www.quorvane.example/download/quorvane.tar.gz"});
  EXPECT_TRUE(w->isVisible());

  shell::chooseMenuItem(QStringLiteral("FileCloseWindow"));
  EXPECT_TRUE(w->isVisible()) << "Ctrl+W leaves the update window open";
  EXPECT_TRUE(shell::hasMenuHandler(QStringLiteral("FileCloseWindow"), w));

  // Return presses the default button, "Download".
  platform::recorder().clear();
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(platform::recorder().urls.size(), 1);
}

TEST_F(UpdateCheck, TheWindowsDesignStaysPutWhenResized) {
  forms::updatewindow* w = updatewindow();
  EXPECT_EQ(w->windowTitle(), "");
  EXPECT_EQ(w->content()->size(), QSize(588, 353));
  struct Place {
    const char* name;
    QRect geometry;
  };
  const std::vector<Place> places = {
      {"StaticText1", {25, 14, 528, 29}},
      {"PushButton1", {20, 315, 125, 20}},
      {"EditFieldversiondes", {20, 55, 548, 244}},
      {"PushButton2", {463, 315, 105, 22}},
  };
  auto geometryOf = [w](const char* name) {
    QWidget* c = w->content()->findChild<QWidget*>(QString::fromLatin1(name));
    return c ? QRect(c->mapTo(w->content(), QPoint(0, 0)), c->size()) : QRect();
  };
  for (const Place& p : places) EXPECT_EQ(geometryOf(p.name), p.geometry) << p.name;
  EXPECT_EQ(w->label("StaticText1").text(), "The following update is available");
  EXPECT_EQ(w->button("PushButton1").caption(), "Close Window");
  EXPECT_EQ(w->button("PushButton2").caption(), "Download");
  EXPECT_TRUE(w->description().isReadOnly());

  w->resize(900, 700);
  for (const Place& p : places) EXPECT_EQ(geometryOf(p.name), p.geometry) << p.name;

  // Resizable within 64 x 64 and 32000 x 32000.
  EXPECT_EQ(w->minimumSize(), QSize(64, 64));
  EXPECT_EQ(w->maximumSize(), QSize(32000, 32000));
  w->resize(20, 20);
  EXPECT_EQ(w->size(), QSize(64, 64));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
