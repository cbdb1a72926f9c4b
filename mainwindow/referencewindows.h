// The reference windows that the main window's tools open: normal table, Student t table and
// the two explanation windows. Each accessor returns the live window, visible or hidden, or
// builds a new one from its design, which shows it. "Close Window" hides a window; its close box
// deletes it.
#pragma once

#include "platform/form.h"

namespace forms {

// The normal-distribution table: two pages of z values and a z field whose text goes straight
// into the main window's z field of the tool in front.
class normaltable : public platform::Form<normaltable> {
 public:
  normaltable();

  // Flips between the negative and the positive page.
  void PushButton1_Action();
  // Copies the z text into `hzvalue` on the hypothesis tab, else into `intervalz`.
  void EditField1_TextChange();
  // "Close": hides the window.
  void PushButton2_Action();
};

// The Student t table picture.
class ttable : public platform::Form<ttable> {
 public:
  ttable();
};

// The expected-method picture and its explanation. "Close Window" does nothing here.
class expectedexplanation : public platform::Form<expectedexplanation> {
 public:
  expectedexplanation();
};

// The data-analysis picture as the window's own background; no controls.
class datawindow : public platform::Form<datawindow> {
 public:
  datawindow();

 protected:
  void Layout() override;
};

}  // namespace forms

forms::normaltable* normaltable();
forms::ttable* ttable();
forms::expectedexplanation* expectedexplanation();
forms::datawindow* datawindow();
