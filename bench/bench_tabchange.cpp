// A tab change as the user makes it: the real program's start (its own services, the sound
// switch on as a new user has it), then clicks on each tab of the main window in turn, each
// handled and painted; prints the time of every change and the slowest, first round and later.
// Run it under a display (xvfb-run) to hear nothing and see the real paint; offscreen works too.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "app/application.h"
#include "mainwindow/mainwindow.h"
#include "platform/controls.h"
#include "platform/menubar.h"

int main(int argc, char** argv) {
  // A run of its own: new preferences, no update server to reach.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  qputenv("QUORVANE_UPDATE_HOST", "127.0.0.1:9");
  // The build's pictures, sound and modules, beside build/bench/.
  const QString build = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + "/..";
  if (qEnvironmentVariableIsEmpty("QUORVANE_RESOURCES"))
    qputenv("QUORVANE_RESOURCES", (build + "/resources").toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QUORVANE_MODULES"))
    qputenv("QUORVANE_MODULES", (build + "/modules").toLocal8Bit());
  // Without a display it runs offscreen.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  shell::App app(argc, argv);
  app.setMenuBar(MenuBar1());
  shell::ApplicationAddMenuHandlers();
  shell::MakeDefaultView();
  forms::mainwindow* w = mainwindow();
  // The idle time after the first paint, as a user takes before the first click.
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);

  QTabBar* bar = w->tabPanel("TabPanel1").tabBar();
  double slowest[2] = {0, 0};
  for (int round = 0; round < 3; ++round) {
    for (int tab : {1, 2, 3, 4, 5, 6, 7, 0}) {
      QElapsedTimer t;
      t.start();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
      // The paint of what changed, as the event loop does it after the click.
      QApplication::processEvents();
      const double ms = double(t.nsecsElapsed()) / 1e6;
      std::printf("round %d, tab %d: %.1f ms\n", round + 1, tab, ms);
      double& s = slowest[round == 0 ? 0 : 1];
      s = std::max(s, ms);
    }
  }
  std::printf("slowest tab change: first round %.1f ms, later rounds %.1f ms (sound switch %s)\n",
              slowest[0], slowest[1], w->checkBox("soundbox2").value() ? "on" : "off");
  // The click sound and the menu bar go while the application stands, as at the program's end.
  shell::releaseModuleObjects();
  return 0;
}
