#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// The content area below the menu bar; it draws the window's background picture.
class Content : public QWidget {
 public:
  Content(QWidget* parent, const QPixmap* backdrop) : QWidget(parent), backdrop_(backdrop) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (backdrop_->isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, *backdrop_);
  }

 private:
  const QPixmap* backdrop_;
};

// The application's style without the focus frame of text fields, for the fields whose design
// has no focus ring.
class NoFocusFrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement pe, const QStyleOption* option, QPainter* p,
                     const QWidget* w) const override {
    if (option && (option->state & State_HasFocus) &&
        (pe == PE_FrameLineEdit || pe == PE_PanelLineEdit || pe == PE_Frame ||
         pe == PE_FrameFocusRect)) {
      if (pe == PE_FrameFocusRect) return;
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

QStyle* noFocusFrameStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new NoFocusFrameStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

bool isBox(Kind k) { return k == Kind::GroupBox || k == Kind::RoundRectangle; }

// Whether a tab stop takes the focus now: it shows in the window and is enabled.
bool takesTab(const QWidget* w, const QWidget* window) {
  return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled();
}

bool tabStopByDefault(Kind k) {
  switch (k) {
    case Kind::TabPanel:
    case Kind::EditField:
    case Kind::ListBox:
    case Kind::PopupMenu:
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
      return true;
    default:
      return false;
  }
}

Qt::Alignment horizontal(Align a, Align fallback) {
  switch (a == Align::Default ? fallback : a) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

QFont designFont(const Row& row) {
  QFont f = QApplication::font();
  // Every attribute set explicitly, so that a container's font never leaks into its children.
  f.setFamily(f.family());
  // Design font sizes are pixels: a control's text keeps its size on any screen.
  if (row.fontSize > 0)
    f.setPixelSize(row.fontSize);
  else if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF());
  f.setBold(row.bold);
  f.setItalic(false);
  f.setUnderline(false);
  return f;
}

// Gives a widget its design font unless it already shows that font (the one it inherits from
// its parent, usually): a font of a widget's own costs, and for a pop-up menu it also makes the
// popup at once.
void applyFont(QWidget* w, const QFont& f) {
  if (w->font() != f) w->setFont(f);
}

// Whether the widget's palette already shows colour `c` for `role` in the groups that the
// control's colour setter writes (Active and Inactive, and Disabled where `disabledToo`): the
// design colour then needs no palette of the control's own.
bool paletteShows(const QWidget* w, QPalette::ColorRole role, Rgb c, bool disabledToo) {
  const QPalette& p = w->palette();
  const QColor q = toQColor(c);
  return p.color(QPalette::Active, role) == q && p.color(QPalette::Inactive, role) == q &&
         (!disabledToo || p.color(QPalette::Disabled, role) == q);
}

// A text field's design colours (black on white unless the design says otherwise), each only
// where the field does not already show it.
template <class Field>
void applyFieldColours(Field* f, const Row& row) {
  if (const Rgb c = row.textColor.value_or(kBlack); !paletteShows(f, QPalette::Text, c, false))
    f->setTextColour(c);
  if (const Rgb c = row.backColor.value_or(kWhite); !paletteShows(f, QPalette::Base, c, false))
    f->setBackColour(c);
}

}  // namespace

Window::Window(const QString& className) : Window(className, Design()) {}

Window::Window(const QString& className, const Design& design)
    : QWidget(nullptr),
      className_(className),
      content_(new Content(this, &backdrop_)),
      design_(&design) {
  setObjectName(className);
  content_->setObjectName(className + QStringLiteral("_content"));
  setAttribute(Qt::WA_DeleteOnClose);
}

Window::Window(const QString& className, Design&& design) : Window(className, ownDesign_) {
  ownDesign_ = std::move(design);
}

Window::~Window() {
  // The menu bar outlives every window.
  if (menuBar_) {
    menuBar_->hide();
    menuBar_->setParent(nullptr);
  }
}

void Window::build() {
  if (built_) return;
  built_ = true;
  Layout();
  CreateControls();
  for (Control* c : order_) c->raiseOpen();
  // The window starts with the focus on its first tab stop that shows, as Tab would find it.
  if (!focusWidget())
    for (const auto& [w, i] : tabStops_)
      if (takesTab(w, this)) {
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
  if (visibleByDesign_) show();
  Event_Open();
}

void Window::Layout() { applyDesign(design()); }

void Window::applyDesign(const WindowDesign& d) {
  if (!d.title.isNull()) setWindowTitle(d.title);
  visibleByDesign_ = d.visible;
  Qt::WindowFlags flags =
      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (d.closeBox) flags |= Qt::WindowCloseButtonHint;
  if (d.minimise) flags |= Qt::WindowMinimizeButtonHint;
  if (d.zoom && d.resizable) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);

  int top = 0;
  if (d.menuBar) {
    menuBar_ = d.menuBar;
    menuBar_->setParent(this);
    top = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, d.width, top);
    menuBar_->show();
  }
  content_->setGeometry(0, top, d.width, d.height);
  if (d.resizable) {
    resize(d.width, d.height + top);
  } else {
    setFixedSize(d.width, d.height + top);
  }
  if (d.backdrop) setBackdrop(d.backdrop());
}

void Window::setBackdrop(const QPixmap& p) {
  backdrop_ = p;
  content_->update();
}

void Window::CreateControls() {
  for (const Row* r : design_->rows()) createControl(*r);
  finishControls();
  // A design of the window's own is needed no more.
  ownDesign_ = Design();
}

QWidget* Window::parentFor(const Row& row) const {
  if (!row.container.empty()) {
    Control& c = control(row.container);
    switch (c.kind()) {
      case Kind::GroupBox:
      case Kind::RoundRectangle:
        return c.widget();
      case Kind::TabPanel:
        return static_cast<TabPanel&>(c).page(row.containerPage - 1);
      case Kind::PagePanel:
        return static_cast<PagePanel&>(c).page(row.containerPage - 1);
      default:
        throw std::logic_error(row.name + ": " + row.container + " holds no controls");
    }
  }
  if (row.page > 0) {
    for (Control* c : order_)
      if (c->kind() == Kind::TabPanel) return static_cast<TabPanel*>(c)->page(row.page - 1);
    throw MissingObject(row.name + ": the window has no tab panel");
  }
  return content_;
}

Control& Window::createControl(const Row& row) {
  if (byName_.count(row.name)) throw std::logic_error("control " + row.name + " created twice");
  QWidget* parent = parentFor(row);

  Control* c = nullptr;
  switch (row.kind) {
    case Kind::StaticText:
      c = new StaticText(this, row.name, parent);
      break;
    case Kind::EditField:
      if (row.multiline)
        c = new MultilineEditField(this, row.name, parent);
      else
        c = new EditField(this, row.name, parent);
      break;
    case Kind::PushButton:
      c = new PushButton(this, row.name, parent);
      break;
    case Kind::BevelButton:
      c = new BevelButton(this, row.name, parent);
      break;
    case Kind::CheckBox:
      c = new CheckBox(this, row.name, parent);
      break;
    case Kind::RadioButton:
      c = new RadioButton(this, row.name, parent);
      break;
    case Kind::PopupMenu:
      c = new PopupMenu(this, row.name, parent);
      break;
    case Kind::ListBox:
      c = new ListBox(this, row.name, parent);
      break;
    case Kind::Canvas:
      c = new Canvas(this, row.name, parent);
      break;
    case Kind::GroupBox:
      c = new GroupBox(this, row.name, parent);
      break;
    case Kind::RoundRectangle:
      c = new RoundRectangle(this, row.name, parent);
      break;
    case Kind::TabPanel:
      c = new TabPanel(this, row.name, parent);
      break;
    case Kind::PagePanel:
      c = new PagePanel(this, row.name, parent);
      break;
    case Kind::ContextualMenu:
      c = new ContextualMenu(this, row.name, parent);
      break;
  }
  QWidget* w = c->widget();
  w->setObjectName(QString::fromStdString(row.name));
  byName_[row.name] = c;
  byWidget_[w] = c;
  order_.push_back(c);

  // A formula canvas gets its picture before the rest of its design.
  if (row.kind == Kind::Canvas && row.picture) static_cast<Canvas*>(c)->setBackdrop(row.picture);

  // Design.
  if (row.kind != Kind::ContextualMenu) {
    const QPoint origin = parent == content_ ? QPoint(0, 0) : parent->mapTo(content_, QPoint(0, 0));
    w->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    w->setVisible(row.visible);
  }
  w->setEnabled(row.enabled);
  if (!row.helpTag.empty()) w->setToolTip(QString::fromStdString(row.helpTag));
  const QFont font = designFont(row);
  const QString text = QString::fromStdString(row.text);

  bool tabStop = row.tabStop.value_or(tabStopByDefault(row.kind));
  switch (row.kind) {
    case Kind::StaticText: {
      auto* s = static_cast<StaticText*>(c);
      applyFont(s, font);
      s->setWordWrap(row.multiline);
      s->setText(text);
      s->setAlignment(horizontal(row.align, Align::Right) |
                      (row.multiline ? Qt::AlignTop : Qt::AlignVCenter));
      // The disabled colour counts only for a text the design disables.
      if (const Rgb colour = row.textColor.value_or(kBlack);
          !paletteShows(s, QPalette::WindowText, colour, !row.enabled))
        s->setTextColour(colour);
      if (row.backColor) {
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, toQColor(*row.backColor));
        s->setPalette(p);
      }
      break;
    }
    case Kind::EditField: {
      if (auto* m = dynamic_cast<MultilineEditField*>(c)) {
        applyFont(m, font);
        if (!row.border) m->setFrameShape(QFrame::NoFrame);
        m->setReadOnly(row.readOnly);
        // A read-only text passes Tab on; an editable one takes it as text.
        m->setTabChangesFocus(row.readOnly);
        m->setVerticalScrollBarPolicy(row.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy(row.horizontalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
        m->setLineWrapMode(row.horizontalScrollBar ? QPlainTextEdit::NoWrap
                                                   : QPlainTextEdit::WidgetWidth);
        QTextOption option = m->document()->defaultTextOption();
        option.setAlignment(horizontal(row.align, Align::Left));
        m->document()->setDefaultTextOption(option);
        applyFieldColours(m, row);
        m->setText(text);
        if (!row.focusRing) m->setStyle(noFocusFrameStyle());
        break;
      }
      auto* e = static_cast<EditField*>(c);
      e->setReadOnly(row.readOnly);
      applyFont(e, font);
      e->setFrame(row.border);
      e->setAlignment(horizontal(row.align, Align::Left) | Qt::AlignVCenter);
      applyFieldColours(e, row);
      if (!row.mask.empty()) e->setMask(row.mask);
      e->setText(text);
      if (!row.focusRing) e->setStyle(noFocusFrameStyle());
      if (row.editClass) {
        e->setEditClass(row.editClass);
        if (!row.tabStop) tabStop = row.editClass->tabStop;
      }
      break;
    }
    case Kind::PushButton:
    case Kind::BevelButton: {
      auto* b = static_cast<PushButton*>(c);
      applyFont(b, font);
      b->setCaption(text);
      b->setProperty("quorvaneDefault", row.defaultButton);
      // Drawn as the default button; the window presses it on Return (keyPressEvent).
      b->setDefault(row.defaultButton);
      if (row.kind == Kind::BevelButton) tabStop = row.tabStop.value_or(false);
      break;
    }
    case Kind::CheckBox: {
      auto* b = static_cast<CheckBox*>(c);
      applyFont(b, font);
      b->setCaption(text);
      b->setChecked(row.checked);
      break;
    }
    case Kind::RadioButton: {
      auto* b = static_cast<RadioButton*>(c);
      applyFont(b, font);
      b->setCaption(text);
      b->setChecked(row.checked);
      break;
    }
    case Kind::PopupMenu: {
      auto* p = static_cast<PopupMenu*>(c);
      applyFont(p, font);
      break;
    }
    case Kind::ListBox: {
      auto* l = static_cast<ListBox*>(c);
      applyFont(l, font);
      applyFont(l->horizontalHeader(), font);
      l->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
      if (!row.border) l->setFrameShape(QFrame::NoFrame);
      l->setColumnCount(row.columnCount);
      l->setColumnWidths(QString::fromStdString(row.columnWidths));
      for (std::size_t i = 0; i < row.headings.size(); ++i)
        l->setHeading(static_cast<int>(i), QString::fromStdString(row.headings[i]));
      l->setHasHeading(row.hasHeading);
      l->setFocusRing(row.focusRing);
      break;
    }
    case Kind::Canvas:
      // The colour the canvas erases to, under the see-through parts of its picture.
      if (row.backColor) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, toQColor(*row.backColor));
        w->setPalette(p);
      }
      break;
    case Kind::GroupBox: {
      auto* g = static_cast<GroupBox*>(c);
      applyFont(g, font);
      g->setCaption(text);
      break;
    }
    case Kind::RoundRectangle: {
      auto* r = static_cast<RoundRectangle*>(c);
      if (row.fill) r->setFill(*row.fill);
      if (row.borderColor) r->setBorderColour(*row.borderColor);
      r->setBorderWidth(row.borderWidth);
      break;
    }
    case Kind::TabPanel: {
      auto* t = static_cast<TabPanel*>(c);
      t->setTabFont(font);
      QString names = text;
      names.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
      names.replace(QChar('\n'), QChar(0x0D));
      t->setTabs(names.split(QChar(0x0D), Qt::SkipEmptyParts));
      if (t->count() > 0 && row.value > 0) {
        QSignalBlocker block(t->tabBar());
        t->setValue(row.value);
      }
      break;
    }
    case Kind::PagePanel: {
      auto* p = static_cast<PagePanel*>(c);
      p->setPageCount(std::max(row.pageCount, 1));
      if (row.value > 0) p->setValue(row.value);
      break;
    }
    case Kind::ContextualMenu: {
      applyFont(static_cast<ContextualMenu*>(c), font);
      break;
    }
  }
  if (row.kind != Kind::ContextualMenu && row.kind != Kind::Canvas &&
      row.kind != Kind::StaticText && !isBox(row.kind) && row.kind != Kind::PagePanel)
    w->setFocusPolicy(tabStop ? Qt::StrongFocus
                              : (row.kind == Kind::BevelButton ? Qt::NoFocus : Qt::ClickFocus));
  if (row.kind == Kind::TabPanel)
    static_cast<TabPanel*>(c)->tabBar()->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);

  // Events, only now: the design above raised none.
  for (const Binding& b : row.events) c->bind(b);
  c->arm();

  w->installEventFilter(this);
  if (row.kind == Kind::TabPanel) {
    QWidget* bar = static_cast<TabPanel*>(c)->tabBar();
    byWidget_[bar] = c;
    bar->installEventFilter(this);
  }
  return *c;
}

bool Window::offArea(const Row& row) const {
  return !QRect(row.left, row.top, row.width, row.height).intersects(content_->rect());
}

void Window::finishControls() {
  // One control per row, in the same order.
  const std::vector<const Row*>& rows = design_->rows();
  // Boxes lie behind the controls in their area; a larger box behind a smaller one.
  std::vector<std::pair<const Row*, Control*>> boxes;
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (isBox(order_[i]->kind())) boxes.push_back({rows[i], order_[i]});
  std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
    return a.first->width * a.first->height < b.first->width * b.first->height;
  });
  for (auto& [row, box] : boxes) box->widget()->lower();

  // Controls beyond the content area are never seen, so they never take the focus.
  tabStops_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Control* c = order_[i];
    if (c->kind() == Kind::ContextualMenu) continue;
    QWidget* w = c->kind() == Kind::TabPanel ? static_cast<TabPanel*>(c)->tabBar() : c->widget();
    if (offArea(*rows[i])) {
      w->setFocusPolicy(Qt::NoFocus);
      c->widget()->setFocusPolicy(Qt::NoFocus);
      continue;
    }
    if (w->focusPolicy() & Qt::TabFocus) tabStops_.push_back({w, i});
  }
  // Tab order: creation order. Qt's chain follows it too, for the focus a window gets when it
  // becomes active; the Tab key itself goes by tabStops_ (focusNextPrevChild).
  for (std::size_t i = 1; i < tabStops_.size(); ++i)
    QWidget::setTabOrder(tabStops_[i - 1].first, tabStops_[i].first);
}

int Window::tabPlace(QWidget* focus) const {
  // The control holding the focus: the widget itself, or the control it is part of (a list's
  // cell editor, a tab panel's bar).
  std::size_t at = order_.size();
  for (QWidget* w = focus; w && w != this && at == order_.size(); w = w->parentWidget()) {
    auto it = byWidget_.find(w);
    if (it != byWidget_.end())
      at = static_cast<std::size_t>(std::find(order_.begin(), order_.end(), it->second) -
                                    order_.begin());
  }
  if (at == order_.size()) return -1;
  int place = -1;
  for (std::size_t s = 0; s < tabStops_.size() && tabStops_[s].second <= at; ++s)
    place = static_cast<int>(s);
  return place;
}

bool Window::focusNextPrevChild(bool next) {
  if (tabStops_.empty()) return QWidget::focusNextPrevChild(next);
  // The window's own focus widget: the one that has the focus while the window is active.
  QWidget* focus = focusWidget();
  const int n = static_cast<int>(tabStops_.size());
  const int place = tabPlace(focus);
  // A control that is no tab stop itself (a result field the user clicked) sits between the
  // stop created before it and the one after it.
  const bool onStop = place >= 0 && focus &&
                      (tabStops_[static_cast<std::size_t>(place)].first == focus ||
                       tabStops_[static_cast<std::size_t>(place)].first->isAncestorOf(focus));
  const int step = next ? 1 : -1;
  const int from = next || onStop ? place : place + 1;
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    QWidget* w = tabStops_[static_cast<std::size_t>(i)].first;
    if (w == focus) break;
    if (takesTab(w, this)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;
}

bool Window::has(const std::string& name) const { return byName_.count(name) != 0; }

Control& Window::control(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end())
    throw MissingObject(className_.toStdString() + " has no control " + name);
  return *it->second;
}

void Window::Event_Open() {}

void Window::Event_Close() {}

bool Window::Event_KeyDown(const QString&) { return false; }

bool Window::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto it = byWidget_.find(watched);
    if (it != byWidget_.end()) {
      auto* k = static_cast<QKeyEvent*>(event);
      // The focused control's "KeyDown" first, then the window's; a key neither consumes has
      // its ordinary effect.
      if (it->second->raiseKeyDown(k->text())) return true;
      if (Event_KeyDown(k->text())) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

PushButton* Window::defaultButton() const {
  for (Control* c : order_)
    if (auto* b = dynamic_cast<PushButton*>(c))
      if (b->property("quorvaneDefault").toBool() && b->isVisible() && b->isEnabled()) return b;
  return nullptr;
}

void Window::keyPressEvent(QKeyEvent* e) {
  // A key that comes up from a control has been through the window's handler already.
  QWidget* focus = QApplication::focusWidget();
  const bool seen = focus && byWidget_.count(focus);
  if (!seen && Event_KeyDown(e->text())) return;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (PushButton* b = defaultButton()) {
      b->push();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

void Window::closeEvent(QCloseEvent* e) {
  Event_Close();
  e->accept();
}

namespace {

// Watches a window for its first paint event, then runs its work once from the event loop, after
// the rest of that paint pass and its flush.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, QObject* context, std::function<void()> run, int latestMs)
      : QObject(context), window_(&window), run_(std::move(run)) {
    window.installEventFilter(this);
    QTimer::singleShot(latestMs, this, [this] { fire(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint)
      QTimer::singleShot(0, this, [this] { fire(); });
    return false;
  }

 private:
  void fire() {
    if (!run_) return;
    if (window_) window_->removeEventFilter(this);
    auto run = std::move(run_);
    run_ = nullptr;
    deleteLater();
    run();
  }

  QPointer<QWidget> window_;
  std::function<void()> run_;
};

}  // namespace

void afterFirstPaint(QWidget& window, QObject* context, std::function<void()> run, int latestMs) {
  new FirstPaintWatch(window, context, std::move(run), latestMs);
}

}  // namespace platform
