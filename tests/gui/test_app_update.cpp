// The update check against a real HTTP server on 127.0.0.1: the request as the update server
// sees it, the thresholds of the menu command and the two launch checks, failed, slow, silent,
// endless and non-200 replies, the body and head caps, failed requests closed at once, a quit
// during a request, and the update window with a description of one very long line.
#include "app/application.h"
#include "app/updatecheck.h"
#include "platform/http.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "thread_time.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "window_helpers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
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
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
  }

  static void useHost(const QString& host) { qputenv("QUORVANE_UPDATE_HOST", host.toUtf8()); }

  // The local server as the proxy; Quorvane's own host is only named, never reached.
  void useProxy() {
    qunsetenv("QUORVANE_UPDATE_HOST");
    qputenv("http_proxy", ("http://" + server.host()).toUtf8());
  }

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
    SCOPED_TRACE(h.toStdString());
    EXPECT_FALSE(h.toLower().contains("gzip"));
    EXPECT_FALSE(h.toLower().startsWith("cookie"));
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
  useProxy();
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

// The longest stretch of work without a turn of the event loop while `during` ran and the
// windows painted what it left, in milliseconds of the thread's processor time.
double longestStallMs(const std::function<void()>& during) {
  guitest::WorkStretchMeter meter(10);
  during();
  QTest::qWait(300);
  return meter.longestMs();
}

TEST_F(UpdateCheck, ADescriptionOfOneVeryLongLineShowsWithoutAStall) {
  struct Case {
    const char* what;
    QByteArray line;
  };
  // The whole cap on one line, with blanks and without.
  const std::vector<Case> cases = {
      {"words", QByteArray("update ")
                    .repeated(shell::kDescriptionFileCap / 7 + 1)
                    .left(shell::kDescriptionFileCap)},
      {"no blank", QByteArray(shell::kDescriptionFileCap, 'x')},
  };
  server.version("2.0");
  const std::vector<std::pair<const char*, void (*)()>> checks = {{"menu check", checkFromMenu},
                                                                  {"launch check", launchCheck}};
  for (const Case& c : cases) {
    for (const auto& [name, check] : checks) {
      SCOPED_TRACE(std::string(c.what) + ", " + name);
      fresh();
      server.description(c.line);
      const double stallMs = longestStallMs(check);
      std::fprintf(stderr, "%s, %s: longest stall %.0f ms of processor time\n", c.what, name,
                   stallMs);
      EXPECT_LT(stallMs, 250.0);
      ASSERT_TRUE(updateWindowShown());
      EXPECT_EQ(updatewindow()->description().text(), QString::fromLatin1(c.line))
          << "the text is kept whole";
    }
  }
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
// Heads, and failed requests: capped, and closed at once

double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

qint64 residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

// What the program takes while it waits `ms` with nothing to do.
struct Rest {
  double cpuSeconds;
  qint64 grownKiB;
};
Rest restFor(int ms) {
  const double cpu = cpuSeconds();
  const qint64 resident = residentKiB();
  QTest::qWait(ms);
  return {cpuSeconds() - cpu, residentKiB() - resident};
}

// Header lines of about `kib` KiB in all.
QByteArray headerLines(int kib) {
  return QByteArray("X-Filler: " + QByteArray(1012, 'h') + "\r\n").repeated(kib);
}

TEST_F(UpdateCheck, AResponseHeadIsCappedAt16KiB) {
  struct Case {
    const char* what;
    QByteArray lines;
    bool update;
  };
  const std::vector<Case> cases = {
      {"15 KiB of header lines", headerLines(15), true},
      {"17 KiB", headerLines(17), false},
      {"a megabyte", headerLines(1024), false},
      // More lines than Qt keeps: it gives none of them.
      {"two hundred short lines", QByteArray("X-Line: 1\r\n").repeated(200), false},
  };
  // A description past its cap right behind its head: what Qt reads of it never counts as head.
  const QByteArray description = QByteArray("Details\n").repeated(shell::kDescriptionFileCap / 4);
  for (const bool throughProxy : {false, true}) {
    const QString prefix = throughProxy ? QStringLiteral("http://www.quorvane.example") : "";
    if (throughProxy) useProxy();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (throughProxy ? ", through a proxy" : ""));
      fresh();
      server.answer((prefix + "/download/qv1mac.text").toStdString(),
                    {200, "2.0", testserver::Mode::AtOnce, 0, c.lines});
      server.answer((prefix + "/download/qvdescription.text").toStdString(),
                    {200, description, testserver::Mode::AtOnce, 0, c.lines});
      checkFromMenu();
      EXPECT_EQ(updateWindowShown(), c.update);
      EXPECT_EQ(platform::recorder().messages,
                c.update ? QStringList() : QStringList{"Could not check for updates."});
      if (c.update) {
        EXPECT_EQ(shownDescription().size(), shell::kDescriptionFileCap);
      }
    }
  }
}

TEST_F(UpdateCheck, AFailedRequestIsClosedAtOnceAndNothingMoreIsRead) {
  platform::httpLimits().stallSeconds = 1;
  platform::httpLimits().totalSeconds = 2;
  struct Case {
    const char* what;
    testserver::Answer version;
    bool throughProxy;
  };
  const std::vector<Case> cases = {
      {"headers without end", {200, "", testserver::Mode::EndlessHead}, false},
      {"headers without end, through a proxy", {200, "", testserver::Mode::EndlessHead}, true},
      {"headers coming slowly without end", {200, "", testserver::Mode::EndlessHead, 50}, false},
      {"a trickle past the total limit",
       {200, QByteArray(400, '2'), testserver::Mode::Trickle, 50},
       false},
      {"a silent server", {200, "2.0", testserver::Mode::Silent}, false},
      {"an error page without end", {500, "error ", testserver::Mode::Endless}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.throughProxy) {
      useProxy();
      server.answer("http://www.quorvane.example/download/qv1mac.text", c.version);
    } else {
      useHost(server.host());
      qunsetenv("http_proxy");
      server.answer("/download/qv1mac.text", c.version);
    }
    const int closedBefore = server.closedEarly();

    const auto start = Clock::now();
    checkFromMenu();
    EXPECT_LT(secondsSince(start), 5.0) << "within the time limits";
    EXPECT_EQ(platform::recorder().messages, QStringList{"Could not check for updates."});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedEarly() > closedBefore; }, 1000))
        << "the connection is closed when the request fails";

    // Nothing goes on reading: no CPU time, no memory.
    const Rest rest = restFor(1000);
    EXPECT_LT(rest.cpuSeconds, 0.2);
    EXPECT_LT(rest.grownKiB, 1024);
  }
}

// In a child process: a menu check against a server that answers as `version` says, the quit
// once the request is under way (or has failed, when `failsFirst`), and the end of the run, where
// Qt Network's thread ends. The child ends with code 0 when the quit and the end waited for none
// of the request's time limits: they took under 5 s, half the shortest of them (the 10 s to
// connect), which leaves a busy machine room for the work itself.
void quitDuringRequest(const testserver::Answer& version, bool failsFirst = false,
                       const QString& host = {}) {
  ::alarm(30);
  testserver::Server server;
  server.answer("/download/qv1mac.text", version);
  qputenv("QUORVANE_UPDATE_HOST", (host.isEmpty() ? server.host() : host).toUtf8());
  platform::installRecorders();
  platform::services().httpGet = platform::networkGet;
  platform::httpLimits() = {};  // the full time limits: the quit waits for none of them

  const auto start = Clock::now();
  Clock::time_point quitAt;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The request has reached the server (or, never accepted, has had time to try), and the
    // answer has begun.
    if (!host.isEmpty() ? secondsSince(start) < 0.3 : server.heads().empty()) return;
    // A failure first has to have been reported: on a loaded machine the cap may take longer
    // than the pause to be reached.
    if (failsFirst && platform::recorder().messages.isEmpty()) return;
    poll.stop();
    QTimer::singleShot(300, [&] {
      quitAt = Clock::now();
      shell::quit();
    });
  });
  const int code = shell::runEventLoop([&poll] {
    shell::app()->InternetCheckforUpdates_Action();
    poll.start(5);
  });
  // The end of the run: the application's objects go, the network's manager and its thread
  // with them.
  for (QObject* child : QCoreApplication::instance()->children())
    if (child->inherits("QNetworkAccessManager")) delete child;
  const double took = secondsSince(quitAt);
  std::fprintf(stderr, "quit took %.3f s\n", took);
  std::fflush(stderr);
  const QStringList said = failsFirst ? QStringList{"Could not check for updates."} : QStringList();
  std::_Exit(code == 0 && took < 5.0 && platform::recorder().messages == said ? 0 : 1);
}

TEST(UpdateCheckQuit, QuittingDuringARequestWaitsForNoneOfItsTimeLimits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    testserver::Answer version;
    bool failsFirst;
  };
  const std::vector<Case> cases = {
      {"a silent server", {200, "2.0", testserver::Mode::Silent}, false},
      {"headers coming slowly", {200, "", testserver::Mode::EndlessHead, 50}, false},
      {"a body coming slowly", {200, QByteArray(400, '2'), testserver::Mode::Trickle, 50}, false},
      // Past its cap at once: the quit comes after the failure, while the server still sends.
      {"headers without end", {200, "", testserver::Mode::EndlessHead}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(quitDuringRequest(c.version, c.failsFirst), ::testing::ExitedWithCode(0), "");
  }
  SCOPED_TRACE("a connection never accepted");
  EXPECT_EXIT(
      {
        testserver::FullQueue queue;
        quitDuringRequest({}, false, queue.host());
      },
      ::testing::ExitedWithCode(0), "");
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

  platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
  EXPECT_TRUE(w->isVisible()) << "Ctrl+W leaves the update window open";
  EXPECT_TRUE(platform::hasMenuHandler(QStringLiteral("FileCloseWindow"), w));

  // Return presses the default button, "Download".
  platform::recorder().clear();
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(platform::recorder().urls.size(), 1);
}

TEST_F(UpdateCheck, TheWindowsDesignStaysPutWhenResized) {
  forms::updatewindow* w = updatewindow();
  EXPECT_EQ(w->windowTitle(), "");
  EXPECT_EQ(w->content()->size(), QSize(588, 353));
  // Every control at its design's place, however large the window becomes.
  auto expectAtTheirPlaces = [w] {
    for (const platform::Row* row : w->rowsDesign().rows()) {
      SCOPED_TRACE(row->name);
      QWidget* c = w->control(row->name).widget();
      EXPECT_EQ(QRect(c->mapTo(w->content(), QPoint(0, 0)), c->size()),
                QRect(row->left, row->top, row->width, row->height));
    }
  };
  expectAtTheirPlaces();
  EXPECT_EQ(w->label("StaticText1").text(), "The following update is available");
  EXPECT_EQ(w->button("PushButton1").caption(), "Close Window");
  EXPECT_EQ(w->button("PushButton2").caption(), "Download");
  EXPECT_TRUE(w->description().isReadOnly());

  w->resize(900, 700);
  expectAtTheirPlaces();

  // Resizable within 64 x 64 and 32000 x 32000.
  EXPECT_EQ(w->minimumSize(), QSize(64, 64));
  EXPECT_EQ(w->maximumSize(), QSize(32000, 32000));
  w->resize(20, 20);
  EXPECT_EQ(w->size(), QSize(64, 64));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
