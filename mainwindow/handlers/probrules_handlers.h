// The main window's handlers of the Probability Relation and Conditional Probabilities tools on
// "Probability (1)".
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// ---- Probability relation ----
// Writes P(A∪B) = (P(A) + P(B)) − P(A∩B) into `probrel4`, which colours itself.
void probrelationmethod();
// Each colours its own field like any probability field, then recomputes P(A∪B).
void probrel1_TextChange(platform::Window& w);
void probrel2_TextChange(platform::Window& w);
void probrel3_TextChange(platform::Window& w);
// Solve P(A), P(B) or P(A∩B) from the other two and P(A∪B): the write into the solved field
// recomputes P(A∪B) (with `donothing` at 0), then the button unchecks itself.
void RadioButton1_Action(platform::Window& w);
void RadioButton2_Action(platform::Window& w);
void RadioButton3_Action(platform::Window& w);

// ---- Conditional probabilities (total probability of B) ----
// Writes P(B) into `probresult`, only while the main window's `donothing` is 1.
void conmethod();
void con1_TextChange(platform::Window& w);
void con2_TextChange(platform::Window& w);
void con3_TextChange(platform::Window& w);
void con4_TextChange(platform::Window& w);
void prob1_TextChange(platform::Window& w);
void prob2_TextChange(platform::Window& w);
void prob3_TextChange(platform::Window& w);
void prob4_TextChange(platform::Window& w);

}  // namespace mainwindow_handlers
