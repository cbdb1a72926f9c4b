// Reading what a picture of a widget shows: the contrast between a text and what it is drawn on.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace guitest {

// Relative luminance of a screen colour (sRGB), 0 for black to 1 for white.
inline double relativeLuminance(const QColor& c) {
  const double rgb[3] = {c.redF(), c.greenF(), c.blueF()};
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  double l = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double v = rgb[i];
    l += weight[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
}

// Contrast ratio from 1:1 (the same) to 21:1 (black on white).
inline double contrastRatio(const QColor& a, const QColor& b) {
  const double x = relativeLuminance(a) + 0.05, y = relativeLuminance(b) + 0.05;
  return std::max(x, y) / std::min(x, y);
}

// The contrast of the text painted in an area of a picture: the background is the area's most
// frequent colour, the text its pixel that stands out most from it (the solid middle of a
// glyph stroke). 1 when the area holds a single colour.
inline double textContrast(const QImage& shot, const QRect& area) {
  QHash<QRgb, int> counts;
  const QRect r = area.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[shot.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  double best = 1.0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    best = std::max(best, contrastRatio(QColor(background), QColor(it.key())));
  return best;
}

}  // namespace guitest
