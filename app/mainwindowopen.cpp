// The main window's open and close: the open ties the window to the preferences and the update
// checks, arms donothing and empties the results that building the tabs wrote; the close ends
// the program.
#include "app/application.h"
#include "app/preferences.h"
#include "app/updatecheck.h"
#include "mainwindow/mainwindow.h"
#include "platform/design.h"

namespace shell {

namespace {

// Written while the tabs were built, by the pick lists' and selectors' first changes.
constexpr const char* kResultFields[] = {
    "permutationresult", "combinationresult", "countingpermutationsresult",
    "factorialresult",   "expbasefield",      "binomialresult",
    "hyperresult",       "probrel4",          "probresult",
    "bayesresult",       "georesult",         "negresult",
    "intervalone",       "intervaltwo",       "marginresult",
};

}  // namespace

void mainwindow_Event_Open(platform::Window& w) {
  auto& main = static_cast<forms::mainwindow&>(w);
  preferencesRead();
  // Built here when the file was missing; it reads the new empty file and goes away at once.
  ::preferenceswindow()->hide();
  main.donothing = 1;
  for (const char* name : kResultFields) main.edit(name).setText(QString());
  // The update checks wait on the network: they start once the window is shown and run while
  // it paints and the tools answer, so the tools are armed and their results emptied first.
  startLaunchChecks(main);
  // The end of the main window is the end of the run: whatever is still asked ends with it.
  QObject::connect(&main, &QObject::destroyed, [] { endUpdateChecks(); });
}

// Closing the main window quits, as the Quit item does.
void mainwindow_Event_Close(platform::Window&) { quit(); }

}  // namespace shell
