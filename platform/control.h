// What every control of a window has, and the program's event rules on top of Qt that every
// control kind keeps:
//
// - Program writes raise events like the user's: setting an edit field's text raises
//   "TextChange", selecting a popup row raises "Change", setting a check box raises "Action",
//   pushing a button from code runs its "Action" to its end before the caller goes on.
//   A write that changes nothing (the same text, the same row, the same value) raises nothing.
// - Exceptions: a radio button's value set from code raises nothing (its "Action" is the user's
//   click or push()); list cells written from code raise no cell event (only the user's edit
//   raises "CellTextChange" and "CellAction").
// - Nothing is raised before the window binds the control's events, so the design raises nothing.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "facts/colour.h"
#include "platform/design.h"

class QStyle;

namespace platform {

class Window;

QColor toQColor(facts::Rgb c);
facts::Rgb toRgb(const QColor& c);
// Design texts separate lines with U+000D; Qt wants '\n'.
QString fromDesignText(const std::string& utf8);

// The parts of a text between runs of separators, empty parts left out.
QStringList splitAt(const QString& text, bool (*separator)(QChar));

// What the kinds' design code shares.
//
// The font of a row: the system's family, at the row's pixel size (the system's size when it
// gives none), bold or not. Every attribute is set, so a container's font never leaks into
// its children.
QFont designFont(const Row& row);
// Gives a widget a font unless it already shows it (the one it inherits from its parent,
// usually): a font of a widget's own costs, and for a pop-up menu it also makes the popup at once.
void applyFont(QWidget* w, const QFont& f);
// The row's horizontal alignment, or the kind's own where the row gives none.
Qt::Alignment horizontal(Align a, Align kindDefault);
// Whether the widget's palette already shows colour `c` for `role` in the groups that the
// controls' colour setters write (Active and Inactive, and Disabled where `disabledToo`): the
// design colour then needs no palette of the control's own.
bool paletteShows(const QWidget* w, QPalette::ColorRole role, facts::Rgb c, bool disabledToo);
// Gives the widget colour `c` for `role` in those same groups; without `disabledToo`, a disabled
// control keeps the style's greyed colour.
void setPaletteColour(QWidget* w, QPalette::ColorRole role, facts::Rgb c, bool disabledToo);
// A tab stop takes the focus by Tab and by a click; any other control by a click only.
void setTabStop(QWidget* w, bool tabStop);
// The application's style without the focus frame of text fields, for the fields whose design
// has no focus ring.
QStyle* noFocusFrameStyle();

// What every control has beside its Qt widget: its design name, its kind, its window and its
// bound events.
class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual QWidget* widget() = 0;
  // The widget that takes the focus and the keys: the control's own, or a part of it.
  virtual QWidget* keyWidget() { return widget(); }
  // The widget that holds the controls placed in this one (`pageNumber` counted from 1), or null
  // when the kind holds none.
  virtual QWidget* holder(int pageNumber);
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Window& owner() const { return *window_; }

  // Applies the control's design from its row: what every kind has (enabled, help tag), then
  // the kind's own (texts, font, colours, tab stop). The window has placed the control already
  // and binds its events only afterwards, so the design raises none.
  void applyDesign(const Row& row);

  // Binds one event. Throws std::logic_error when the kind has no such event or the handler's
  // signature does not fit it.
  virtual void bind(const Binding& b);
  bool bound(Event e) const;

  // Events are raised only once the window has bound them all (so the design raises none).
  void arm() { armed_ = true; }
  bool armed() const { return armed_; }

  // Runs the "Open" event (the window does this once all its controls exist).
  void raiseOpen();
  // "KeyDown": true when the bound handler consumed the key.
  bool raiseKeyDown(const QString& key);

 protected:
  Control(Window* window, Kind kind, std::string name);
  template <class H>
  const H* handler(Event e) const {
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
      if (it->event == e)
        if (auto* h = std::get_if<H>(&it->handler)) return h;
    return nullptr;
  }
  void raiseEvent(Event e);  // the argument-less events
  virtual bool accepts(Event e) const;
  // The kind's own part of applyDesign(). The default applies nothing.
  virtual void applyKindDesign(const Row& row);

 private:
  Window* window_;
  Kind kind_;
  std::string name_;
  std::vector<Binding> bindings_;
  bool armed_ = false;
};

}  // namespace platform
