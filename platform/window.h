// A window built from its design table (platform/design.h).
//
// A window class derives from Window, hands over its design (platform::Design, made from the
// functions that make its rows) and is opened through an accessor. Both carry the window's own
// name, the lowercase name the program's windows go by, which is also the window's objectName:
// the class in namespace forms, the accessor beside it outside any namespace.
//
//   forms::normaltable* normaltable() {
//     static platform::Kept<QPointer<forms::normaltable>> slot;  // platform/kept.h
//     return platform::instance(*slot);  // the live one, or a new one built from the design
//   }
//
// A window that opens many times is a platform::Form (form.h), which keeps that slot.
//
// build(): Layout() (the window's own design: title, size, menu bar, backdrop); CreateControls(),
// which for every row in creation order makes the control of its kind (makeControl, controls.h),
// places it (window coordinates translated into its parent's), lets the control apply the rest
// of its row itself (Control::applyDesign), then binds its events; controls' "Open" events in
// creation order; the window is shown (unless its design says invisible); then its own
// Event_Open(). The window keeps window concerns only: parents, stacking of boxes, Tab order,
// keys and the default button. The accessor's slot holds the window before build() runs, so
// handlers reached during construction find the window being built.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/design.h"

class QMenuBar;

namespace platform {

struct WindowDesign {
  QString title;
  int width = 0, height = 0;  // the content area, without the menu bar
  bool resizable = false;
  bool closeBox = true;
  bool minimise = true;
  bool zoom = false;
  QMenuBar* menuBar = nullptr;  // shown above the content; not owned
  PictureSource backdrop{};     // the window's background picture, if any
  bool visible = true;          // creating the window shows it
};

class Window : public QWidget {
  Q_OBJECT
 public:
  // className: the window class's name, e.g. "mainwindow". A design given by reference must
  // outlive the window (a window class built many times keeps its design for the whole run);
  // one given by value is the window's own and goes once the window is built.
  explicit Window(const QString& className);
  Window(const QString& className, const Design& design);
  Window(const QString& className, Design&& design);
  ~Window() override;

  const QString& className() const { return className_; }
  // The design the window was built from; empty once built for a design of the window's own,
  // which is dropped then.
  const Design& rowsDesign() const { return *design_; }

  // Builds the window from its design and shows it. Runs once.
  void build();
  bool built() const { return built_; }

  // Shows the window and brings it to the front, active, so that the keys go to it: what every
  // command that opens a window does, whether the window was hidden, behind others or new.
  void showInFront();
  // A window hidden comes back where it was left and at its size: the window manager would place
  // it anew.
  void setVisible(bool visible) override;

  // The content area: controls' window coordinates are relative to it.
  QWidget* content() const { return content_; }

  // Controls by design name. A name the window lacks, or a control of another kind, throws
  // MissingObject.
  bool has(const std::string& name) const;
  Control& control(const std::string& name) const;
  EditField& edit(const std::string& name) const { return get<EditField>(name); }
  MultilineEditField& textArea(const std::string& name) const {
    return get<MultilineEditField>(name);
  }
  StaticText& label(const std::string& name) const { return get<StaticText>(name); }
  PushButton& button(const std::string& name) const { return get<PushButton>(name); }
  BevelButton& bevel(const std::string& name) const { return get<BevelButton>(name); }
  CheckBox& checkBox(const std::string& name) const { return get<CheckBox>(name); }
  RadioButton& radio(const std::string& name) const { return get<RadioButton>(name); }
  PopupMenu& popup(const std::string& name) const { return get<PopupMenu>(name); }
  ListBox& list(const std::string& name) const { return get<ListBox>(name); }
  Canvas& canvas(const std::string& name) const { return get<Canvas>(name); }
  GroupBox& groupBox(const std::string& name) const { return get<GroupBox>(name); }
  RoundRectangle& roundRect(const std::string& name) const { return get<RoundRectangle>(name); }
  TabPanel& tabPanel(const std::string& name) const { return get<TabPanel>(name); }
  PagePanel& pagePanel(const std::string& name) const { return get<PagePanel>(name); }
  ContextualMenu& contextualMenu(const std::string& name) const {
    return get<ContextualMenu>(name);
  }
  template <class T>
  T& get(const std::string& name) const {
    auto* t = dynamic_cast<T*>(&control(name));
    if (!t)
      throw MissingObject(className_.toStdString() + ": control " + name + " is of another kind");
    return *t;
  }

  // Every control in creation order.
  const std::vector<Control*>& controls() const { return order_; }

  // The background picture (a null one: none).
  void setBackdrop(Backdrop b);

 protected:
  // Applies the window's own design. The default applies design() .
  virtual void Layout();
  virtual WindowDesign design() const { return {}; }
  // Creates the controls from the window's design rows, in creation order.
  virtual void CreateControls();
  // The window's own events. The default does nothing.
  virtual void Event_Open();
  virtual void Event_Close();
  // The window's key handler, after the focused control's "KeyDown"; true consumes the key.
  virtual bool Event_KeyDown(const QString& key);

  void applyDesign(const WindowDesign& d);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Tab and Shift+Tab: the next or previous tab stop in creation order that is shown and
  // enabled, whatever widget has the focus and whatever Qt's own focus chain has become.
  bool focusNextPrevChild(bool next) override;

 private:
  // The one constructor the others call: `own` is the window's own design, used where no
  // `shared` one is given.
  Window(const QString& className, Design&& own, const Design* shared);
  // Creates one control from its row (design applied, events bound).
  Control& createControl(const Row& row);
  QWidget* parentFor(const Row& row) const;
  void finishControls();
  bool offArea(const Row& row) const;
  PushButton* defaultButton() const;
  // The place in tabStops_ of the tab stop holding the focus widget, or of the last tab stop
  // created before the control holding it; -1 when there is none.
  int tabPlace(QWidget* focus) const;

  QString className_;
  QWidget* content_;
  QPointer<QMenuBar> menuBar_;
  Backdrop backdrop_;
  std::map<std::string, Control*> byName_;
  std::map<const QObject*, Control*> byWidget_;
  std::vector<Control*> order_;
  Design ownDesign_;
  const Design* design_;
  // The widgets that Tab reaches, in creation order, with their place in order_.
  std::vector<std::pair<QWidget*, std::size_t>> tabStops_;
  bool built_ = false;
  bool visibleByDesign_ = true;
  // Where the window's content was when last hidden, and its size; invalid while it has not been.
  QRect left_;
};

// The accessor pattern: the live window of the slot, or a new one (a Made), registered in the
// slot before it is built.
template <class W, class Made = W>
W* instance(QPointer<W>& slot) {
  if (!slot) {
    W* w = new Made();
    slot = w;
    w->build();
  }
  return slot.data();
}

// Runs `run` from the event loop once `window` has painted for the first time and that picture
// has reached the X server (a round trip after the paint pass tells), or after `latestMs` when it
// has not painted by then (a window started minimised). Work that can wait, such as the update
// checks and the click sound's module, starts there and so never delays the first picture of the
// window. Nothing runs once `context` is gone.
void afterFirstPaint(QWidget& window, QObject* context, std::function<void()> run,
                     int latestMs = 1000);

}  // namespace platform
