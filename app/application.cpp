#include "app/application.h"

#include "app/tables.h"
#include "app/updatecheck.h"
#include "mainwindow/mainwindow.h"
#include "platform/keypadkeys.h"
#include "platform/logging.h"
#include "platform/menubar.h"
#include "platform/resourcefiles.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace shell {

namespace {

bool errorSeen = false;

// What the exception being handled says, for the log.
std::string currentErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

// The unhandled-error routine, called inside a catch block: the user is shown nothing; a line
// goes to the log and the run ends as after a quit, with a code that tells it failed. The
// module objects are released when the event loop has returned.
void unhandledError() {
  qCWarning(platform::lcQuorvane).noquote()
      << "unhandled error, the run ends:" << QString::fromStdString(currentErrorText());
  errorSeen = true;
  QCoreApplication::exit(kUnhandledErrorExitCode);
}

// The item of the application's bar by name. An item that is not there is the missing-object
// error.
QAction* applicationItem(const char* name) {
  QMenuBar* bar = app()->menuBar();
  if (!bar) throw std::runtime_error("missing object: menu bar");
  for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    for (QAction* action : menu->actions())
      if (action->objectName() == QLatin1String(name)) return action;
  throw std::runtime_error(std::string("missing object: ") + name);
}

// The menu-item accessors of the enable hook.
QAction* HelpQuorvaneHelp() { return applicationItem("HelpQuorvaneHelp"); }
QAction* InternetCheckforUpdates() { return applicationItem("InternetCheckforUpdates"); }
QAction* InternetMailsupportvennorysite() {
  return applicationItem("InternetMailsupportvennorysite");
}
QAction* InternetGotovennorysite() { return applicationItem("InternetGotovennorysite"); }
QAction* FeaturesQuickCalc() { return applicationItem("FeaturesQuickCalc"); }
QAction* FeaturesStudentTTable() { return applicationItem("FeaturesStudentTTable"); }
QAction* FileAboutQuorvane() { return applicationItem("FileAboutQuorvane"); }
QAction* FilePreferences() { return applicationItem("FilePreferences"); }

// Qt's X plug-in says this when the display is gone, and then ends the run with exit(1) from
// inside the event loop. exit() would tear down the libraries' static objects under the running
// loop, the sound system's threads among them, which can stall the end for good. The run ends
// here instead, with the same status and message and no teardown: nothing is being written then
// (the preferences are written whole within one handler).
QtMessageHandler qtMessages = nullptr;

void endOnLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (qtMessages) qtMessages(type, context, text);
  if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")))
    std::_Exit(1);
}

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Quorvane"));
  // The menu bar is part of the window's design, above its content, on every desktop. Asking
  // for a desktop-wide menu bar instead would also open a session-bus connection at every
  // start, before the window shows.
  setAttribute(Qt::AA_DontUseNativeMenuBar);
  platform::startKeypadTracking();
  giveMenuTable();
  givePictureTable();
  // The menu bar sits below the application: it reaches the enable hook and the quit through
  // these. The enable hook asks for the application object anew each time, as the menu bar's
  // tables outlive it; the quit is the program's own, not QCoreApplication::quit.
  platform::setMenuHooks(
      [] {
        if (auto* app = qobject_cast<App*>(QCoreApplication::instance()))
          app->Event_EnableMenuItems();
      },
      [] { shell::quit(); });
  forms::mainwindow::setWindowEvents({mainwindow_Event_Open, mainwindow_Event_Close});
}

App::~App() = default;

void App::setMenuBar(QMenuBar* bar) { bar_ = bar; }

void App::Event_EnableMenuItems() {
  InternetGotovennorysite()->setEnabled(true);
  InternetMailsupportvennorysite()->setEnabled(true);
  InternetCheckforUpdates()->setEnabled(true);
  HelpQuorvaneHelp()->setEnabled(true);
  FileAboutQuorvane()->setEnabled(true);
  FeaturesQuickCalc()->setEnabled(true);
  FeaturesStudentTTable()->setEnabled(true);
  FilePreferences()->setEnabled(true);
}

bool App::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    unhandledError();
    return false;
  }
}

bool guardedDelivery(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (...) {
    unhandledError();
    return false;
  }
}

bool unhandledErrorSeen() { return errorSeen; }

void releaseModuleObjects() {
  platform::releaseClickSound();
  platform::releaseMenuBar();
}

void quit() {
  static bool quitting = false;
  if (quitting) return;
  quitting = true;
  // A request under way ends now; the windows still close and write what they keep.
  endUpdateChecks();
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    QPointer<QWidget> guard(w);  // closing one window may end another
    if (guard && w->isWindow() && !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w) &&
        w->windowType() != Qt::Desktop)
      w->close();
  }
  QCoreApplication::exit(0);
  quitting = false;
}

void InitFileTypes() {
  // The program opens no documents: no file types to declare.
}

namespace {

struct Arguments {
  int* argc = nullptr;
  char** argv = nullptr;
};
Arguments arguments;
// Deleted by Main when the event loop has returned. A run that Qt ends with exit() from inside
// the loop (the display lost) leaves it as it is, as a plain Qt program leaves its application
// object on main's stack: destroyed there, it would tear the windows down under the loop.
App* application = nullptr;

}  // namespace

void NewAppInstance() {
  application = new App(*arguments.argc, arguments.argv);
  application->setMenuBar(::MenuBar1());
}

void ApplicationAddMenuHandlers() {
  // One binding per command, by item name, for the whole run, each to an operation of the
  // application object.
  struct Binding {
    const char* item;
    bool (App::*handler)();
  };
  static constexpr Binding bindings[] = {
      {"InternetGotovennorysite", &App::InternetGotovennorysite_Action},
      {"InternetMailsupportvennorysite", &App::InternetMailsupportvennorysite_Action},
      {"InternetCheckforUpdates", &App::InternetCheckforUpdates_Action},
      {"FileAboutQuorvane", &App::FileAboutQuorvane_Action},
      {"HelpQuorvaneHelp", &App::HelpQuorvaneHelp_Action},
      {"FileNormalTable", &App::FileNormalTable_Action},
      {"FeaturesQuickCalc", &App::FeaturesQuickCalc_Action},
      {"FeaturesStudentTTable", &App::FeaturesStudentTTable_Action},
      {"FilePreferences", &App::FilePreferences_Action},
  };
  for (const Binding& b : bindings) {
    App* app = shell::app();
    platform::bindAppMenuHandler(QString::fromLatin1(b.item),
                                 [app, handler = b.handler] { return (app->*handler)(); });
  }
}

void MakeDefaultView() { ::mainwindow(); }

void Startup() {
  InitFileTypes();
  NewAppInstance();
  ApplicationAddMenuHandlers();
  MakeDefaultView();
}

int Main(int& argc, char** argv) {
  qtMessages = qInstallMessageHandler(endOnLostDisplay);
  arguments = {&argc, argv};
  const int code = runEventLoop(Startup);
  delete std::exchange(application, nullptr);
  return code;
}

int runEventLoop(const std::function<void()>& startUp) {
  int code = 0;
  try {
    startUp();
    if (!errorSeen) code = QCoreApplication::exec();
  } catch (...) {
    unhandledError();
  }
  if (errorSeen) code = kUnhandledErrorExitCode;
  releaseModuleObjects();
  return code;
}

App* app() {
  auto* application = qobject_cast<App*>(QCoreApplication::instance());
  if (!application) throw std::logic_error("the application object is not an App");
  return application;
}

}  // namespace shell
