// The application object and the start-up and end of a run.
#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

#include <functional>

namespace shell {

// The program's QApplication. It keeps the menu bar, runs the enable hook before a menu opens
// and stands as the catch-all around the event loop: an exception leaving an event handler
// ends the run as after a quit, showing and logging nothing.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const { return bar_; }

    // The enable hook, run before a menu opens.
    virtual void Event_EnableMenuItems();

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

// The framework's quit, as the Quit item and the main window's close box ask for it: every
// window closes once, hidden ones too (so the Preferences window writes the switches), then the
// event loop ends with code 0. A close event that asks for the quit while the quit is closing
// its window changes nothing.
void quit();

// Binds the application's menu handlers to their item names (start-up).
void _ApplicationAddMenuHandlers();

// Opens the first window, runs the event loop until the application quits and releases the
// module objects. An exception escaping `openDefaultView` or an event handler ends the run
// quietly with code 0. Returns the exit code.
int runEventLoop(const std::function<void()>& openDefaultView);

}  // namespace shell

// The application object; throws std::logic_error when the QApplication is not an App.
shell::App* App();
