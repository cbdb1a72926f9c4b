// The update check: the version file on Quorvane's update server holds a number; above a threshold
// there is a newer version, and the update window shows the description file's text.
//
// Only a 200 reply counts; anything else, or no reply at all, is a failed check, which is no
// update. Bodies are read up to a cap and shown as plain UTF-8 text.
#pragma once

#include <QString>

#include <functional>

#include "platform/form.h"
#include "platform/httpclient.h"

inline constexpr char kInstallerUrl[] = "http://www.quorvane.example/download/quorvane.tar.gz";
inline constexpr char kDefaultUpdateHost[] = "www.quorvane.example";

namespace forms {

// Shows the description of a newer version, with "Close Window" (hides it) and "Download".
// Ctrl+W (the menu's Close Window) leaves it where it is.
class updatewindow : public platform::Form<updatewindow> {
 public:
  updatewindow();

  // "Close Window": hides the window, which keeps its text.
  void PushButton1_Action();
  // "Download": the installer download goes to the system; the window stays.
  void PushButton2_Action();

  // The read-only description text, EditFieldversiondes. Its text is set through setText, which
  // lays out a very long line in pieces.
  platform::MultilineEditField& description() const { return textArea("EditFieldversiondes"); }

 protected:
  // The design, and the limits of the resizing: 64 x 64 to 32000 x 32000.
  void Layout() override;
};

}  // namespace forms

// The update window: the live one (shown or hidden), or a new, empty one, which shows.
forms::updatewindow* updatewindow();

namespace shell {

inline constexpr int kUpdateTimeoutSeconds = 30;
inline constexpr qsizetype kVersionFileCap = 4 * 1024;
inline constexpr qsizetype kDescriptionFileCap = 256 * 1024;
inline constexpr double kUpdateThreshold = 1.0;
inline constexpr double kLaunchNoticeThreshold = 100000.0;

// The update server: $QUORVANE_UPDATE_HOST (host[:port]) when set, else Quorvane's own host.
QString updateHost();
QString versionFileUrl();
QString descriptionFileUrl();

enum class UpdateCheckResult { Update, NoUpdate, Failed };

// One check, started here and ended later on the event thread: the version file is fetched;
// when its number exceeds the threshold the update window comes to the front and is filled with
// the description (empty when that request fails). `done` gets the outcome at the end; it never
// comes when the client is destroyed first, which ends the check there.
void updateCheck(platform::HttpClient& client, double threshold,
                 std::function<void(UpdateCheckResult)> done = {});

// The main window's launch update notice: threshold 100000, silent, with a client of its own.
// `then` runs when it has ended.
void launchnoticemethod(std::function<void()> then = {});

// The launch update check: threshold 1.0, silent, with the client of the main window's open.
void launchUpdateCheck(platform::HttpClient& client, std::function<void()> then = {});

// The two launch checks, one after the other, from the event loop once `mainWindow` has painted:
// the notice, then the launch check while the switch "Check for program updates on launch" is on.
void startLaunchChecks(QWidget& mainWindow);

// Whether a check is under way (for the menu command: at most one at a time).
bool updateChecksUnderWay();

// The check of the menu command: "No updates available." when there is none, "Could not check
// for updates." when the server could not be asked; at most one at a time.
void checkForUpdatesOnCommand();

// Ends every check under way at once, with no message and no window (the program is quitting).
void endUpdateChecks();

}  // namespace shell
