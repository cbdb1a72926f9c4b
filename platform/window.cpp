#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

// The content area below the menu bar; it draws the window's background picture.
class Content : public QWidget {
 public:
  Content(QWidget* parent, const Backdrop* backdrop) : QWidget(parent), backdrop_(backdrop) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (backdrop_->isNull()) return;
    QPainter p(this);
    drawBackdrop(p, *backdrop_);
  }

 private:
  const Backdrop* backdrop_;
};

bool isBox(Kind k) { return k == Kind::GroupBox || k == Kind::RoundRectangle; }

// Whether a tab stop takes the focus now: it shows in the window and is enabled.
bool takesTab(const QWidget* w, const QWidget* window) {
  return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled();
}

}  // namespace

Window::Window(const QString& className) : Window(className, Design(), nullptr) {}

Window::Window(const QString& className, const Design& design)
    : Window(className, Design(), &design) {}

Window::Window(const QString& className, Design&& design)
    : Window(className, std::move(design), nullptr) {}

// The own design is a member, reached only once it is made: from the members after it.
Window::Window(const QString& className, Design&& own, const Design* shared)
    : QWidget(nullptr),
      className_(className),
      content_(new Content(this, &backdrop_)),
      ownDesign_(std::move(own)),
      design_(shared ? shared : &ownDesign_) {
  setObjectName(className);
  content_->setObjectName(className + QStringLiteral("_content"));
  setAttribute(Qt::WA_DeleteOnClose);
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

void Window::showInFront() {
  show();
  raise();
  activateWindow();
}

void Window::setVisible(bool visible) {
  if (isWindow() && visible != isVisible()) {
    if (!visible) {
      left_ = geometry();
    } else if (QWindow* handle = windowHandle(); handle && left_.isValid()) {
      // A place the program sets, unlike one the window manager chose, is one the window
      // manager keeps when the window is mapped again.
      handle->setGeometry(left_);
    }
  }
  QWidget::setVisible(visible);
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

void Window::setBackdrop(Backdrop b) {
  backdrop_ = std::move(b);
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
    if (QWidget* holder = control(row.container).holder(row.containerPage)) return holder;
    throw std::logic_error(row.name + ": " + row.container + " holds no controls");
  }
  if (row.page > 0) {
    for (Control* c : order_)
      if (c->kind() == Kind::TabPanel) return c->holder(row.page);
    throw MissingObject(row.name + ": the window has no tab panel");
  }
  return content_;
}

Control& Window::createControl(const Row& row) {
  if (byName_.count(row.name)) throw std::logic_error("control " + row.name + " created twice");
  QWidget* parent = parentFor(row);
  Control* c = makeControl(this, row, parent);
  QWidget* w = c->widget();
  w->setObjectName(QString::fromStdString(row.name));
  byName_[row.name] = c;
  order_.push_back(c);

  // Design rows place a control in window coordinates, whatever its parent.
  if (row.kind != Kind::ContextualMenu) {
    const QPoint origin = parent == content_ ? QPoint(0, 0) : parent->mapTo(content_, QPoint(0, 0));
    w->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    w->setVisible(row.visible);
  }
  c->applyDesign(row);

  // Events, only now: the design above raised none.
  for (const Binding& b : row.events) c->bind(b);
  c->arm();

  // The window sees the keys of the control and of its part that takes them.
  byWidget_[w] = c;
  w->installEventFilter(this);
  if (QWidget* k = c->keyWidget(); k != w) {
    byWidget_[k] = c;
    k->installEventFilter(this);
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
    QWidget* w = c->keyWidget();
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
      if (b->pressedByReturn() && b->isVisible() && b->isEnabled()) return b;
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

// Waits until the X server has taken every request sent to it so far: the answer to a request
// comes only after the server has carried out all those before it. Nothing to wait for on a
// platform without a server (offscreen).
void waitForWindowSystem() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// Watches a window for its first paint event, then runs its work once, when that picture has
// reached the window system. The paint event comes in the middle of the paint pass, which ends
// with the picture handed to the connection; one turn of the event loop later that has
// happened, and a round trip to the X server then tells that the server has drawn it. Work that
// loads libraries would otherwise run before the picture is on screen.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, QObject* context, std::function<void()> run, int latestMs)
      : QObject(context), window_(&window), run_(std::move(run)) {
    window.installEventFilter(this);
    QTimer::singleShot(latestMs, this, [this] { fire(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        waitForWindowSystem();
        fire();
      });
    }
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
