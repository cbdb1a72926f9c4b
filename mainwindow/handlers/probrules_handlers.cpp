/*
 * Handles the Probability Relation and Conditional Probability tools. A text change in any input
 * field first recolours that field and then recomputes its tool. For the relation fields,
 * `probrelationmethod` writes the union of probrel1–3 into probrel4. For the con and prob fields,
 * `conmethod` reads four given probabilities and four priors and writes the total probability into
 * probresult. The three radio buttons solve one of probrel1–3 under `QuietWrites`, so `donothing`
 * is 0 during the write and 1 once the solve returns.
 */
#include "mainwindow/handlers/probrules_handlers.h"

#include <array>
#include <optional>
#include <string>

#include "calculators/probrules.h"
#include "mainwindow/handlers/probfields_handlers.h"
#include "mainwindow/mainwindow.h"
#include "platform/textfields.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

void relationField(platform::Window& w, const char* field) {
  colourProbabilityField(w.edit(field));
  probrelationmethod();
}

// One solve: the four texts are read first; the write raises the solved field's own text change,
// which recolours it and recomputes P(A∪B) before the button unchecks itself. A field that
// already holds the solved text raises no change of its own, so its handler runs here instead:
// P(A∪B) is rewritten by every solve, in the default form.
void solve(platform::Window& w, calc::RelationTarget target, const char* field,
           void (*fieldChanged)(platform::Window&), const char* button) {
  forms::mainwindow& m = *mainwindow();
  const std::string a = textOf(m, "probrel1");
  const std::string b = textOf(m, "probrel2");
  const std::string ab = textOf(m, "probrel3");
  const std::string u = textOf(m, "probrel4");
  // The guard is created only after all four texts have been read. It stays in place for the write
  // and for any handler that the write raises.
  const forms::mainwindow::QuietWrites quiet(m);
  const calc::RelationSolve solved = calc::solveProbabilityRelation(target, a, b, ab, u);
  platform::EditField& solvedField = m.edit(field);
  if (solvedField.textUtf8() == solved.target)
    fieldChanged(m);
  else
    solvedField.setText(solved.target);
  // The button is unchecked on both branches, after the field has been written or its handler has
  // been run.
  w.radio(button).setValue(false);
}

void conditionalField(platform::Window& w, const char* field) {
  colourProbabilityField(w.edit(field));
  conmethod();
}

}  // namespace

void probrelationmethod() {
  platform::Window& m = *mainwindow();
  const std::string a = textOf(m, "probrel1");
  const std::string b = textOf(m, "probrel2");
  const std::string ab = textOf(m, "probrel3");
  m.edit("probrel4").setText(calc::probabilityUnion(a, b, ab));
}

void probrel1_TextChange(platform::Window& w) { relationField(w, "probrel1"); }
void probrel2_TextChange(platform::Window& w) { relationField(w, "probrel2"); }
void probrel3_TextChange(platform::Window& w) { relationField(w, "probrel3"); }

void RadioButton1_Action(platform::Window& w) {
  // Each button passes its own target, the field to solve, that field's text-change handler and
  // its own name. The three differ in nothing else.
  solve(w, calc::RelationTarget::A, "probrel1", probrel1_TextChange, "RadioButton1");
}
void RadioButton2_Action(platform::Window& w) {
  solve(w, calc::RelationTarget::B, "probrel2", probrel2_TextChange, "RadioButton2");
}
void RadioButton3_Action(platform::Window& w) {
  solve(w, calc::RelationTarget::AB, "probrel3", probrel3_TextChange, "RadioButton3");
}

void conmethod() {
  forms::mainwindow& m = *mainwindow();
  std::array<std::string, 4> given, priors;
  // Field names are built as "con1" to "con4". The temporary string's `c_str` stays valid until
  // the full expression ends, and that includes the `textOf` call.
  for (int i = 0; i < 4; ++i) given[i] = textOf(m, ("con" + std::to_string(i + 1)).c_str());
  for (int i = 0; i < 4; ++i) priors[i] = textOf(m, ("prob" + std::to_string(i + 1)).c_str());
  // The calculator also receives `donothing`. When it returns no value, probresult keeps its
  // previous text.
  const std::optional<std::string> result =
      calc::totalProbability({given[0], given[1], given[2], given[3]},
                             {priors[0], priors[1], priors[2], priors[3]}, m.donothing);
  if (result) m.edit("probresult").setText(*result);
}

void con1_TextChange(platform::Window& w) { conditionalField(w, "con1"); }
void con2_TextChange(platform::Window& w) { conditionalField(w, "con2"); }
void con3_TextChange(platform::Window& w) { conditionalField(w, "con3"); }
void con4_TextChange(platform::Window& w) { conditionalField(w, "con4"); }
void prob1_TextChange(platform::Window& w) { conditionalField(w, "prob1"); }
void prob2_TextChange(platform::Window& w) { conditionalField(w, "prob2"); }
void prob3_TextChange(platform::Window& w) { conditionalField(w, "prob3"); }
void prob4_TextChange(platform::Window& w) { conditionalField(w, "prob4"); }

}  // namespace mainwindow_handlers
