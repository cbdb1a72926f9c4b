#include "platform/control.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb toRgb(const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; }

QString fromDesignText(const std::string& utf8) {
  QString s = QString::fromStdString(utf8);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

// A plain scan: the pattern engine would be loaded and compiled at start only for this.
QStringList splitAt(const QString& text, bool (*separator)(QChar)) {
  QStringList parts;
  qsizetype from = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || separator(text[i]);
    if (!end && from < 0) from = i;
    if (end && from >= 0) {
      parts << text.mid(from, i - from);
      from = -1;
    }
  }
  return parts;
}

namespace {

bool fits(const Binding& b, Kind kind) {
  switch (b.event) {
    case Event::Action:
      return kind == Kind::ContextualMenu ? std::holds_alternative<RowActionHandler>(b.handler)
                                          : std::holds_alternative<Handler>(b.handler);
    case Event::TextChange:
    case Event::Open:
    case Event::Change:
      return std::holds_alternative<Handler>(b.handler);
    case Event::KeyDown:
      return std::holds_alternative<KeyDownHandler>(b.handler);
    case Event::MouseDown:
      return std::holds_alternative<MouseDownHandler>(b.handler);
    case Event::CellTextChange:
    case Event::CellAction:
      return std::holds_alternative<CellHandler>(b.handler);
    case Event::CellClick:
      return std::holds_alternative<CellClickHandler>(b.handler);
    case Event::CellBackgroundPaint:
      return std::holds_alternative<CellPaintHandler>(b.handler);
    case Event::Paint:
      return std::holds_alternative<PaintHandler>(b.handler);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Window* window, Kind kind, std::string name)
    : window_(window), kind_(kind), name_(std::move(name)) {}

bool Control::accepts(Event e) const { return e == Event::Open || e == Event::KeyDown; }

void Control::bind(const Binding& b) {
  if (!accepts(b.event) || !fits(b, kind_))
    throw std::logic_error("control " + name_ + " cannot take the event " + eventName(b.event));
  bindings_.push_back(b);
}

bool Control::bound(Event e) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [e](const Binding& b) { return b.event == e; });
}

void Control::raiseEvent(Event e) {
  if (!armed_) return;
  if (auto* h = handler<Handler>(e)) (*h)(*window_);
}

void Control::raiseOpen() { raiseEvent(Event::Open); }

bool Control::raiseKeyDown(const QString& key) {
  if (!armed_) return false;
  if (auto* h = handler<KeyDownHandler>(Event::KeyDown)) return (*h)(*window_, key);
  return false;
}

}  // namespace platform
