// The main window: the tab panel with the seventeen tools, the formula help panel below it and
// the off-window controls that hold shared state. Its controls come from the design rows of
// frame.cpp, the tab files and helppanel.cpp (mainwindow/tabs.h), which its constructor gathers.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <initializer_list>

#include "platform/window.h"

namespace forms {

class mainwindow : public platform::Window {
  Q_OBJECT
 public:
  mainwindow();

  // The window's design: the rows of every part (and of `extra` parts after them), gathered
  // afresh at each call. The window is built once a run, so its design goes once it is built.
  static platform::Design designRows(std::initializer_list<platform::RowsFunction> extra = {});

  // The window's own open and close, which belong to the application (shell::App gives them
  // before the first main window is built). Without an open, the open only arms donothing.
  struct WindowEvents {
    platform::Handler open;
    platform::Handler close;
  };
  static void setWindowEvents(WindowEvents events);
  static const WindowEvents& windowEvents();

  // 0 from creation until the window's open event sets it to 1; handlers that write fields
  // set it to 0 around their own writes.
  std::int32_t donothing = 0;

  // Holds `donothing` at 0 for a scope and sets it to 1 when the scope ends, by a return or an
  // exception alike: the fields a handler writes in between do not recompute through their own
  // handlers. It arms the window at the end, whatever the value before (not a restore).
  class QuietWrites {
   public:
    explicit QuietWrites(mainwindow& w) : flag_(w.donothing) { flag_ = 0; }
    ~QuietWrites() { flag_ = 1; }
    QuietWrites(const QuietWrites&) = delete;
    QuietWrites& operator=(const QuietWrites&) = delete;

   private:
    std::int32_t& flag_;
  };

  // "Hello " followed by s.
  static QString SayHello(const QString& s);

  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 647;

 protected:
  // A main window of another design (the window's and a test's probes).
  explicit mainwindow(platform::Design design);

  // Gives the window its menu bar, then its design: "Quorvane", 1024 x 647, fixed size,
  // close box and minimise button, no zoom.
  void Layout() override;
  // The application's open when there is one; otherwise it only arms donothing.
  void Event_Open() override;
  // The application's close, if any.
  void Event_Close() override;
};

}  // namespace forms

// The main window: the live one, or a new one built from the design. During construction it
// returns the window being built.
forms::mainwindow* mainwindow();
// The accessor's slot, which holds the live main window.
QPointer<forms::mainwindow>& mainwindowSlot();
