// The main window: the tab panel with the seventeen tools, the formula help panel below it and
// the off-window controls that hold shared state. Its controls come from the design rows that
// frame.cpp and the tab files register for "mainwindow".
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

#include "platform/window.h"

namespace forms {

class mainwindow : public platform::Window {
  Q_OBJECT
 public:
  mainwindow();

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
  // Gives the window its menu bar, then its design: "Quorvane", 1024 x 647, fixed size,
  // close box and minimise button, no zoom.
  void Layout() override;
  // The handler registered for "mainwindow" (platform::WindowEventRegistrar) when there is one;
  // otherwise it only arms donothing.
  void Event_Open() override;
};

}  // namespace forms

// The main window: the live one, or a new one built from the design. During construction it
// returns the window being built.
forms::mainwindow* mainwindow();
