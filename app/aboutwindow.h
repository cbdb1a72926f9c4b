// The About window. Its accessor returns the live window, visible or hidden, or builds a new one
// from its design, which shows it. "Close Window" hides it; its close box deletes it.
#pragma once

#include "platform/form.h"

namespace forms {

// Version, release history and the two buttons to Quorvane's website and support.
class aboutwindow : public platform::Form<aboutwindow> {
 public:
  aboutwindow();

  // "Mail Support": a new mail message to the support address.
  void PushButton1_Action();
  // "Visit the Website": Quorvane's home page.
  void PushButton2_Action();

 protected:
  void Layout() override;
};

}  // namespace forms

forms::aboutwindow* aboutwindow();
