// The application's own menu commands.
#include <QUrl>

#include "app/aboutwindow.h"
#include "app/addresses.h"
#include "app/application.h"
#include "app/preferences.h"
#include "app/updatecheck.h"
#include "mainwindow/referencewindows.h"
#include "platform/services.h"
#include "quickcalcwindow/quickcalcwindow.h"

namespace shell {

// Opens the same home page as the About window's website button, through the platform's URL
// opener.
bool App::InternetGotovennorysite_Action() {
  platform::openUrl(QUrl(QString::fromLatin1(kWebsiteHomePage)));
  return false;
}

bool App::InternetMailsupportvennorysite_Action() {
  platform::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail)));
  return false;
}

bool App::InternetCheckforUpdates_Action() {
  checkForUpdatesOnCommand();
  return false;
}

bool App::FileAboutQuorvane_Action() {
  ::aboutwindow()->showInFront();
  return false;
}

bool App::HelpQuorvaneHelp_Action() {
  platform::messageBox(
      QStringLiteral("Consult the Quorvane PDF manual or the formula guides for assistance."));
  return false;
}

bool App::FileNormalTable_Action() {
  ::normaltable()->showInFront();
  return false;
}

bool App::FeaturesQuickCalc_Action() {
  ::quickcalcwindow()->showInFront();
  return false;
}

bool App::FeaturesStudentTTable_Action() {
  ::ttable()->showInFront();
  return false;
}

bool App::FilePreferences_Action() {
  ::preferenceswindow()->showInFront();
  return false;
}

}  // namespace shell
