/*
 * Connects the controls of the four distribution tools to their computations. Each tool's method
 * reads its text fields and sum selector from the main window, passes them to its calc function
 * and writes the returned text into the tool's result field. Every input's text change reruns its
 * tool's method, and the p fields are coloured first. Binomial chains further: n and p write the
 * rate into `binomiallamda`, whose own change recomputes, and k and k′ get their colour and result
 * from a separate count check. Each selector's open and change go through the shared sum-selector
 * helpers, given that tool's label, k′ field and method.
 */
#include "mainwindow/handlers/distributions_handlers.h"

#include <string>

#include "calculators/binomial.h"
#include "calculators/geometric.h"
#include "calculators/hypergeometric.h"
#include "calculators/negbinomial.h"
#include "calculators/probfields.h"
#include "mainwindow/handlers/probfields_handlers.h"
#include "mainwindow/mainwindow.h"
#include "platform/design.h"
#include "platform/resourcefiles.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

// The methods take no window, so they can be passed as callbacks to changeSumSelector; they reach
// their controls through this accessor instead.
platform::Window& mainWin() { return *mainwindow(); }

// Writes a tool's result into its probability result field, whose own text change colours it.
void writeResult(platform::Window& w, const char* field, const calc::ProbabilityText& result) {
  // When the calculation marks nothing as written, the field keeps whatever text it already
  // showed.
  if (result.written) w.edit(field).setText(result.text);
}

// ---- Binomial ----

// What the binomial computation reads from the window.
calc::BinomialInputs readBinomial(platform::Window& w) {
  calc::BinomialInputs in;
  in.n = textOf(w, "binomialn");
  in.p = textOf(w, "binomialp");
  in.k = textOf(w, "binomialk");
  in.lambda = textOf(w, "binomiallamda");
  in.kprime = textOf(w, "binomialkprime");
  // The selector's row goes to the calculation unchanged, as the list index.
  in.row = w.popup("binomialpop").listIndex();
  in.approx = w.checkBox("binomialapprox").value();
  return in;
}

// The rate write: the rate field's own text change computes the result inside the write, and
// the handler computes it once more after it. The second run finds the same inputs and writes the
// same text; it is the rate handler's, which stays bound for a rate typed by hand.
void writeRateAndCompute(platform::Window& w) {
  // The rate is always derived from the current n and p texts, which is why both of their handlers
  // come here.
  w.edit("binomiallamda")
      .setText(calc::binomialRate(textOf(w, "binomialn"), textOf(w, "binomialp")));
  binomialmethod();
}

// Colour goes on the handler's own field `w`, but the inputs are read from the main window; the
// field's fresh text is passed separately, so the k or k′ just typed decides both colour and
// result.
void binomialCountField(platform::Window& w, const char* field) {
  platform::Window& m = mainWin();
  const calc::BinomialCountChange change =
      calc::binomialCountFieldChange(textOf(w, field), readBinomial(m));
  // The colour is set whether or not the change carries a result to write.
  w.edit(field).setTextColour(change.fieldColour);
  writeResult(m, "binomialresult", change.result);
}

// ---- Hypergeometric ----

void hyperField(platform::Window&) { hypermethod(); }

}  // namespace

// Recomputes from everything on screen; the rate field, the selector change and the check box all
// end here.
void binomialmethod() {
  platform::Window& m = mainWin();
  writeResult(m, "binomialresult", calc::binomialResult(readBinomial(m)));
}

// Unlike p, n is not coloured before the rate is written.
void binomialn_TextChange(platform::Window& w) { writeRateAndCompute(w); }

void binomialp_TextChange(platform::Window& w) {
  // The colour follows p's new text even when the computation writes nothing.
  colourProbabilityField(w.edit("binomialp"));
  writeRateAndCompute(w);
}

// Runs for a rate typed by hand and again during every rate write from n or p.
void binomiallamda_TextChange(platform::Window&) { binomialmethod(); }

void binomialk_TextChange(platform::Window& w) { binomialCountField(w, "binomialk"); }

void binomialkprime_TextChange(platform::Window& w) { binomialCountField(w, "binomialkprime"); }

void binomialpop_Open(platform::Window& w) { openSumSelector(w.popup("binomialpop")); }

void binomialpop_Change(platform::Window& w) {
  // The same call shape recurs for each tool, with its own selector, label, k′ field and method.
  changeSumSelector(w, "binomialpop", "StaticText9", "binomialkprime", binomialmethod);
}

void binomialapprox_Action(platform::Window& w) {
  // Checked picks the approximation graphic, unchecked the plain one.
  const platform::PictureSource picture = w.checkBox("binomialapprox").value()
                                              ? platform::pictureNamed("binomialapproxgraphic")
                                              : platform::pictureNamed("binomialgraphic");
  // The picture changes before the recompute, so formula and result both follow the check box.
  w.canvas("Canvas4").setBackdrop(picture());
  binomialmethod();
}

void hypermethod() {
  platform::Window& m = mainWin();
  const std::string red = textOf(m, "hyperred");
  const std::string white = textOf(m, "hyperwhite");
  const std::string n = textOf(m, "hypern");
  const std::string k = textOf(m, "hyperk");
  const std::string kprime = textOf(m, "hyperkprime");
  // The inputs go in the order red, white, n, k, k′, then the selector's index.
  writeResult(m, "hyperresult",
              calc::hypergeometricResult(calc::HypergeometricInputs{
                  red, white, n, k, kprime, m.popup("hyperpop").listIndex()}));
}

// No hypergeometric field is coloured; each one only reruns the method.
void hyperwhite_TextChange(platform::Window& w) { hyperField(w); }
void hyperred_TextChange(platform::Window& w) { hyperField(w); }
void hypern_TextChange(platform::Window& w) { hyperField(w); }
void hyperk_TextChange(platform::Window& w) { hyperField(w); }
void hyperkprime_TextChange(platform::Window& w) { hyperField(w); }

void hyperpop_Open(platform::Window& w) { openSumSelector(w.popup("hyperpop")); }

void hyperpop_Change(platform::Window& w) {
  changeSumSelector(w, "hyperpop", "StaticText14", "hyperkprime", hypermethod);
}

void geometricdistributionmethod() {
  platform::Window& m = mainWin();
  const std::string p = textOf(m, "geop");
  const std::string k = textOf(m, "geok");
  const std::string kprime = textOf(m, "geokprime");
  writeResult(
      m, "georesult",
      calc::geometricResult(calc::GeometricInputs{p, k, kprime, m.popup("geopop").listIndex()}));
}

void geop_TextChange(platform::Window& w) {
  // As with binomial p, the field is coloured before the result is computed.
  colourProbabilityField(w.edit("geop"));
  geometricdistributionmethod();
}

void geok_TextChange(platform::Window&) { geometricdistributionmethod(); }
void geokprime_TextChange(platform::Window&) { geometricdistributionmethod(); }

void geopop_Open(platform::Window& w) { openSumSelector(w.popup("geopop")); }

void geopop_Change(platform::Window& w) {
  changeSumSelector(w, "geopop", "StaticText105", "geokprime", geometricdistributionmethod);
}

void negativemethod() {
  platform::Window& m = mainWin();
  const std::string r = textOf(m, "negr");
  const std::string p = textOf(m, "negp");
  const std::string k = textOf(m, "negk");
  const std::string kprime = textOf(m, "negkprime");
  // The inputs take p before r, the reverse of the order they were read in.
  writeResult(m, "negresult",
              calc::negativeBinomialResult(
                  calc::NegativeBinomialInputs{p, r, k, kprime, m.popup("negpop").listIndex()}));
}

void negp_TextChange(platform::Window& w) {
  colourProbabilityField(w.edit("negp"));
  negativemethod();
}

void negr_TextChange(platform::Window&) { negativemethod(); }
void negk_TextChange(platform::Window&) { negativemethod(); }
void negkprime_TextChange(platform::Window&) { negativemethod(); }

void negpop_Open(platform::Window& w) { openSumSelector(w.popup("negpop")); }

void negpop_Change(platform::Window& w) {
  changeSumSelector(w, "negpop", "StaticText57", "negkprime", negativemethod);
}

}  // namespace mainwindow_handlers
