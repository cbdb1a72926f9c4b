#pragma once

// The formula help panel below the tab panel: each tool's "?" button names its formula and
// explains it in a sentence or two. The tabs bind their buttons' "Action" to these.
namespace platform {
class Window;
}

namespace mainwindow_handlers {

// The explanation of the expected method, as the panel shows it; the expected method's window
// shows it too.
extern const char kExpectedMethodExplanation[];

void PushButton1_Action(platform::Window& w);   // Permutations
void PushButton2_Action(platform::Window& w);   // Combinations
void PushButton14_Action(platform::Window& w);  // Counting Permutations
void PushButton15_Action(platform::Window& w);  // Factorial
void PushButton16_Action(platform::Window& w);  // Exponent Law
void PushButton17_Action(platform::Window& w);  // Binomial (reads binomialapprox)
void PushButton18_Action(platform::Window& w);  // Hypergeometric
void PushButton23_Action(platform::Window& w);  // Probability Relation
void PushButton24_Action(platform::Window& w);  // Conditional Probability
void PushButton25_Action(platform::Window& w);  // Bayes' Theorem
void PushButton20_Action(platform::Window& w);  // Geometric Distribution
void PushButton21_Action(platform::Window& w);  // Negative Binomial Distribution
void PushButton19_Action(platform::Window& w);  // Expected Method (also shows its window)
void PushButton22_Action(platform::Window& w);  // Margin of Error
void PushButton26_Action(platform::Window& w);  // Confidence Interval

}  // namespace mainwindow_handlers
