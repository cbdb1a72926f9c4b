/*
 * Each widget wraps a Qt button and reports its presses as the control's "Action" event, which its
 * accepts() adds to the base events. A design row sets the caption, font, checked state and tab
 * stop through applyKindDesign. Captions are stored as given and escaped only for display.
 * PushButton and CheckBox raise "Action" through Qt signals that code as well as the user can
 * trigger, while RadioButton reacts only to clicks.
 */
#include "platform/buttons.h"

namespace platform {

namespace {

// Captions show '&' as itself, not as a mnemonic marker.
QString captionText(const QString& c) {
  QString s = c;
  // Otherwise Qt would take the character after a single '&' as a shortcut letter and hide the
  // '&'.
  s.replace(QChar('&'), QStringLiteral("&&"));
  // A carriage return in a caption becomes a line break.
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons

PushButton::PushButton(Window* window, std::string name, QWidget* parent, Kind kind)
    : QPushButton(parent), Control(window, kind, std::move(name)) {
  // Without this, a focused button would also act as a default and be pressed on Return; only the
  // design's default button should be.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool PushButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void PushButton::setCaption(const QString& c) {
  // The unescaped text is kept so that caption() gives back what was set, not the doubled '&'.
  caption_ = c;
  QPushButton::setText(captionText(c));
}

void PushButton::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setCaption(QString::fromStdString(row.text));
  pressedByReturn_ = row.defaultButton;
  // Drawn as the default button; the window presses it on Return.
  setDefault(row.defaultButton);
  setTabStop(this, row.tabStop.value_or(true));
}

BevelButton::BevelButton(Window* window, std::string name, QWidget* parent)
    : PushButton(window, std::move(name), parent, Kind::BevelButton) {
  setFocusPolicy(Qt::NoFocus);
}

void BevelButton::applyKindDesign(const Row& row) {
  // This runs after the base design so that its focus policy overrides the one the base tab-stop
  // setting leaves.
  PushButton::applyKindDesign(row);
  // Only a design that makes it a tab stop gives it the focus at all.
  setFocusPolicy(row.tabStop.value_or(false) ? Qt::StrongFocus : Qt::NoFocus);
}

CheckBox::CheckBox(Window* window, std::string name, QWidget* parent)
    : QCheckBox(parent), Control(window, Kind::CheckBox, std::move(name)) {
  // toggled fires on setChecked as well, so a change made from code or by the design's checked
  // value raises "Action" too.
  connect(this, &QCheckBox::toggled, this, [this] { raiseEvent(Event::Action); });
}

bool CheckBox::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void CheckBox::setCaption(const QString& c) {
  caption_ = c;
  QCheckBox::setText(captionText(c));
}

void CheckBox::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setCaption(QString::fromStdString(row.text));
  setChecked(row.checked);
  setTabStop(this, row.tabStop.value_or(true));
}

RadioButton::RadioButton(Window* window, std::string name, QWidget* parent)
    : QRadioButton(parent), Control(window, Kind::RadioButton, std::move(name)) {
  // Without this, checking one button would uncheck its siblings and a checked button could not be
  // unchecked from code.
  setAutoExclusive(false);
  // clicked comes only from a click or push(), never from setChecked, so setValue raises nothing.
  connect(this, &QRadioButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool RadioButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

// Qt would toggle here; always checking makes a click on a checked button leave it checked.
void RadioButton::nextCheckState() { setChecked(true); }

void RadioButton::setCaption(const QString& c) {
  caption_ = c;
  QRadioButton::setText(captionText(c));
}

void RadioButton::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setCaption(QString::fromStdString(row.text));
  setChecked(row.checked);
  setTabStop(this, row.tabStop.value_or(true));
}

}  // namespace platform
