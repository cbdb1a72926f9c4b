// The two switches kept between runs (the tab-change click, the update check at launch) and the
// Preferences window that edits them.
//
// The file QuorvanePrefs in the user's preferences folder holds one byte per switch: the sound
// switch, then the update switch; 1 is on, 0 is off, and any other non-zero byte reads as on.
// A switch whose byte is missing (the empty file of the first launch) reads as on: both are on
// until the user turns them off. A folder or file that cannot be used counts as missing; the user
// is not told, and a line goes to the "quorvane" log category. Anything but a regular file (a link
// to a device, a pipe, a folder) is never opened nor replaced.
#pragma once

#include <QString>

#include "platform/form.h"

namespace forms {

// Its close box writes the switches; the menu's Close Window does not reach it.
class preferenceswindow : public platform::Form<preferenceswindow> {
 public:
  preferenceswindow();

  // The sound switch takes effect at once through the main window's soundbox2.
  void soundbox_Action();

 protected:
  // Reads the preferences file into the check boxes.
  void Event_Open() override;
  // Writes the preferences file, then hides the window. A window closes once: the Quit that
  // closes every window does not write a second time.
  void Event_Close() override;

 private:
  bool closed_ = false;
};

}  // namespace forms

// The Preferences window: the live one (shown or hidden), or a new one, which shows.
forms::preferenceswindow* preferenceswindow();

namespace shell {

inline constexpr char kPreferencesFileName[] = "QuorvanePrefs";

// Where the preferences file is; empty when there is no preferences folder.
QString preferencesFilePath();

// The preferences read: switches that a failed write could not keep are set again; a missing
// file is created empty and nothing else is touched; otherwise
// the Preferences window's soundbox and updatecheck take the file's two switches (through the
// accessor, which builds the window when there is none). soundbox2 follows soundbox.
void preferencesRead();

// The preferences write: the switches of the Preferences window, as two bytes, put in place
// whole or not at all (a failed write keeps the old file); in a folder that refuses new files,
// the file itself is rewritten where it is, its first two bytes and then its length, so that a
// run ended at any moment leaves the old switches or the new ones. Temporary files that an
// earlier write ended half-way left beside the file are removed once over a minute old (a younger
// one may be another run's write in progress). Returns whether the file was written. When it was
// not, the switches are kept for the rest of the run, and every later read gives them.
bool preferencesWrite();

// The Preferences window if one exists, without building one.
forms::preferenceswindow* existingPreferencesWindow();

}  // namespace shell
