#include "mainwindow/handlers/intervals_handlers.h"

#include <string>

#include "calculators/intervals.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"
#include "platform/window.h"

namespace mainwindow_handlers {

namespace {

void addLevelRows(platform::PopupMenu& popup) {
  for (std::string_view row : calc::kConfidenceLevelRows)
    popup.addRow(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
}

// A level pick writes its z text (raising the field's own text change); "Other" empties the
// field and hands it the focus so that the user types a value of their own. A field that
// already holds the text raises no change of its own; `fieldChanged`, when given, then runs in
// its place, so that every pick has the field's effect.
void applyLevel(platform::EditField& field, const calc::LevelPick& pick,
                void (*fieldChanged)(platform::Window&) = nullptr) {
  if (!pick.writes) return;
  if (fieldChanged && field.textUtf8() == pick.text)
    fieldChanged(field.owner());
  else
    field.setText(pick.text);
  if (pick.focus) field.setFocus();
}

// The picture is decoded when the canvas first paints, so a hidden tab reads no file at start.
platform::PictureSource intervalPicture(std::string_view name) {
  if (name == "confidenceintervalpgraphic")
    return platform::pictureNamed("confidenceintervalpgraphic");
  return platform::pictureNamed("confidenceintervalgraphic");
}

// The k/n field follows k and n′; the guard keeps its own handler from recomputing a second time.
void writeProportion(platform::Window& w) {
  {
    const forms::mainwindow::QuietWrites quiet(*mainwindow());
    w.edit("intervalpercentn1")
        .setText(calc::proportionText(w.edit("intervalpercentk").textUtf8(),
                                      w.edit("intervalpercentn").textUtf8()));
  }
  confidenceintervalvalue();
}

}  // namespace

// ---- Margin of error ----

void marginmethod() {
  platform::Window& w = *mainwindow();
  w.edit("marginresult")
      .setText(
          calc::marginOfError(w.edit("marginn").textUtf8(), w.edit("margincustom").textUtf8()));
}

void marginpop_Open(platform::Window& w) {
  auto& popup = w.popup("marginpop");
  addLevelRows(popup);
  popup.setListIndex(calc::kMarginStartRow);
}

void marginpop_Change(platform::Window& w) {
  applyLevel(w.edit("margincustom"), calc::levelPick(w.popup("marginpop").listIndex()));
  marginmethod();
}

void marginn_TextChange(platform::Window&) { marginmethod(); }
void margincustom_TextChange(platform::Window&) { marginmethod(); }

// ---- Confidence interval ----

void confidenceintervalvalue() {
  platform::Window& w = *mainwindow();
  const std::string n = w.edit("intervaln").textUtf8();
  const std::string sigma = w.edit("intervalsigma").textUtf8();
  const std::string average = w.edit("intervalaverage").textUtf8();
  const std::string z = w.edit("intervalz").textUtf8();
  const std::string percentN = w.edit("intervalpercentn").textUtf8();
  const std::string proportion = w.edit("intervalpercentn1").textUtf8();
  const auto bounds = calc::confidenceInterval(w.popup("conpop").listIndex(),
                                               {n, sigma, average, z, percentN, proportion});
  if (!bounds) return;
  w.edit("intervalone").setText(bounds->lower);
  w.edit("intervaltwo").setText(bounds->upper);
}

void conpop_Open(platform::Window& w) {
  auto& popup = w.popup("conpop");
  for (std::string_view row : calc::kIntervalTypeRows)
    popup.addRow(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
  popup.setListIndex(0);
}

void conpop_Change(platform::Window& w) {
  const auto form = calc::intervalTypeForm(w.popup("conpop").listIndex());
  if (!form) return;
  w.canvas("Canvas12").setBackdrop(intervalPicture(form->picture));
  for (const char* name : {"intervaln", "intervalsigma", "intervalaverage"})
    w.edit(name).setEnabled(form->valueEnabled);
  for (const char* name : {"intervalpercentk", "intervalpercentn", "intervalpercentn1"})
    w.edit(name).setEnabled(form->percentEnabled);
  // The bounds on screen always belong to the type shown.
  confidenceintervalvalue();
}

void intervalsigma_TextChange(platform::Window&) { confidenceintervalvalue(); }
void intervaln_TextChange(platform::Window&) { confidenceintervalvalue(); }
void intervalaverage_TextChange(platform::Window&) { confidenceintervalvalue(); }
void intervalz_TextChange(platform::Window&) { confidenceintervalvalue(); }

void intervalpercentk_TextChange(platform::Window& w) { writeProportion(w); }
void intervalpercentn_TextChange(platform::Window& w) { writeProportion(w); }

void intervalpercentn1_TextChange(platform::Window&) {
  if (mainwindow()->donothing == 1) confidenceintervalvalue();
}

void PopupMenu5_Open(platform::Window& w) {
  auto& popup = w.popup("PopupMenu5");
  addLevelRows(popup);
  popup.setListIndex(calc::kIntervalStartRow);
}

// The write into intervalz recomputes the interval through its own handler.
void PopupMenu5_Change(platform::Window& w) {
  applyLevel(w.edit("intervalz"), calc::levelPick(w.popup("PopupMenu5").listIndex()),
             intervalz_TextChange);
}

void PushButton8_Action(platform::Window&) { normaltable()->showInFront(); }
void PushButton9_Action(platform::Window&) { ttable()->showInFront(); }

}  // namespace mainwindow_handlers
