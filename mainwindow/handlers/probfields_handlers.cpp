/*
 * Implements the pieces shared by the probability tools: the `redclass` edit class, the rule that
 * colours a probability field from its own text, and the sum selector's open and change handlers.
 * `redclass` fields and ordinary probability fields both reach `colourProbabilityField`, so both
 * follow one colour rule from `calc::probabilityColour`. The selector's change handler runs the
 * tool's method before it decides whether the "to:" label and k' field are visible.
 */
#include "mainwindow/handlers/probfields_handlers.h"

#include <QString>

#include "calculators/probfields.h"
#include "platform/design.h"
#include "platform/kept.h"
#include "platform/menus.h"
#include "platform/textfields.h"
#include "platform/window.h"

namespace redclass {

void Event_TextChange(platform::EditField& field) {
  mainwindow_handlers::colourProbabilityField(field);
}

const platform::EditClass& editClass() {
  // The class is built on the first call and the same object is returned on every later call.
  static const platform::Kept<platform::EditClass> cls("redclass", &Event_TextChange,
                                                       /*tabStop=*/false);
  return *cls;
}

}  // namespace redclass

namespace mainwindow_handlers {

std::string textOf(platform::Window& w, const char* field) { return w.edit(field).textUtf8(); }

void colourProbabilityField(platform::EditField& field) {
  field.setTextColour(calc::probabilityColour(field.textUtf8()));
}

void openSumSelector(platform::PopupMenu& selector) {
  for (std::string_view row : calc::kSumSelectorRows)
    selector.addRow(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
  // Selecting a row only after every row has been added makes sure the index exists.
  selector.setListIndex(calc::kJustK);
}

void changeSumSelector(platform::Window& w, const std::string& selector, const std::string& toLabel,
                       const std::string& kprimeField, const std::function<void()>& toolMethod) {
  toolMethod();
  // The label and the k' field share this one flag, so they always appear or disappear together.
  const bool shown = calc::sumRangeShown(w.popup(selector).listIndex());
  w.label(toLabel).setVisible(shown);
  w.edit(kprimeField).setVisible(shown);
}

}  // namespace mainwindow_handlers
