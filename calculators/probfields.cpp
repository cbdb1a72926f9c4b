/*
 * Turns a probability into a result field's text and colour, and tells when the sum selector's
 * range shows.
 */
#include "calculators/probfields.h"

#include "numbers/numbertext.h"

namespace calc {

facts::Rgb probabilityColour(std::string_view text) {
  const double v = numbers::val(text);
  if (v > 1.0) return facts::kRed;
  if (v < 0.0) return facts::kRed;
  return facts::kBlack;
}

bool sumRangeShown(int row) { return row != kJustK; }

ProbabilityText probabilityText(double value) {
  ProbabilityText out;
  out.text = numbers::str(value);
  // Coloured from the written text, as the field's own text change would colour it.
  out.colour = probabilityColour(out.text);
  return out;
}

}  // namespace calc
