// The menu bar's five menus, in bar order: what the platform's bar builds and binds by name.
#include "app/tables.h"

#include <QString>

#include "app/addresses.h"
#include "platform/menubar.h"

namespace shell {

// Each menu is its object name, caption and items; each item is its object name, kind, caption and
// key. The object names are the ones the enable hook and the handler bindings look up, so a
// renamed item makes those lookups throw the missing-object error.
void giveMenuTable() {
  using Kind = platform::MenuItemKind;
  const QString goTo = QStringLiteral("Go to ") + QString::fromLatin1(kWebsiteDomain);
  const QString mail = QStringLiteral("Mail ") + QString::fromLatin1(kSupportMail);
  // An & before a letter marks it as the access key in Qt captions, as in "&File"; the item named
  // FileNormalTable sits under Features, not File.
  platform::setMenuBarDesign({
      {"FileMenu",
       "&File",
       {{"FilePreferences", Kind::Preferences, "Preferences", ""},
        {"FileCloseWindow", Kind::Plain, "Close Window", "Ctrl+W"},
        {"FileAboutQuorvane", Kind::About, "About Quorvane", ""},
        {"FileQuit", Kind::Quit, "&Quit", "Ctrl+Q"}}},
      {"EditMenu",
       "&Edit",
       // Separators are plain lines, without a caption: some styles draw one beside the line.
       {{"EditUndo", Kind::Plain, "&Undo", "Ctrl+Z"},
        {"UntitledMenu1", Kind::Separator, "", ""},
        {"EditCut", Kind::Plain, "Cu&t", "Ctrl+X"},
        {"EditCopy", Kind::Plain, "&Copy", "Ctrl+C"},
        {"EditPaste", Kind::Plain, "&Paste", "Ctrl+V"},
        {"EditClear", Kind::Plain, "&Delete", ""},
        {"UntitledMenu0", Kind::Separator, "", ""},
        {"EditSelectAll", Kind::Plain, "Select &All", "Ctrl+A"}}},
      {"FeaturesMenu",
       "Features",
       {{"FeaturesStudentTTable", Kind::Plain, "Student T-Table", "Ctrl+T"},
        {"FileNormalTable", Kind::Plain, "Normal Table", "Ctrl+N"},
        {"UntitledSeparator0", Kind::Separator, "", ""},
        {"FeaturesQuickCalc", Kind::Plain, "QuickCalc", "Ctrl+K"}}},
      {"InternetMenu",
       "Internet",
       {{"InternetGotovennorysite", Kind::Plain, goTo, ""},
        {"InternetMailsupportvennorysite", Kind::Plain, mail, ""},
        {"UntitledSeparator", Kind::Separator, "", ""},
        {"InternetCheckforUpdates", Kind::Plain, "Check for Updates", ""}}},
      {"HelpMenu", "Help", {{"HelpQuorvaneHelp", Kind::Plain, "Quorvane Help", ""}}},
  });
}

}  // namespace shell
