// For the preferences tests: writes the preferences over and over, the two switches one way and
// then the other, until it is killed. It says "writing" on its output once the first write is
// done, and ends with code 1 when a write fails.
#include <cstdio>

#include "app/application.h"
#include "app/preferences.h"
#include "platform/services.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The main window that the switches reach asks no update server.
  qputenv("QUORVANE_UPDATE_HOST", "127.0.0.1:1");
  shell::App app(argc, argv);
  platform::installRecorders();
  forms::preferenceswindow* prefs = preferenceswindow();
  for (bool on = true, told = false;; on = !on) {
    prefs->checkBox("soundbox").setValue(on);
    prefs->checkBox("updatecheck").setValue(!on);
    if (!shell::preferencesWrite()) return 1;
    if (!told) {
      std::puts("writing");
      std::fflush(stdout);
      told = true;
    }
  }
}
