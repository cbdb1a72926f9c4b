// Shared pieces of the probability tools: the colour of a probability text and the sum selector
// ("Just k:" / "Sum from").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "facts/colour.h"

namespace calc {

// Red when the text's leading number lies above 1 or below 0, black otherwise (empty text and
// text without a number read as 0: black). Used by every probability input and result field.
facts::Rgb probabilityColour(std::string_view text);

// Rows of the four sum selectors, in the order the selector's open handler adds them; it then
// selects row 0.
inline constexpr int kJustK = 0;
inline constexpr int kSumFrom = 1;
inline constexpr std::array<std::string_view, 2> kSumSelectorRows{"Just k:", "Sum from"};

// Whether the selector's "to:" label and k' field are shown: hidden for row 0, shown otherwise.
// The selector's change handler first recomputes the tool, then applies this (label, then field).
bool sumRangeShown(int row);

// What a tool writes into its probability result field. `written` is false when the tool leaves
// the field as it is; `colour` is what the field's own text change makes of `text`.
struct ProbabilityText {
  bool written = true;
  std::string text;
  facts::Rgb colour = facts::kBlack;
};
ProbabilityText probabilityText(double value);

}  // namespace calc
