/*
 * Implements the helpers the control kinds share: colour conversion, design text and fonts,
 * alignment, palettes, focus policy, and a style without focus frames. It also implements
 * Control's binding and raising of events. A window applies each control's row through
 * applyDesign, then binds the row's events, checked by the kind's accepts and by fits, then arms
 * the control. raiseEvent and raiseKeyDown run the last bound handler of the right type, and
 * nothing at all before arm().
 */
#include "platform/control.h"
#include "platform/kept.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace platform {

QColor toQColor(facts::Rgb c) { return QColor(c.r, c.g, c.b); }
facts::Rgb toRgb(const QColor& c) { return facts::Rgb{c.red(), c.green(), c.blue()}; }

QString fromDesignText(const std::string& utf8) {
  QString s = QString::fromStdString(utf8);
  // "\r\n" is replaced before a lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

// A plain scan: the pattern engine would be loaded and compiled at start only for this.
QStringList splitAt(const QString& text, bool (*separator)(QChar)) {
  QStringList parts;
  qsizetype from = -1;
  // The loop runs one past the last character so the final part is closed at the text's end. With
  // comma separators, ",a,,b" gives "a" and "b".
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

QFont designFont(const Row& row) {
  QFont f = QApplication::font();
  // Setting the family, and the point size below, to the values the font already has marks them as
  // set, so they no longer resolve against a parent widget's font.
  f.setFamily(f.family());
  // Design font sizes are pixels: a control's text keeps its size on any screen.
  if (row.fontPixelSize > 0)
    f.setPixelSize(row.fontPixelSize);
  else if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF());
  f.setBold(row.bold);
  f.setItalic(false);
  f.setUnderline(false);
  return f;
}

void applyFont(QWidget* w, const QFont& f) {
  // A widget that already shows the font keeps inheriting it and gets no font of its own.
  if (w->font() != f) w->setFont(f);
}

Qt::Alignment horizontal(Align a, Align kindDefault) {
  // Default falls back to the kind's own. Anything other than Center or Right, including a Default
  // kind default, gives AlignLeft.
  switch (a == Align::Default ? kindDefault : a) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

bool paletteShows(const QWidget* w, QPalette::ColorRole role, facts::Rgb c, bool disabledToo) {
  const QPalette& p = w->palette();
  const QColor q = toQColor(c);
  return p.color(QPalette::Active, role) == q && p.color(QPalette::Inactive, role) == q &&
         (!disabledToo || p.color(QPalette::Disabled, role) == q);
}

void setPaletteColour(QWidget* w, QPalette::ColorRole role, facts::Rgb c, bool disabledToo) {
  QPalette p = w->palette();
  if (disabledToo) {
    // The form without a group sets every group, Disabled included.
    p.setColor(role, toQColor(c));
  } else {
    p.setColor(QPalette::Active, role, toQColor(c));
    p.setColor(QPalette::Inactive, role, toQColor(c));
  }
  w->setPalette(p);
}

void setTabStop(QWidget* w, bool tabStop) {
  // A control that is not a tab stop still takes the focus by a click, never NoFocus.
  w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

namespace {

class NoFocusFrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement pe, const QStyleOption* option, QPainter* p,
                     const QWidget* w) const override {
    // Only focused line edit frames and panels, plain frames and focus rectangles are changed.
    // Every other element is drawn as the base style draws it.
    if (option && (option->state & State_HasFocus) &&
        (pe == PE_FrameLineEdit || pe == PE_PanelLineEdit || pe == PE_Frame ||
         pe == PE_FrameFocusRect)) {
      if (pe == PE_FrameFocusRect) return;
      // An option that is not a frame option falls through and is drawn with its focus state.
      if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        QStyleOptionFrame plain(*frame);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(pe, &plain, p, w);
        return;
      }
    }
    QProxyStyle::drawPrimitive(pe, option, p, w);
  }
};

}  // namespace

QStyle* noFocusFrameStyle() {
  // The QPointer turns null if the application deletes the style, and the next call then makes a
  // new one. Until then every field shares this single instance, built from the application
  // style's name.
  static Kept<QPointer<QStyle>> style;
  if (!*style) {
    *style = new NoFocusFrameStyle(QStyleFactory::create(QApplication::style()->name()));
    (*style)->setParent(qApp);
  }
  return *style;
}

namespace {

bool fits(const Binding& b, Kind kind) {
  switch (b.event) {
    case Event::Action:
      // A contextual menu's "Action" takes the chosen row's text. Every other kind's "Action"
      // takes only the window.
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
  // An Event value outside the enum fits nothing.
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Window* window, Kind kind, std::string name)
    : window_(window), kind_(kind), name_(std::move(name)) {}

// The base events: each kind adds its own by overriding.
bool Control::accepts(Event e) const { return e == Event::Open || e == Event::KeyDown; }

QWidget* Control::holder(int) { return nullptr; }

void Control::applyDesign(const Row& row) {
  QWidget* w = widget();
  w->setEnabled(row.enabled);
  // An empty help tag leaves the tooltip as it was.
  if (!row.helpTag.empty()) w->setToolTip(QString::fromStdString(row.helpTag));
  applyKindDesign(row);
}

void Control::applyKindDesign(const Row&) {}

void Control::bind(const Binding& b) {
  // The kind must accept the event and the handler's type must fit it. Either failure throws a
  // logic_error naming the control and the event.
  if (!accepts(b.event) || !fits(b, kind_))
    throw std::logic_error("control " + name_ + " cannot take the event " + eventName(b.event));
  // An event may be bound more than once. handler() searches from the back, so the last binding
  // with a matching type wins.
  bindings_.push_back(b);
}

bool Control::bound(Event e) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [e](const Binding& b) { return b.event == e; });
}

void Control::raiseEvent(Event e) {
  if (!armed_) return;
  // Only Handler-typed bindings run here. With none bound, nothing happens.
  if (auto* h = handler<Handler>(e)) (*h)(*window_);
}

void Control::raiseOpen() { raiseEvent(Event::Open); }

bool Control::raiseKeyDown(const QString& key) {
  if (!armed_) return false;
  // An unarmed or unbound control reports the key as not consumed.
  if (auto* h = handler<KeyDownHandler>(Event::KeyDown)) return (*h)(*window_, key);
  return false;
}

}  // namespace platform
