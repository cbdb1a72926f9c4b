/*
 * Paints a backdrop picture and then the window's "Paint" handler, and passes mouse presses to its
 * "MouseDown" handler. A picture source is decoded only when the picture is first needed.
 */
#include "platform/canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Canvas::Canvas(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::Canvas, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

bool Canvas::accepts(Event e) const {
  return Control::accepts(e) || e == Event::Paint || e == Event::MouseDown;
}

void Canvas::applyKindDesign(const Row& row) {
  if (row.picture) setBackdrop(row.picture);
  // The colour the canvas erases to, under the see-through parts of its picture.
  if (row.backColor) setPaletteColour(this, QPalette::Window, *row.backColor, true);
}

const Backdrop& Canvas::picture() const {
  if (pending_) {
    // The source is moved out and cleared before it runs, so it is decoded only once.
    const PictureSource source = std::move(pending_);
    pending_ = nullptr;
    backdrop_ = source();
  }
  return backdrop_;
}

const QPixmap& Canvas::backdrop() const { return picture().pixmap(); }

void Canvas::setBackdrop(Backdrop b) {
  // The pending source is dropped so that a later paint cannot replace this picture with it.
  pending_ = nullptr;
  backdrop_ = std::move(b);
  update();
}

void Canvas::setBackdrop(PictureSource source) {
  backdrop_ = Backdrop();
  pending_ = std::move(source);
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));  // erases the background
  // picture() decodes any pending source before backdrop_ is drawn.
  if (!picture().isNull()) drawBackdrop(p, backdrop_);
  if (!armed()) return;
  if (auto* h = handler<PaintHandler>(Event::Paint)) (*h)(owner(), p);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  if (armed())
    if (auto* h = handler<MouseDownHandler>(Event::MouseDown)) {
      const QPoint at = e->position().toPoint();
      // A handler returning true consumes the press; otherwise the widget's default handling runs.
      if ((*h)(owner(), at.x(), at.y())) return;
    }
  QWidget::mousePressEvent(e);
}

}  // namespace platform
