// The main window's handlers of the four distribution tools: Binomial (with its Poisson
// approximation) and Hypergeometric on "Probability (1)", Geometric and Negative Binomial on
// "Probability (Time)". The calculation methods reach their controls through the main window's
// accessor, so they also work while the window is being built.
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// ---- Binomial ----
// Reads n, p, k, lambda, k' and the selector and check box; writes `binomialresult`.
void binomialmethod();
// Writes n*p into `binomiallamda` (whose own change recomputes), then recomputes once more.
void binomialn_TextChange(platform::Window& w);
// Colours p like any probability field, then as binomialn_TextChange.
void binomialp_TextChange(platform::Window& w);
void binomiallamda_TextChange(platform::Window& w);
// Count fields: above 170 the field turns blue and the result is emptied; otherwise black and
// the tool recomputes.
void binomialk_TextChange(platform::Window& w);
void binomialkprime_TextChange(platform::Window& w);
void binomialpop_Open(platform::Window& w);
void binomialpop_Change(platform::Window& w);
// Swaps the formula picture of `Canvas4` to follow the check box, then recomputes.
void binomialapprox_Action(platform::Window& w);

// ---- Hypergeometric ----
void hypermethod();
void hyperwhite_TextChange(platform::Window& w);
void hyperred_TextChange(platform::Window& w);
void hypern_TextChange(platform::Window& w);
void hyperk_TextChange(platform::Window& w);
void hyperkprime_TextChange(platform::Window& w);
void hyperpop_Open(platform::Window& w);
void hyperpop_Change(platform::Window& w);

// ---- Geometric distribution ----
void geometricdistributionmethod();
void geop_TextChange(platform::Window& w);
void geok_TextChange(platform::Window& w);
void geokprime_TextChange(platform::Window& w);
void geopop_Open(platform::Window& w);
void geopop_Change(platform::Window& w);

// ---- Negative binomial distribution ----
void negativemethod();
void negp_TextChange(platform::Window& w);
void negr_TextChange(platform::Window& w);
void negk_TextChange(platform::Window& w);
void negkprime_TextChange(platform::Window& w);
void negpop_Open(platform::Window& w);
void negpop_Change(platform::Window& w);

}  // namespace mainwindow_handlers
