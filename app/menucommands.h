// The application's own menu commands, answered whatever window is in front. They are bound to
// their items by name at start-up (_ApplicationAddMenuHandlers). Each returns false: the result
// of an application command is never used.
#pragma once

namespace shell {

// The maker's home page, in the default web browser.
bool _InternetGotovennorysite_Action();
// A new message to the support address, in the default mail program.
bool _InternetMailsupportvennorysite_Action();
// The update check on command: "No updates available." when there is none, "Could not check
// for updates." when the server could not be asked (defined with the update check).
bool _InternetCheckforUpdates_Action();
bool _FileAboutQuorvane_Action();
// The help message box; returns when the user has closed it.
bool _HelpQuorvaneHelp_Action();
bool _FileNormalTable_Action();
bool _FeaturesQuickCalc_Action();
bool _FeaturesStudentTTable_Action();
bool _FilePreferences_Action();

}  // namespace shell
