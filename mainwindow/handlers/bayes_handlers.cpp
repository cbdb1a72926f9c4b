#include "mainwindow/handlers/bayes_handlers.h"

#include <array>
#include <string>
#include <string_view>

#include "calculators/probrules.h"
#include "mainwindow/handlers/probfields_handlers.h"
#include "mainwindow/mainwindow.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

constexpr std::array<const char*, 4> kGivenFields{"bayescon1", "bayescon2", "bayescon3",
                                                  "bayescon4"};
constexpr std::array<const char*, 4> kPriorFields{"bayesprob1", "bayesprob2", "bayesprob3",
                                                  "bayesprob4"};

// The tool's outcome for the chosen row, from the eight fields' present texts.
calc::BayesResult posterior(platform::Window& m, int row) {
  std::array<std::string, 4> given, priors;
  for (std::size_t i = 0; i < 4; ++i) {
    given[i] = m.edit(kGivenFields[i]).textUtf8();
    priors[i] = m.edit(kPriorFields[i]).textUtf8();
  }
  return calc::bayes({given[0], given[1], given[2], given[3]},
                     {priors[0], priors[1], priors[2], priors[3]}, row);
}

// Every input colours only itself, then the posterior of the row already chosen is recomputed.
void inputChanged(platform::Window& w, const char* field) {
  colourProbabilityField(w.edit(field));
  bayesmethod();
}

}  // namespace

void bayesmethod() {
  platform::Window& m = *mainwindow();
  m.edit("bayesresult").setText(posterior(m, m.popup("bayespop").listIndex()).result);
}

void bayespop_Open(platform::Window& w) {
  platform::PopupMenu& pop = w.popup("bayespop");
  for (std::string_view row : calc::kBayesRows)
    pop.addRow(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
  pop.setListIndex(0);
}

void bayespop_Change(platform::Window& w) {
  // The tool's method and the label from one computation: the posterior, then the label, which
  // follows only a row of the list; with none chosen it stays as it is.
  const calc::BayesResult out = posterior(w, w.popup("bayespop").listIndex());
  w.edit("bayesresult").setText(out.result);
  if (out.label) w.label("StaticText88").setText(*out.label);
}

void bayescon1_TextChange(platform::Window& w) { inputChanged(w, "bayescon1"); }
void bayescon2_TextChange(platform::Window& w) { inputChanged(w, "bayescon2"); }
void bayescon3_TextChange(platform::Window& w) { inputChanged(w, "bayescon3"); }
void bayescon4_TextChange(platform::Window& w) { inputChanged(w, "bayescon4"); }
void bayesprob1_TextChange(platform::Window& w) { inputChanged(w, "bayesprob1"); }
void bayesprob2_TextChange(platform::Window& w) { inputChanged(w, "bayesprob2"); }
void bayesprob3_TextChange(platform::Window& w) { inputChanged(w, "bayesprob3"); }
void bayesprob4_TextChange(platform::Window& w) { inputChanged(w, "bayesprob4"); }

}  // namespace mainwindow_handlers
