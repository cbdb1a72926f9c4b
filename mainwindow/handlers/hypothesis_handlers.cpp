/*
 * Fills the hypothesis tab's three popups and reacts to them: the type (`hypopop`), the test
 * direction (`hypotestpop`) and the level (`PopupMenu4`). A type change rebuilds the direction
 * list, shows or hides the sigma field and its label, and resets the labels and picture. A
 * direction change updates the hypothesis texts and rewrites the critical value in `hzvalue` from
 * the current level. A level change writes that value directly. The decision button sends the five
 * field texts and both indices to calc and shows the z text and any verdict.
 */
#include "mainwindow/handlers/hypothesis_handlers.h"

#include <string>

#include "calculators/hypothesis.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

QString qs(std::string_view s) {
  // Builds from pointer and length, so the view needs no terminating null.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The picture is decoded when the canvas first paints, so a hidden tab reads no file at start.
platform::PictureSource hypothesisPicture(std::string_view name) {
  // Any other name gets the plain z-score graphic.
  if (name == "zscorepercentgraphic") return platform::pictureNamed("zscorepercentgraphic");
  return platform::pictureNamed("zscoregraphic");
}

void addTestRows(platform::PopupMenu& tests, const std::array<std::string_view, 3>& rows) {
  for (std::string_view row : rows) tests.addRow(qs(row));
}

// The sigma field and its label are always shown or hidden together.
void showSigma(platform::Window& w, bool visible) {
  w.edit("hsigma").setVisible(visible);
  w.label("hypo1").setVisible(visible);
}

}  // namespace

void PushButton13_Action(platform::Window&) { normaltable()->showInFront(); }
void PushButton28_Action(platform::Window&) { ttable()->showInFront(); }

void hypotestpop_Open(platform::Window& w) {
  auto& tests = w.popup("hypotestpop");
  addTestRows(tests, calc::kMeanTestRows);
  tests.setListIndex(0);
}

void hypotestpop_Change(platform::Window& w) {
  const int type = w.popup("hypopop").listIndex();
  const int test = w.popup("hypotestpop").listIndex();
  // When calc offers no texts for this type and direction, the three labels keep their previous
  // text.
  if (const auto texts = calc::directionTexts(type, test)) {
    w.label("hypo").setText(qs(texts->hypo));
    w.label("explanationtext").setText(qs(texts->explanation));
    w.label("hypo11").setText(qs(texts->zLabel));
  }
  // The critical value follows the direction shown: one- and two-sided tests of the same level
  // have different values. A value of the user's own ("Other") stays.
  if (test < 0 || test > calc::kTwoSidedTestRow) return;
  const int level = w.popup("PopupMenu4").listIndex();
  if (level == calc::kOtherLevelRow) return;
  const calc::LevelPick pick = calc::hypothesisLevelPick(level, test);
  // Only a pick that says it writes touches the field.
  if (pick.writes) w.edit("hzvalue").setText(pick.text);
}

void hypopop_Open(platform::Window& w) {
  auto& types = w.popup("hypopop");
  for (std::string_view row : calc::kHypothesisTypeRows) types.addRow(qs(row));
  types.setListIndex(0);
}

void hypopop_Change(platform::Window& w) {
  const int type = w.popup("hypopop").listIndex();
  const calc::HypothesisTypeForm form = calc::hypothesisTypeForm(type);
  auto& tests = w.popup("hypotestpop");
  // Both branches empty the direction list before refilling it and select its first row; only type
  // 0 shows sigma, and it sets sigma's label only when the form supplies one.
  if (type == 0) {
    tests.deleteAllRows();
    showSigma(w, true);
    w.label("munot1").setText(qs(form.munot));
    w.label("munot2").setText(qs(form.munot));
    addTestRows(tests, form.testRows);
    tests.setListIndex(0);
    w.label("StaticText92").setText(qs(form.hoLabel));
    if (form.sigmaLabel) w.label("hypo1").setText(qs(*form.sigmaLabel));
  } else {
    showSigma(w, false);
    tests.deleteAllRows();
    w.label("munot1").setText(qs(form.munot));
    w.label("munot2").setText(qs(form.munot));
    w.label("StaticText92").setText(qs(form.hoLabel));
    addTestRows(tests, form.testRows);
    tests.setListIndex(0);
  }
  // Every type sets the sample label and the picture, after either branch.
  w.label("StaticText98").setText(qs(form.sampleLabel));
  w.canvas("Canvas13").setBackdrop(hypothesisPicture(form.picture));
}

void PopupMenu4_Open(platform::Window& w) {
  auto& levels = w.popup("PopupMenu4");
  for (std::string_view row : calc::kConfidenceLevelRows) levels.addRow(qs(row));
  levels.setListIndex(calc::kHypothesisStartRow);
}

void PopupMenu4_Change(platform::Window& w) {
  const calc::LevelPick pick = calc::hypothesisLevelPick(w.popup("PopupMenu4").listIndex(),
                                                         w.popup("hypotestpop").listIndex());
  if (!pick.writes) return;
  auto& field = w.edit("hzvalue");
  field.setText(pick.text);
  // Focus is handed over only when the pick asks for it.
  if (pick.focus) field.setFocus();
}

void PushButton27_Action(platform::Window& w) {
  const std::string hnought = w.edit("hnought").textUtf8();
  const std::string yavg = w.edit("hypoyavg").textUtf8();
  const std::string n = w.edit("hen").textUtf8();
  const std::string sigma = w.edit("hsigma").textUtf8();
  const std::string zc = w.edit("hzvalue").textUtf8();
  const calc::HypothesisDecision d =
      calc::hypothesisDecision(w.popup("hypopop").listIndex(), w.popup("hypotestpop").listIndex(),
                               {hnought, yavg, n, sigma, zc});
  w.label("zvalnum").setText(d.zText);
  // With no verdict, `hcalctext` keeps its earlier text while the z text is always replaced.
  if (d.verdict) w.label("hcalctext").setText(*d.verdict);
}

}  // namespace mainwindow_handlers
