// The application object and the start-up and end of a run.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

#include <functional>

namespace platform {
class Window;
}

namespace shell {

// The exit code of a run that an unhandled error ended.
inline constexpr int kUnhandledErrorExitCode = 1;

// The program's QApplication. It keeps the menu bar, runs the enable hook before a menu opens
// and stands as the catch-all around the event loop: an exception leaving an event handler
// ends the run as after a quit with kUnhandledErrorExitCode, showing nothing and leaving a line
// in the "quorvane" log.
class App : public QApplication {
  Q_OBJECT
 public:
  App(int& argc, char** argv);
  ~App() override;

  void setMenuBar(QMenuBar* bar);
  QMenuBar* menuBar() const { return bar_; }

  // The enable hook, run before a menu opens.
  virtual void Event_EnableMenuItems();

  // The menu commands, answered whatever window is in front and bound to their items by name
  // at start-up. Each returns false: the result of an application command is never used.
  // Quorvane's home page, in the default web browser.
  bool InternetGotovennorysite_Action();
  // A new message to the support address, in the default mail program.
  bool InternetMailsupportvennorysite_Action();
  // The update check on command: "No updates available." when there is none, "Could not
  // check for updates." when the server could not be asked.
  bool InternetCheckforUpdates_Action();
  bool FileAboutQuorvane_Action();
  // The help message box; returns when the user has closed it.
  bool HelpQuorvaneHelp_Action();
  bool FileNormalTable_Action();
  bool FeaturesQuickCalc_Action();
  bool FeaturesStudentTTable_Action();
  // Shows the Preferences window (the others are set visible).
  bool FilePreferences_Action();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QPointer<QMenuBar> bar_;
};

// Runs `deliver` (one event's delivery); an exception escaping it is the unhandled error:
// the module objects are released and the event loop ends as after a quit. Returns false then.
bool guardedDelivery(const std::function<bool()>& deliver);

// Whether an unhandled error has ended the run.
bool unhandledErrorSeen();

// Releases the module-level objects: the click sound and the menu bar.
void releaseModuleObjects();

// The program's quit, as the Quit item and the main window's close box ask for it: every
// window closes once, hidden ones too (so the Preferences window writes the switches), then the
// event loop ends with code 0. A close event that asks for the quit while the quit is closing
// its window changes nothing.
void quit();

// The main window's own open and close (mainwindowopen.cpp), which the application object gives
// the main window when it is made. The open ties the window to the preferences and the update
// checks, arms donothing and empties the results that building the tabs wrote; the close quits.
void mainwindow_Event_Open(platform::Window& w);
void mainwindow_Event_Close(platform::Window& w);

// Start-up, each step once and in this order (Startup runs them): the document file types
// (there are none), the application object with its menu bar, the binding of its menu
// handlers, the main window.
void InitFileTypes();
// Creates the application object from the arguments that Main was given and gives it the menu
// bar, which this first call of MenuBar1 builds.
void NewAppInstance();
// Binds the application's nine menu handlers to their item names, for the whole run.
void ApplicationAddMenuHandlers();
// Opens the main window, which shows at once and runs its open sequence.
void MakeDefaultView();
void Startup();

// The program: start-up, then the event loop until the application quits, then the end of the
// run. Returns the exit code.
int Main(int& argc, char** argv);

// Runs `startUp` (which opens the first window), then the event loop until the application
// quits, and releases the module objects. An exception escaping `startUp` or an event handler
// ends the run with kUnhandledErrorExitCode, showing nothing. Returns the exit code.
int runEventLoop(const std::function<void()>& startUp);

// The application object; throws std::logic_error when the QApplication is not an App.
App* app();

}  // namespace shell
