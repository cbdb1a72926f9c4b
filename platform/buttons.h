// Buttons: push and bevel buttons, check boxes, radio buttons.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <string>

#include "platform/control.h"

namespace platform {

class PushButton : public QPushButton, public Control {
  Q_OBJECT
 public:
  PushButton(Window* window, std::string name, QWidget* parent, Kind kind = Kind::PushButton);
  QWidget* widget() override { return this; }

  QString caption() const { return caption_; }
  void setCaption(const QString& c);
  // Presses the button from code: its "Action" runs to its end before push() returns.
  void push() { click(); }
  // The window's default button: drawn as such, and Return in the window presses it.
  bool pressedByReturn() const { return pressedByReturn_; }

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;

 private:
  QString caption_;
  bool pressedByReturn_ = false;
};

// A push button in bevel style that never takes the keyboard focus.
class BevelButton : public PushButton {
  Q_OBJECT
 public:
  BevelButton(Window* window, std::string name, QWidget* parent);

 protected:
  void applyKindDesign(const Row& row) override;
};

class CheckBox : public QCheckBox, public Control {
  Q_OBJECT
 public:
  CheckBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  bool value() const { return isChecked(); }
  // Raises "Action" when the value changes, from code as from the user.
  void setValue(bool v) { setChecked(v); }
  QString caption() const { return caption_; }
  void setCaption(const QString& c);

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;

 private:
  QString caption_;
};

// No auto-exclusive group: a radio button may be unchecked, also by its own handler. A click
// never unchecks it; setValue from code raises nothing.
class RadioButton : public QRadioButton, public Control {
  Q_OBJECT
 public:
  RadioButton(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  bool value() const { return isChecked(); }
  void setValue(bool v) { setChecked(v); }
  QString caption() const { return caption_; }
  void setCaption(const QString& c);
  // A click from code: checks it and runs "Action".
  void push() { click(); }

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  void nextCheckState() override;

 private:
  QString caption_;
};

}  // namespace platform
