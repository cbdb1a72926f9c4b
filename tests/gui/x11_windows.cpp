// The program's windows on a desktop as a user meets them: the real program on this test's own
// Xvfb (see CMakeLists.txt) under a window manager (openbox), keys pressed and windows dragged by
// xdotool, what is in front read from the window manager's own properties. A window asked for
// again while it is open behind the main window comes to the front and takes the keys; a window
// hidden with Close Window comes back where the user left it.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// What a program prints, trimmed; empty where it fails.
QString output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& args) { return output(QStringLiteral("xdotool"), args); }

// The window shown with exactly this title; 0 where there is none.
qulonglong shownWindow(const QString& title) {
  const QStringList ids =
      xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
               QLatin1Char('^') + QRegularExpression::escape(title) + '$'})
          .split('\n', Qt::SkipEmptyParts);
  return ids.size() == 1 ? ids[0].toULongLong() : 0;
}

qulonglong activeWindow() { return xdotool({QStringLiteral("getactivewindow")}).toULongLong(); }

// The top of the window manager's stacking of its clients.
qulonglong topWindow() {
  const QString list =
      output(QStringLiteral("xprop"),
             {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  const QStringList ids = list.section('#', 1).split(',', Qt::SkipEmptyParts);
  return ids.isEmpty() ? 0 : ids.last().trimmed().toULongLong(nullptr, 16);
}

// Where the window's content lies on the screen, and its size.
QRect placeOf(qulonglong window) {
  QRect r;
  for (const QString& line : xdotool({QStringLiteral("getwindowgeometry"),
                                      QStringLiteral("--shell"), QString::number(window)})
                                 .split('\n')) {
    const int value = line.section('=', 1).toInt();
    if (line.startsWith(QLatin1String("X="))) r.moveLeft(value);
    if (line.startsWith(QLatin1String("Y="))) r.moveTop(value);
    if (line.startsWith(QLatin1String("WIDTH="))) r.setWidth(value);
    if (line.startsWith(QLatin1String("HEIGHT="))) r.setHeight(value);
  }
  return r;
}

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

void keys(const QString& chord) {
  xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), chord});
}

class Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new QTemporaryDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The window manager's settings and cache, and the program's preferences, stay in the test.
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      env.insert(QString::fromLatin1(folder), home_->path());
    env.insert(QStringLiteral("QUORVANE_UPDATE_HOST"), QStringLiteral("127.0.0.1:9"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home_->filePath(QStringLiteral("nobus")));
    wm_ = new QProcess;
    wm_->setProcessEnvironment(env);
    wm_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // The window manager has taken the screen once it names itself on the root window.
    waitFor([] {
      return output(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
          .contains(QLatin1String("window id"));
    });
    program_ = new QProcess;
    program_->setProcessEnvironment(env);
    program_->start(QStringLiteral(QUORVANE_PROGRAM), QStringList());
    waitFor([] { return shownWindow(QStringLiteral("Quorvane")) != 0; });
  }
  static void TearDownTestSuite() {
    for (QProcess* p : {program_, wm_}) {
      p->kill();
      p->waitForFinished(10000);
      delete p;
    }
    delete home_;
  }
  void SetUp() override {
    ASSERT_EQ(wm_->state(), QProcess::Running) << "openbox did not start";
    ASSERT_EQ(program_->state(), QProcess::Running) << "the program did not start";
    main_ = shownWindow(QStringLiteral("Quorvane"));
    ASSERT_NE(main_, 0u);
  }
  // The main window active, as a click on it makes it.
  void activateMain() {
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(main_)});
    ASSERT_TRUE(waitFor([this] { return activeWindow() == main_ && topWindow() == main_; }));
  }

  // The window of that title, opened by the key from the main window, once it is shown and
  // active; 0 where it is not.
  qulonglong openFromMain(const char* chord, const char* title) {
    activateMain();
    keys(QString::fromLatin1(chord));
    qulonglong w = 0;
    if (!waitFor([&] { return (w = shownWindow(title)) != 0; })) return 0;
    return waitFor([&] { return activeWindow() == w; }) ? w : 0;
  }

  static QTemporaryDir* home_;
  static QProcess* wm_;
  static QProcess* program_;
  qulonglong main_ = 0;
};

QTemporaryDir* Desktop::home_ = nullptr;
QProcess* Desktop::wm_ = nullptr;
QProcess* Desktop::program_ = nullptr;

// The window each key opens: asked for again while it is open behind the main window, it comes
// to the front, active, and the next key (Close Window) goes to it.
TEST_F(Desktop, AWindowAskedForComesToTheFrontAndTakesTheKeys) {
  const std::pair<const char*, const char*> windows[] = {
      {"ctrl+t", "Student T-Table"},
      {"ctrl+n", "Normal Distribution Table"},
      {"ctrl+k", "QuickCalc"},
  };
  for (const auto& [chord, titleText] : windows) {
    const QString title = QString::fromLatin1(titleText);
    SCOPED_TRACE(titleText);
    const qulonglong w = openFromMain(chord, titleText);
    ASSERT_NE(w, 0u) << "not opened";

    activateMain();
    keys(QString::fromLatin1(chord));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == w && topWindow() == w; }))
        << "asked for again while behind the main window: active " << activeWindow() << ", top "
        << topWindow() << ", the window " << w;
    keys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(waitFor([&] { return shownWindow(title) == 0; })) << "Close Window went elsewhere";
    EXPECT_TRUE(waitFor([&] { return shownWindow(QStringLiteral("Quorvane")) == main_; }));
  }
}

// A window dragged elsewhere, hidden with Close Window and asked for again comes
// back where the user left it, at its size.
TEST_F(Desktop, AWindowHiddenComesBackWhereItWasLeft) {
  const std::pair<const char*, const char*> windows[] = {
      {"ctrl+t", "Student T-Table"},
      {"ctrl+k", "QuickCalc"},
  };
  for (const auto& [chord, titleText] : windows) {
    const QString title = QString::fromLatin1(titleText);
    SCOPED_TRACE(titleText);
    const qulonglong w = openFromMain(chord, titleText);
    ASSERT_NE(w, 0u) << "not opened";
    const QRect before = placeOf(w);
    // Dragged with Alt held, as the window manager moves a window by any point of it.
    const QPoint grab = before.topLeft() + QPoint(before.width() / 3, before.height() / 2);
    const QPoint drop = grab + QPoint(37, 23);
    xdotool({QStringLiteral("mousemove"),
             QString::number(grab.x()),
             QString::number(grab.y()),
             QStringLiteral("keydown"),
             QStringLiteral("alt"),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousedown"),
             QStringLiteral("1"),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousemove"),
             QString::number(grab.x() + 10),
             QString::number(grab.y() + 10),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousemove"),
             QString::number(drop.x()),
             QString::number(drop.y()),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mouseup"),
             QStringLiteral("1"),
             QStringLiteral("keyup"),
             QStringLiteral("alt")});
    const QRect left = before.translated(37, 23);
    ASSERT_TRUE(waitFor([&] { return placeOf(w) == left; }))
        << "the drag did not move the window: it is at " << placeOf(w).x() << "," << placeOf(w).y()
        << ", was at " << before.x() << "," << before.y();

    keys(QStringLiteral("ctrl+w"));
    ASSERT_TRUE(waitFor([&] { return shownWindow(title) == 0; }));
    activateMain();
    keys(QString::fromLatin1(chord));
    ASSERT_TRUE(waitFor([&] { return shownWindow(title) == w; }));
    EXPECT_TRUE(waitFor([&] { return placeOf(w) == left; }))
        << "back at " << placeOf(w).x() << "," << placeOf(w).y() << " " << placeOf(w).width() << "x"
        << placeOf(w).height() << ", left at " << left.x() << "," << left.y();
    keys(QStringLiteral("ctrl+w"));
    ASSERT_TRUE(waitFor([&] { return shownWindow(title) == 0; }));
  }
}

}  // namespace
