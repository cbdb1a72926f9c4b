/*
 * Main-window handlers for the Permutations, Combinations, Factorial and Exponent Law tools. Each
 * handler reads field texts as UTF-8, hands them to a calc function that returns the text to show,
 * and writes that text back. The count fields first go through calc::countFieldRule, which picks
 * the field's colour and decides whether the tool may compute at all. The two method functions
 * reach their fields through mainwindow() rather than through a passed window.
 */
#include "mainwindow/handlers/combinatorics_handlers.h"

#include "calculators/combinatorics.h"
#include "calculators/factorial.h"
#include "mainwindow/mainwindow.h"
#include "platform/textfields.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

// The count field rule on the field whose text changed; the tool's other count field is left
// as it is, whatever it holds.
void countFieldChanged(platform::Window& w, const char* field, const char* result,
                       void (*method)()) {
  platform::EditField& f = w.edit(field);
  const calc::CountField rule = calc::countFieldRule(f.textUtf8());
  f.setTextColour(rule.colour);
  // When the rule refuses the text, the result is blanked instead of computed, so an old number
  // never stays beside a refused count.
  if (rule.computes)
    method();
  else
    w.edit(result).setText("");
}

void exponentLaw(platform::Window& w) {
  w.edit("expbasefield")
      .setText(calc::exponentLawResult(w.edit("basefield").textUtf8(),
                                       w.edit("exponentfield").textUtf8()));
}

}  // namespace

// countFieldChanged calls this through a pointer that takes no arguments, so the fields are
// reached through mainwindow().
void permutationsmethod() {
  platform::Window& m = *mainwindow();
  m.edit("permutationresult")
      .setText(calc::permutationsResult(m.edit("permutationn").textUtf8(),
                                        m.edit("permutationk").textUtf8()));
}

void combinationmethod() {
  platform::Window& m = *mainwindow();
  m.edit("combinationresult")
      .setText(calc::combinationsResult(m.edit("combinationn").textUtf8(),
                                        m.edit("combinationk").textUtf8()));
}

void permutationn_TextChange(platform::Window& w) {
  countFieldChanged(w, "permutationn", "permutationresult", permutationsmethod);
}

void permutationk_TextChange(platform::Window& w) {
  countFieldChanged(w, "permutationk", "permutationresult", permutationsmethod);
}

void combinationn_TextChange(platform::Window& w) {
  countFieldChanged(w, "combinationn", "combinationresult", combinationmethod);
}

void combinationk_TextChange(platform::Window& w) {
  countFieldChanged(w, "combinationk", "combinationresult", combinationmethod);
}

void factorialsource_TextChange(platform::Window& w) {
  platform::EditField& source = w.edit("factorialsource");
  // Digits only from the first change on; the design leaves the field without a mask.
  source.setMask("##############");
  // One call returns both the source field's colour and the result text.
  const calc::FactorialOutcome out = calc::factorialResult(source.textUtf8());
  source.setTextColour(out.sourceColour);
  w.edit("factorialresult").setText(out.result);
}

void basefield_TextChange(platform::Window& w) { exponentLaw(w); }

void exponentfield_TextChange(platform::Window& w) { exponentLaw(w); }

}  // namespace mainwindow_handlers
