#include "platform/buttons.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// Captions show '&' as itself, not as a mnemonic marker.
QString captionText(const QString& c) {
  QString s = c;
  s.replace(QChar('&'), QStringLiteral("&&"));
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons

PushButton::PushButton(Window* window, std::string name, QWidget* parent, Kind kind)
    : QPushButton(parent), Control(window, kind, std::move(name)) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool PushButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void PushButton::setCaption(const QString& c) {
  caption_ = c;
  QPushButton::setText(captionText(c));
}

BevelButton::BevelButton(Window* window, std::string name, QWidget* parent)
    : PushButton(window, std::move(name), parent, Kind::BevelButton) {
  setFocusPolicy(Qt::NoFocus);
}

CheckBox::CheckBox(Window* window, std::string name, QWidget* parent)
    : QCheckBox(parent), Control(window, Kind::CheckBox, std::move(name)) {
  connect(this, &QCheckBox::toggled, this, [this] { raiseEvent(Event::Action); });
}

bool CheckBox::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void CheckBox::setCaption(const QString& c) {
  caption_ = c;
  QCheckBox::setText(captionText(c));
}

RadioButton::RadioButton(Window* window, std::string name, QWidget* parent)
    : QRadioButton(parent), Control(window, Kind::RadioButton, std::move(name)) {
  setAutoExclusive(false);
  connect(this, &QRadioButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool RadioButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void RadioButton::nextCheckState() { setChecked(true); }

void RadioButton::setCaption(const QString& c) {
  caption_ = c;
  QRadioButton::setText(captionText(c));
}

// ---------------------------------------------------------------------------------------------
// PopupMenu

PopupMenu::PopupMenu(Window* window, std::string name, QWidget* parent)
    : QComboBox(parent), Control(window, Kind::PopupMenu, std::move(name)) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { raiseEvent(Event::Change); });
}

bool PopupMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void PopupMenu::addRow(const QString& text) {
  // Qt selects row 0 when the first row arrives; adding a row leaves the selection alone.
  QSignalBlocker block(this);
  int before = currentIndex();
  addItem(text);
  if (currentIndex() != before) setCurrentIndex(before);
}

void PopupMenu::deleteAllRows() {
  int before = currentIndex();
  {
    QSignalBlocker block(this);
    clear();
  }
  if (before != -1) raiseEvent(Event::Change);
}

void PopupMenu::setListIndex(int index) {
  if (index < -1 || index >= count())
    throw std::out_of_range("popup menu " + name() + ": no row " + std::to_string(index));
  setCurrentIndex(index);
}
// ---------------------------------------------------------------------------------------------
// Boxes

GroupBox::GroupBox(Window* window, std::string name, QWidget* parent)
    : QGroupBox(parent), Control(window, Kind::GroupBox, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

RoundRectangle::RoundRectangle(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::RoundRectangle, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

void RoundRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal half = borderWidth_ / 2.0;
  QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  p.setBrush(toQColor(fill_));
  if (borderWidth_ > 0)
    p.setPen(QPen(toQColor(border_), borderWidth_));
  else
    p.setPen(Qt::NoPen);
  p.drawRoundedRect(r, cornerW_ / 2.0, cornerH_ / 2.0);
}

// ---------------------------------------------------------------------------------------------
// TabPanel

TabPanel::TabPanel(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::TabPanel, std::move(name)), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(false);
  bar_->setFocusPolicy(Qt::TabFocus);
  setFocusProxy(bar_);
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    showPage(i);
    raiseEvent(Event::Change);
  });
}

bool TabPanel::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void TabPanel::setTabs(const QStringList& names) {
  QSignalBlocker block(bar_);
  while (bar_->count() > 0) bar_->removeTab(0);
  for (QWidget* p : pages_) delete p;
  pages_.clear();
  for (const QString& n : names) {
    bar_->addTab(n);
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    pages_.push_back(page);
  }
  bar_->setCurrentIndex(names.isEmpty() ? -1 : 0);
  layoutPages();
  showPage(bar_->currentIndex());
}

void TabPanel::setTabFont(const QFont& f) {
  bar_->setFont(f);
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
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == index);
}

void TabPanel::layoutPages() {
  const int barH = bar_->sizeHint().height();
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

void PagePanel::setPageCount(int n) {
  while (static_cast<int>(pages_.size()) > n) {
    delete pages_.back();
    pages_.pop_back();
  }
  while (static_cast<int>(pages_.size()) < n) {
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    page->setGeometry(rect());
    pages_.push_back(page);
  }
  if (value_ >= n) value_ = 0;
  for (int i = 0; i < n; ++i) pages_[i]->setVisible(i == value_);
}

void PagePanel::setValue(int v) {
  if (v < 0 || v >= pageCount())
    throw std::out_of_range("page panel " + name() + ": no page " + std::to_string(v));
  if (v == value_) return;
  value_ = v;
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

// ---------------------------------------------------------------------------------------------
// ContextualMenu

ContextualMenu::ContextualMenu(Window* window, std::string name, QWidget* parent)
    : QMenu(parent), Control(window, Kind::ContextualMenu, std::move(name)) {}

bool ContextualMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void ContextualMenu::addRow(const QString& text) { addAction(text); }

void ContextualMenu::addSeparatorRow() { addSeparator(); }

QStringList ContextualMenu::rowTexts() const {
  QStringList out;
  for (QAction* a : actions()) out << (a->isSeparator() ? QString() : a->text());
  return out;
}

void ContextualMenu::popupAt(const QPoint& globalPos) {
  QAction* chosen = exec(globalPos);
  if (chosen && !chosen->isSeparator()) choose(chosen->text());
}

void ContextualMenu::choose(const QString& rowText) {
  if (!armed()) return;
  if (auto* h = handler<RowActionHandler>(Event::Action)) (*h)(owner(), rowText);
}

}  // namespace platform
