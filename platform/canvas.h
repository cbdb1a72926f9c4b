// The canvas: a backdrop picture and the window's own drawing.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <string>

#include "platform/control.h"

namespace platform {

class Canvas : public QWidget, public Control {
  Q_OBJECT
 public:
  Canvas(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // The background picture at its own resolution; a null pixmap means none.
  const QPixmap& backdrop() const;
  void setBackdrop(Backdrop b);
  // The picture of the window's design: asked for once, when the canvas is first painted or its
  // picture first wanted, so that a canvas on a hidden tab or in a closed window costs no
  // decoding at start.
  void setBackdrop(PictureSource source);

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  const Backdrop& picture() const;

  mutable Backdrop backdrop_;
  mutable PictureSource pending_;
};

}  // namespace platform
