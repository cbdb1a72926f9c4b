// Controls that hold controls: group boxes, round rectangles, tab panels and page panels.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/control.h"

class QTabBar;

namespace platform {

class GroupBox : public QGroupBox, public Control {
  Q_OBJECT
 public:
  GroupBox(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }
  QWidget* holder(int pageNumber) override;
  QString caption() const { return title(); }
  void setCaption(const QString& c) { setTitle(c); }

 protected:
  void applyKindDesign(const Row& row) override;
};

class RoundRectangle : public QWidget, public Control {
  Q_OBJECT
 public:
  RoundRectangle(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }
  QWidget* holder(int pageNumber) override;

  facts::Rgb fill() const { return fill_; }
  void setFill(facts::Rgb c) {
    fill_ = c;
    update();
  }
  facts::Rgb borderColour() const { return border_; }
  void setBorderColour(facts::Rgb c) {
    border_ = c;
    update();
  }
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int w) {
    borderWidth_ = w;
    update();
  }

 protected:
  void applyKindDesign(const Row& row) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The corners' ellipse, in pixels.
  static constexpr int kCornerWidth = 16, kCornerHeight = 16;
  facts::Rgb fill_{208, 208, 208};
  facts::Rgb border_{153, 153, 153};
  int borderWidth_ = 1;
};

// Pages under a row of tabs. value() counts the pages from 0; pages hold the controls.
class TabPanel : public QWidget, public Control {
  Q_OBJECT
 public:
  TabPanel(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }
  // The row of tabs takes the focus and the keys.
  QWidget* keyWidget() override;
  QWidget* holder(int pageNumber) override { return page(pageNumber - 1); }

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
  void applyKindDesign(const Row& row) override;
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
  QWidget* holder(int pageNumber) override { return page(pageNumber - 1); }

  void setPageCount(int n);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int value() const { return value_; }
  void setValue(int v);  // raises "Change" when the page changes
  QWidget* page(int index) const;

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::vector<QWidget*> pages_;
  int value_ = 0;
};

}  // namespace platform
