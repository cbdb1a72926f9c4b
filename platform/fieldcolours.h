// The design colours of a text field, shared by the single- and multi-line edit fields.
#pragma once

#include "platform/control.h"
#include "platform/design.h"

namespace platform {

// A text field's design colours (black on white unless the design says otherwise), each only
// where the field does not already show it.
template <class Field>
void applyFieldColours(Field& f, const Row& row) {
  if (const facts::Rgb c = row.textColor.value_or(facts::kBlack);
      !paletteShows(&f, QPalette::Text, c, false))
    f.setTextColour(c);
  if (const facts::Rgb c = row.backColor.value_or(facts::kWhite);
      !paletteShows(&f, QPalette::Base, c, false))
    f.setBackColour(c);
}

}  // namespace platform
