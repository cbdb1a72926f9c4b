// The main window's handlers of Permutations, Combinations, Factorial and Exponent Law: each
// reads its fields, runs the tool's computation and writes the result (and the count field's
// colour) back.
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// Read `permutationn` / `permutationk` (or the Combinations pair) through the main window's
// accessor and write the result field; they work while the window is still being built.
void permutationsmethod();
void combinationmethod();

// Count fields: above the limit the field turns blue and its tool's result is emptied;
// otherwise it turns black and the tool computes.
void permutationn_TextChange(platform::Window& w);
void permutationk_TextChange(platform::Window& w);
void combinationn_TextChange(platform::Window& w);
void combinationk_TextChange(platform::Window& w);
// Gives the field its digits-only mask on every change, then the count rule and the factorial.
void factorialsource_TextChange(platform::Window& w);

// Exponent Law: `basefield` to the power `exponentfield` into `expbasefield`.
void basefield_TextChange(platform::Window& w);
void exponentfield_TextChange(platform::Window& w);

}  // namespace mainwindow_handlers
