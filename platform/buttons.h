// Buttons, menus and boxes: push and bevel buttons, check boxes, radio buttons, pop-up menus,
// group boxes, round rectangles, tab and page panels, contextual menus.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/control.h"

class QTabBar;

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

 protected:
  bool accepts(Event e) const override;

 private:
  QString caption_;
};

// A push button in bevel style that never takes the keyboard focus.
class BevelButton : public PushButton {
  Q_OBJECT
 public:
  BevelButton(Window* window, std::string name, QWidget* parent);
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
  void nextCheckState() override;

 private:
  QString caption_;
};

// Rows are added without any event and leave the selection alone (a popup without rows has
// index -1). Selecting a row, by the user or from code, raises "Change" when the index changes.
class PopupMenu : public QComboBox, public Control {
  Q_OBJECT
 public:
  PopupMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void deleteAllRows();
  int rowCount() const { return count(); }
  QString rowText(int row) const { return itemText(row); }
  int listIndex() const { return currentIndex(); }
  void setListIndex(int index);  // -1 selects nothing
  // The selected row's text, empty when none.
  QString text() const { return currentText(); }

 protected:
  bool accepts(Event e) const override;
};
class GroupBox : public QGroupBox, public Control {
  Q_OBJECT
 public:
  GroupBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }
  QString caption() const { return title(); }
  void setCaption(const QString& c) { setTitle(c); }
};

class RoundRectangle : public QWidget, public Control {
  Q_OBJECT
 public:
  RoundRectangle(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  Rgb fill() const { return fill_; }
  void setFill(Rgb c) {
    fill_ = c;
    update();
  }
  Rgb borderColour() const { return border_; }
  void setBorderColour(Rgb c) {
    border_ = c;
    update();
  }
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int w) {
    borderWidth_ = w;
    update();
  }
  void setCorners(int w, int h) {
    cornerW_ = w;
    cornerH_ = h;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Rgb fill_{208, 208, 208};
  Rgb border_{153, 153, 153};
  int borderWidth_ = 1;
  int cornerW_ = 16, cornerH_ = 16;
};

// Pages under a row of tabs. value() counts the pages from 0; pages hold the controls.
class TabPanel : public QWidget, public Control {
  Q_OBJECT
 public:
  TabPanel(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void setTabs(const QStringList& names);
  int count() const;
  QString tabText(int index) const;
  int value() const;
  // Raises "Change" when the page changes (as the user's choice of a tab does).
  void setValue(int v);
  QWidget* page(int index) const;  // 0-based
  QTabBar* tabBar() const { return bar_; }
  void setTabFont(const QFont& f);

 protected:
  bool accepts(Event e) const override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void layoutPages();
  void showPage(int index);
  QTabBar* bar_;
  std::vector<QWidget*> pages_;
};

// Pages without tabs; value() counts them from 0.
class PagePanel : public QWidget, public Control {
  Q_OBJECT
 public:
  PagePanel(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void setPageCount(int n);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int value() const { return value_; }
  void setValue(int v);  // raises "Change" when the page changes
  QWidget* page(int index) const;

 protected:
  bool accepts(Event e) const override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::vector<QWidget*> pages_;
  int value_ = 0;
};

// Rows and separators, popped up at a point; "Action" receives the chosen row's text.
class ContextualMenu : public QMenu, public Control {
  Q_OBJECT
 public:
  ContextualMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void addSeparatorRow();
  QStringList rowTexts() const;  // separators as empty texts
  // Shows the menu at a global point and runs "Action" with the chosen row (none: nothing).
  void popupAt(const QPoint& globalPos);
  // Runs "Action" as if the user had chosen the row with this text.
  void choose(const QString& rowText);

 protected:
  bool accepts(Event e) const override;
};

}  // namespace platform
