// What a line edit shows, not only what it holds.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <vector>

#include "platform/textfields.h"
#include "platform/textfit.h"

namespace inview {

// A line edit like `field` (size, style, colours, frame, alignment, margins), unfocused, showing
// `text` in `font` from its first character.
inline void makeTwin(QLineEdit& twin, const QLineEdit& field, const QString& text,
                     const QFont& font) {
  twin.setStyle(field.style());
  twin.setFont(font);
  twin.setPalette(field.palette());
  twin.setFrame(field.hasFrame());
  twin.setAlignment(field.alignment());
  twin.setTextMargins(field.textMargins());
  twin.resize(field.size());
  twin.setText(text);
  twin.setCursorPosition(0);
}

// Whether two pictures of a field are the same inside its frame, which the style may draw apart
// for a window in front.
inline bool sameInside(const QWidget& field, const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  const qreal ratio = a.devicePixelRatio();
  const QRect inner = field.rect().adjusted(4, 4, -4, -4);
  for (int y = inner.top() * ratio; y <= inner.bottom() * ratio; ++y)
    for (int x = inner.left() * ratio; x <= inner.right() * ratio; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// Whether a field's picture is that of an unfocused line edit like it holding `text` in `font`
// from its first character.
inline ::testing::AssertionResult drawnAs(QLineEdit& field, const QString& text,
                                          const QFont& font) {
  QLineEdit twin;
  makeTwin(twin, field, text, font);
  if (!sameInside(field, field.grab().toImage(), twin.grab().toImage()))
    return ::testing::AssertionFailure()
           << "the field's picture is not that of \"" << text.toStdString() << '"';
  return ::testing::AssertionSuccess();
}

// Whether a label's strokes, whatever the window behind them, are those of a label like it
// (its lines broken at blanks where it breaks them) holding `text` in `font`.
inline ::testing::AssertionResult drawnAs(QLabel& label, const QString& text, const QFont& font) {
  QLabel twin;
  twin.setStyle(label.style());
  twin.setFont(font);
  twin.setPalette(label.palette());
  twin.setAlignment(label.alignment());
  twin.setWordWrap(label.wordWrap());
  twin.setAutoFillBackground(label.autoFillBackground());
  twin.resize(label.size());
  twin.setText(text);
  const QImage drawn = label.grab().toImage(), expected = twin.grab().toImage();
  bool same = drawn.size() == expected.size();
  for (int y = 0; same && y < drawn.height(); ++y)
    for (int x = 0; same && x < drawn.width(); ++x)
      same = (qGray(drawn.pixel(x, y)) < 128) == (qGray(expected.pixel(x, y)) < 128);
  if (!same)
    return ::testing::AssertionFailure()
           << "the text's picture is not that of \"" << text.toStdString() << '"';
  return ::testing::AssertionSuccess();
}

// The numbers a text holds, in order.
inline std::vector<QString> numbersIn(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
  std::vector<QString> found;
  for (auto it = number.globalMatch(text); it.hasNext();) found.push_back(it.next().captured());
  return found;
}

// Whether `drawn` holds the numbers of `text`, each as it stands or rounded to the digits it
// shows: within half a unit of its last digit.
inline ::testing::AssertionResult sameNumbers(const QString& text, const QString& drawn) {
  const std::vector<QString> held = numbersIn(text), shown = numbersIn(drawn);
  if (held.size() != shown.size())
    return ::testing::AssertionFailure() << '"' << drawn.toStdString() << "\" holds "
                                         << shown.size() << " numbers, not " << held.size();
  for (std::size_t i = 0; i < held.size(); ++i) {
    const double value = held[i].toDouble(), rounded = shown[i].toDouble();
    // The place of the last digit shown: its exponent less the digits after the point.
    const qsizetype e = shown[i].indexOf(QChar('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? shown[i] : shown[i].left(e);
    const qsizetype point = mantissa.indexOf(QChar('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e < 0 ? 0 : shown[i].mid(e + 1).toInt();
    const double unit = std::pow(10.0, exponent - decimals);
    if (!(std::abs(value - rounded) <= unit * (0.5 + 1e-9)))
      return ::testing::AssertionFailure() << '"' << shown[i].toStdString() << "\" is not "
                                           << held[i].toStdString() << " rounded";
  }
  return ::testing::AssertionSuccess();
}

// Whether a field shows a number too wide for it whole: its picture is that of an ordinary line
// edit holding the text the field says it draws (in a smaller font, or rounded to fewer
// digits), that text's numbers are those of the field's text, rounded, and it has the first
// characters and the end (its exponent) given, in a readable size.
inline ::testing::AssertionResult showsWhole(platform::EditField& field, const QString& first,
                                             const QString& last) {
  const QString text = field.text();
  const platform::ShownText shown = field.shownText();
  if (!shown.fitted)
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is drawn as it is";
  if (!shown.text.startsWith(first) || !shown.text.endsWith(last))
    return ::testing::AssertionFailure()
           << '"' << text.toStdString() << "\" drawn as \"" << shown.text.toStdString()
           << "\", not " << first.toStdString() << "…" << last.toStdString();
  if (auto same = sameNumbers(text, shown.text); !same) return same;
  if (QFontInfo(shown.font).pixelSize() < platform::kSmallestNumberPixels)
    return ::testing::AssertionFailure()
           << "drawn " << QFontInfo(shown.font).pixelSize() << " pixels high";
  return drawnAs(field, shown.text, shown.font);
}

// Whether a field is drawn as an ordinary line edit draws its text, in its own font.
inline ::testing::AssertionResult drawnAsItIs(platform::EditField& field) {
  if (field.shownText().fitted) return ::testing::AssertionFailure() << "drawn fitted";
  return drawnAs(field, field.text(), field.font());
}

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
  makeTwin(twin, field, text.left(n), field.font());

  const QImage shown = field.grab().toImage();
  const QImage start = twin.grab().toImage();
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

// Whether a one-line static text shows a text holding numbers, too wide for it, whole: its
// picture is that of a label holding the text it says it draws (smaller, or rounded), whose
// numbers are those of its text, rounded, and which has the first and the last characters given.
inline ::testing::AssertionResult showsWhole(platform::StaticText& label, const QString& first,
                                             const QString& last) {
  const platform::ShownText shown = label.shownText();
  if (!shown.fitted)
    return ::testing::AssertionFailure()
           << '"' << label.text().toStdString() << "\" is drawn as it is";
  if (!shown.text.startsWith(first) || !shown.text.endsWith(last))
    return ::testing::AssertionFailure() << "drawn as \"" << shown.text.toStdString() << '"';
  if (auto same = sameNumbers(label.text(), shown.text); !same) return same;
  return drawnAs(label, shown.text, shown.font);
}

}  // namespace inview
