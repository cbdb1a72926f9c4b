// What a line edit shows, not only what it holds.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>

namespace inview {

// Whether a field shows its text from the first character. The field's picture is compared,
// over the width of its first characters, with the picture of an unfocused twin (same size,
// font, colours and style) that holds only those characters and so shows them from its left
// edge. A text that fits the field proves nothing and fails.
inline ::testing::AssertionResult showsItsStart(QLineEdit& field) {
  const QString text = field.text();
  const QFontMetrics fm(field.font());
  const int room = field.contentsRect().width();
  if (fm.horizontalAdvance(text) <= room)
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" fits its field";
  qsizetype n = 0;
  while (n < text.size() && fm.horizontalAdvance(text.left(n + 1)) < room / 2) ++n;
  if (n < 2) return ::testing::AssertionFailure() << "the field is too narrow to compare";

  QLineEdit twin;
  twin.setStyle(field.style());
  twin.setFont(field.font());
  twin.setPalette(field.palette());
  twin.setFrame(field.hasFrame());
  twin.setAlignment(field.alignment());
  twin.setTextMargins(field.textMargins());
  twin.resize(field.size());
  twin.setText(text.left(n));
  twin.setCursorPosition(0);

  const QImage shown = field.grab().toImage();
  const QImage start = twin.grab().toImage();
  if (qEnvironmentVariableIsSet("INVIEW_DUMP")) {
    shown.save("/tmp/inview_shown.png");
    start.save("/tmp/inview_start.png");
  }
  // Inside the frame, which the style may draw apart for a window in front.
  const qreal ratio = shown.devicePixelRatio();
  const QRect inner = field.rect().adjusted(4, 4, -4, -4);
  const int upTo = fm.horizontalAdvance(text.left(n - 1)) * ratio;
  for (int y = inner.top() * ratio; y <= inner.bottom() * ratio; ++y)
    for (int x = inner.left() * ratio; x < upTo; ++x)
      if (shown.pixel(x, y) != start.pixel(x, y))
        return ::testing::AssertionFailure()
               << '"' << text.toStdString() << "\" does not show \"" << text.left(n).toStdString()
               << "\" at its left edge (pixel " << x << ", " << y << " differs)";
  return ::testing::AssertionSuccess();
}

}  // namespace inview
