/*
 * Implements four container kinds on Qt widgets. A group box and a round rectangle hold their
 * child controls on themselves, whatever the page number. A tab panel and a page panel create one
 * plain child widget per page, keep them in pages_, and show only the current page. The tab panel
 * pairs a QTabBar with pages laid out below it and draws the tab-widget frame itself. The page
 * panel stacks its pages over its whole area. Both raise "Change" when the page changes, and
 * holder's 1-based page number goes through page(), which throws MissingObject when it is out of
 * range.
 */
#include "platform/containers.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>
#include <stdexcept>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Boxes

GroupBox::GroupBox(Window* window, std::string name, QWidget* parent)
    : QGroupBox(parent), Control(window, Kind::GroupBox, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

QWidget* GroupBox::holder(int) { return this; }

void GroupBox::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setCaption(QString::fromStdString(row.text));
}

RoundRectangle::RoundRectangle(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::RoundRectangle, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

QWidget* RoundRectangle::holder(int) { return this; }

void RoundRectangle::applyKindDesign(const Row& row) {
  // Fill and border colour change only when the row gives them. The border width is always
  // applied, and the row's default is 1.
  if (row.fill) setFill(*row.fill);
  if (row.borderColor) setBorderColour(*row.borderColor);
  setBorderWidth(row.borderWidth);
}

void RoundRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The pen is centred on the path, so the rectangle is inset by half its width to keep the stroke
  // inside the widget: a 4-pixel border insets 2 pixels on each side.
  const qreal half = borderWidth_ / 2.0;
  QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  p.setBrush(toQColor(fill_));
  // A width of 0 or less draws no outline, only the fill.
  if (borderWidth_ > 0)
    p.setPen(QPen(toQColor(border_), borderWidth_));
  else
    p.setPen(Qt::NoPen);
  // Radii are half the corner ellipse: 8 by 8 pixels.
  p.drawRoundedRect(r, kCornerWidth / 2.0, kCornerHeight / 2.0);
}

// ---------------------------------------------------------------------------------------------
// TabPanel

TabPanel::TabPanel(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::TabPanel, std::move(name)), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(false);
  bar_->setFocusPolicy(Qt::TabFocus);
  // Focus given to the panel goes to the bar, which handles the arrow keys between tabs.
  setFocusProxy(bar_);
  // A user's tab choice and setValue both reach the bar's currentChanged, so both show the page
  // and raise "Change". raiseEvent does nothing until the control is armed.
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    showPage(i);
    raiseEvent(Event::Change);
  });
}

// Adds "Change" to the base kind's "Open" and "KeyDown".
bool TabPanel::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

QWidget* TabPanel::keyWidget() { return bar_; }

void TabPanel::applyKindDesign(const Row& row) {
  setTabFont(designFont(row));
  // One tab a line of the design text.
  setTabs(fromDesignText(row.text).split(QChar('\n'), Qt::SkipEmptyParts));
  // A tab panel is a tab stop unless its row says otherwise. The bar gets NoFocus, not click
  // focus, when it is not.
  const bool tabStop = row.tabStop.value_or(true);
  setTabStop(this, tabStop);
  bar_->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

void TabPanel::setTabs(const QStringList& names) {
  // Signals are blocked so that rebuilding raises no "Change" and the slot does not run while tabs
  // are being removed. The current page is shown explicitly at the end.
  QSignalBlocker block(bar_);
  while (bar_->count() > 0) bar_->removeTab(0);
  // Deleting a page also deletes the controls placed in it, because they are its Qt children.
  for (QWidget* p : pages_) delete p;
  pages_.clear();
  for (const QString& n : names) {
    bar_->addTab(n);
    auto* page = new QWidget(this);
    // Pages are named from 1: a panel "Tabs" gets "Tabs_page1", "Tabs_page2" and so on.
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    pages_.push_back(page);
  }
  // The first tab becomes current. With no tabs the index is -1, and there are no pages to show.
  bar_->setCurrentIndex(names.isEmpty() ? -1 : 0);
  layoutPages();
  showPage(bar_->currentIndex());
}

void TabPanel::setTabFont(const QFont& f) {
  bar_->setFont(f);
  // The bar's height depends on its font, so the pages move with it.
  layoutPages();
}

int TabPanel::count() const { return bar_->count(); }
QString TabPanel::tabText(int index) const { return bar_->tabText(index); }
int TabPanel::value() const { return bar_->currentIndex(); }

void TabPanel::setValue(int v) {
  if (v < 0 || v >= count())
    throw std::out_of_range("tab panel " + name() + ": no page " + std::to_string(v));
  bar_->setCurrentIndex(v);
}

QWidget* TabPanel::page(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size()))
    throw MissingObject("tab panel " + name() + ": no page " + std::to_string(index + 1));
  return pages_[index];
}

void TabPanel::showPage(int index) {
  // An index of -1, or any index out of range, hides every page.
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == index);
}

void TabPanel::layoutPages() {
  const int barH = bar_->sizeHint().height();
  // The bar sits at the top left at its natural width, cut to the panel's width. The pages fill
  // the rest, and max keeps their height from going negative when the panel is shorter than the
  // bar.
  bar_->setGeometry(0, 0, std::min(width(), bar_->sizeHint().width()), barH);
  for (QWidget* p : pages_) p->setGeometry(0, barH, width(), std::max(0, height() - barH));
  update();
}

void TabPanel::resizeEvent(QResizeEvent*) { layoutPages(); }

void TabPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionTabWidgetFrame opt;
  opt.initFrom(this);
  const int barH = bar_->sizeHint().height();
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  // The frame starts `overlap` pixels above the bar's bottom, so the selected tab joins it as in a
  // QTabWidget.
  opt.rect = QRect(0, barH - overlap, width(), height() - barH + overlap);
  opt.shape = QTabBar::RoundedNorth;
  opt.tabBarSize = bar_->sizeHint();
  opt.tabBarRect = bar_->geometry();
  opt.selectedTabRect = bar_->tabRect(bar_->currentIndex());
  opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

// ---------------------------------------------------------------------------------------------
// PagePanel

PagePanel::PagePanel(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::PagePanel, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

bool PagePanel::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

// A page panel always has at least one page: a row's pageCount of 0 gives 1.
void PagePanel::applyKindDesign(const Row& row) { setPageCount(std::max(row.pageCount, 1)); }

void PagePanel::setPageCount(int n) {
  // Shrinking deletes pages from the end, together with the controls they hold.
  while (static_cast<int>(pages_.size()) > n) {
    delete pages_.back();
    pages_.pop_back();
  }
  while (static_cast<int>(pages_.size()) < n) {
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    // A new page covers the panel now; resizeEvent keeps it covering the panel afterwards.
    page->setGeometry(rect());
    pages_.push_back(page);
  }
  // If the current page no longer exists, page 0 becomes current without raising "Change".
  if (value_ >= n) value_ = 0;
  for (int i = 0; i < n; ++i) pages_[i]->setVisible(i == value_);
}

void PagePanel::setValue(int v) {
  if (v < 0 || v >= pageCount())
    throw std::out_of_range("page panel " + name() + ": no page " + std::to_string(v));
  // Choosing the page already shown raises nothing.
  if (v == value_) return;
  value_ = v;
  // The new page is visible before "Change" runs, so the handler sees it.
  for (int i = 0; i < pageCount(); ++i) pages_[i]->setVisible(i == value_);
  raiseEvent(Event::Change);
}

QWidget* PagePanel::page(int index) const {
  if (index < 0 || index >= pageCount())
    throw MissingObject("page panel " + name() + ": no page " + std::to_string(index + 1));
  return pages_[index];
}

void PagePanel::resizeEvent(QResizeEvent*) {
  for (QWidget* p : pages_) p->setGeometry(rect());
}

}  // namespace platform
