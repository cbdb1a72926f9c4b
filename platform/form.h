// The form of a window that opens many times (About, the tables, QuickCalc, Preferences, ...):
// it names itself once, gives its window design as a value and its rows as functions gathered
// once a run, and says what "Close Window" does to it. The form keeps the slot of the window's
// accessor, which each window's accessor opens:
//
//   forms::aboutwindow* aboutwindow() { return forms::aboutwindow::instance(); }
//
// A window of the form adds only what is its own: its handlers, its open and close, its layout.
#pragma once

#include <QPointer>
#include <QString>

#include <utility>

#include "platform/design.h"
#include "platform/kept.h"
#include "platform/menubar.h"
#include "platform/window.h"

namespace platform {

// What "Close Window" (Ctrl+W) does while a form is the front window.
enum class CloseWindow {
  Hides,      // the form binds the item and hides itself, keeping all its texts
  StaysOpen,  // the form binds the item, and its handler does nothing
  Unbound,    // the form binds nothing: the item is not enabled for it
};

// Gathers a window class's rows once a run: platform::gatheredDesign<rowsFunction, ...>.
using GatherDesign = const Design& (*)(const char* windowClass);

template <class Self>
class Form : public Window {
 public:
  // The live window of the class, shown or hidden, or a new one built from its design, which
  // shows it.
  static Self* instance() { return platform::instance(slot()); }
  // The live window, without building one; null when there is none.
  static Self* existing() { return slot().data(); }

  // Run once, when the window is made: binds "Close Window" to FileCloseWindow_Action for this
  // window, unless the form leaves it unbound.
  void AddMenuHandlers() {
    if (close_ == CloseWindow::Unbound) return;
    platform::bindWindowMenuHandler(this, QStringLiteral("FileCloseWindow"),
                                    [this] { return FileCloseWindow_Action(); });
  }

  // "Close Window": hides the window where the form says so; the result is never used.
  bool FileCloseWindow_Action() {
    if (close_ == CloseWindow::Hides) setVisible(false);
    return false;
  }

 protected:
  // `name` is the window class's own name, also its objectName.
  Form(const char* name, GatherDesign rows, WindowDesign look, CloseWindow close)
      : Window(QString::fromLatin1(name), rows(name)), look_(std::move(look)), close_(close) {
    AddMenuHandlers();
  }

  WindowDesign design() const override { return look_; }

 private:
  static QPointer<Self>& slot() {
    static Kept<QPointer<Self>> live;
    return *live;
  }

  WindowDesign look_;
  CloseWindow close_;
};

}  // namespace platform
