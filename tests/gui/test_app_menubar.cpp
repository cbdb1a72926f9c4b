// The menu bar: its menus and items, binding by item name at the application and window
// levels, shortcuts from every window, the menu update and the Edit items.
#include "app/application.h"
#include "platform/menubar.h"
#include "platform/services.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "window_helpers.h"

#include <vector>

namespace {

using guitest::bringToFront;

// The bar shows in a window standing for the main window, kept for the whole run as the
// main window would be.
QWidget* barHost() {
  // Built once per process by the static initializer, so every test shares one host and one bar.
  // The bar from MenuBar1 is handed to the application only when the running instance is a
  // shell::App; otherwise the cast yields null and the bar is just placed in this widget.
  static QWidget* host = [] {
    auto* w = new QWidget;
    // The CloseWindow test finds this host among its windows by this object name, and expects
    // nothing to run when it is in front.
    w->setObjectName("mainwindow");
    QMenuBar* bar = MenuBar1();
    if (auto* app = qobject_cast<shell::App*>(QCoreApplication::instance())) app->setMenuBar(bar);
    bar->setParent(w);
    // The bar is a plain child here rather than a window's own bar, so it is sized by hand: 400
    // wide and its preferred height.
    bar->setGeometry(0, 0, 400, bar->sizeHint().height());
    w->resize(400, 200);
    // Shown so that bringToFront and the shortcut tests have a visible window to work with.
    w->show();
    return w;
  }();
  return host;
}

// One expected menu item. Separator rows have an empty caption and shortcut, and the empty
// shortcut string becomes an empty QKeySequence below.
struct ItemRow {
  const char* name;
  const char* caption;
  const char* shortcut;
  QAction::MenuRole role;
  bool separator;
};

// One expected menu: its QMenu object name, its title and its items in display order.
struct MenuRow {
  const char* name;
  const char* caption;
  std::vector<ItemRow> items;
};

TEST(AppMenuBar, HoldsEveryMenuAndItemInBarOrder) {
  const auto no = QAction::NoRole;
  const std::vector<MenuRow> expected = {
      {"FileMenu",
       "&File",
       {{"FilePreferences", "Preferences", "", QAction::PreferencesRole, false},
        {"FileCloseWindow", "Close Window", "Ctrl+W", no, false},
        {"FileAboutQuorvane", "About Quorvane", "", QAction::AboutRole, false},
        {"FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole, false}}},
      {"EditMenu",
       "&Edit",
       {{"EditUndo", "&Undo", "Ctrl+Z", no, false},
        {"UntitledMenu1", "", "", no, true},
        {"EditCut", "Cu&t", "Ctrl+X", no, false},
        {"EditCopy", "&Copy", "Ctrl+C", no, false},
        {"EditPaste", "&Paste", "Ctrl+V", no, false},
        {"EditClear", "&Delete", "", no, false},
        {"UntitledMenu0", "", "", no, true},
        {"EditSelectAll", "Select &All", "Ctrl+A", no, false}}},
      {"FeaturesMenu",
       "Features",
       {{"FeaturesStudentTTable", "Student T-Table", "Ctrl+T", no, false},
        {"FileNormalTable", "Normal Table", "Ctrl+N", no, false},
        {"UntitledSeparator0", "", "", no, true},
        {"FeaturesQuickCalc", "QuickCalc", "Ctrl+K", no, false}}},
      {"InternetMenu",
       "Internet",
       {{"InternetGotovennorysite", "Go to www.quorvane.example", "", no, false},
        {"InternetMailsupportvennorysite", "Mail support@quorvane.example", "", no, false},
        {"UntitledSeparator", "", "", no, true},
        {"InternetCheckforUpdates", "Check for Updates", "", no, false}}},
      {"HelpMenu", "Help", {{"HelpQuorvaneHelp", "Quorvane Help", "", no, false}}},
  };

  QMenuBar* bar = MenuBar1();
  // MenuBar1 must hand back the same bar on every call, since every test and the host rely on that
  // single instance.
  EXPECT_EQ(MenuBar1(), bar);
  EXPECT_EQ(bar->objectName(), "MenuBar1");

  const QList<QAction*> menus = bar->actions();
  // Asserted rather than expected, so the indexing into menus below stays in range.
  ASSERT_EQ(menus.size(), int(expected.size()));
  for (size_t m = 0; m < expected.size(); ++m) {
    const MenuRow& row = expected[m];
    SCOPED_TRACE(row.name);
    QMenu* menu = menus[m]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), row.name);
    EXPECT_EQ(menu->title(), row.caption);
    // The bar's own menu actions carry no shortcut; only items do.
    EXPECT_TRUE(menus[m]->shortcut().isEmpty());

    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), int(row.items.size()));
    for (size_t i = 0; i < row.items.size(); ++i) {
      const ItemRow& item = row.items[i];
      QAction* a = items[i];
      SCOPED_TRACE(item.name);
      EXPECT_EQ(a->objectName(), item.name);
      EXPECT_EQ(a->text(), item.caption);
      EXPECT_EQ(a->isSeparator(), item.separator);
      // An empty string gives an empty QKeySequence, so an item with no shortcut must have none
      // set.
      EXPECT_EQ(a->shortcut(), QKeySequence(item.shortcut));
      EXPECT_EQ(a->menuRole(), item.role);
      if (!item.separator) {
        // Application context lets a shortcut fire whichever window is in front, which the
        // shortcut test needs. Separators are skipped because they are never triggered.
        EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
      }
      // The lookup by name must return this very QAction. An unknown name returns nullptr, as
      // checked after the loop.
      EXPECT_EQ(platform::menuItem(item.name), a);
    }
  }
  EXPECT_EQ(platform::menuItem("NoSuchItem"), nullptr);
}

// A separator is a line and nothing else: no item of any menu shows "-" as its caption, and a
// separator shows no caption at all (some styles draw one beside the line).
TEST(AppMenuBar, SeparatorsArePlainLines) {
  int separators = 0;
  for (QAction* m : MenuBar1()->actions()) {
    ASSERT_NE(m->menu(), nullptr);
    for (QAction* a : m->menu()->actions()) {
      SCOPED_TRACE(a->objectName().toStdString());
      EXPECT_NE(a->text().trimmed(), "-");
      EXPECT_NE(a->iconText().trimmed(), "-");
      if (a->isSeparator()) {
        ++separators;
        EXPECT_TRUE(a->text().isEmpty());
      }
    }
  }
  // The count is 2 + 1 + 1 = 4, matching the separator rows in the table of the first test.
  EXPECT_EQ(separators, 4) << "Edit has two, Features and Internet one each";
  // A picture of the Edit menu for a look at it, when asked for.
  if (!qEnvironmentVariableIsEmpty("QUORVANE_SHOTS")) {
    // The check is also true for an unset variable, so the picture is taken only when the variable
    // is set and not empty.
    QMenu* edit = MenuBar1()->findChild<QMenu*>("EditMenu");
    ASSERT_NE(edit, nullptr);
    // The menu is sized to its items before it is captured.
    edit->adjustSize();
    guitest::saveShot(*edit, "editmenu.png");
  }
}

// Test handlers record what ran.
QStringList& ran() {
  // One log is shared by every handler in this file. Each check clears it first, because it lives
  // for the whole run.
  static QStringList log;
  return log;
}

// The returned handler appends `what` to the shared log and returns false.
platform::MenuHandler logs(const QString& what) {
  return [what] {
    ran() << what;
    return false;
  };
}

struct ShortcutCase {
  const char* item;
  Qt::Key key;
};

TEST(AppMenuBar, ApplicationBindingsRunFromEveryWindowByShortcutAndByChoice) {
  // Makes sure the bar and its shown host window exist before any key is sent.
  barHost();
  const ShortcutCase cases[] = {
      {"FileNormalTable", Qt::Key_N},
      {"FeaturesStudentTTable", Qt::Key_T},
      {"FeaturesQuickCalc", Qt::Key_K},
  };
  // Application-level bindings by item name, with no window given.
  for (const ShortcutCase& c : cases) platform::bindAppMenuHandler(c.item, logs(c.item));

  QWidget other;
  other.setObjectName("quickcalcwindow");
  QLineEdit field(&other);
  // Each shortcut is tried with the bar's host in front and with another window in front. That
  // window holds a field so that focus lands on an editable widget.
  for (QWidget* front : {barHost(), &other}) {
    bringToFront(front);
    for (const ShortcutCase& c : cases) {
      SCOPED_TRACE(std::string(c.item) + " with " + front->objectName().toStdString());
      ran().clear();
      // The key goes to the focused widget when there is one, else to the front window. Ctrl+N,
      // Ctrl+T and Ctrl+K are the shortcuts listed in the first test.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : front, c.key,
                      Qt::ControlModifier);
      // Exactly one entry: the handler ran once, by the shortcut alone.
      EXPECT_EQ(ran(), QStringList{c.item});
      ran().clear();
      // Triggering the QAction stands for choosing the item from its menu.
      platform::menuItem(c.item)->trigger();
      EXPECT_EQ(ran(), QStringList{c.item});
    }
  }

  // An item nothing is bound to runs none of the bound handlers.
  ran().clear();
  platform::menuItem("HelpQuorvaneHelp")->trigger();
  platform::menuItem("InternetCheckforUpdates")->trigger();
  EXPECT_TRUE(ran().isEmpty());
}

struct CloseCase {
  const char* front;
  // An empty string is turned into an empty expected list when checked.
  const char* expectRan;  // "" when nothing must run
  bool frontHidden;
};

TEST(AppMenuBar, CloseWindowReachesOnlyTheFrontWindowsOwnHandler) {
  barHost();
  // Windows as the program has them: some hide on "Close Window", one binds an empty
  // handler, one binds none.
  QWidget calc, update, prefs;
  calc.setObjectName("quickcalcwindow");
  update.setObjectName("updatewindow");
  prefs.setObjectName("preferenceswindow");
  // This handler hides its own window, so only this case expects its front window hidden.
  platform::bindWindowMenuHandler(&calc, "FileCloseWindow", [&] {
    ran() << "quickcalcwindow";
    calc.hide();
    return false;
  });
  // This handler logs but leaves its window shown.
  platform::bindWindowMenuHandler(&update, "FileCloseWindow", logs("updatewindow"));

  const CloseCase cases[] = {
      {"quickcalcwindow", "quickcalcwindow", true},
      {"updatewindow", "updatewindow", false},
      {"preferenceswindow", "", false},
      {"mainwindow", "", false},
  };
  QWidget* windows[] = {&calc, &update, &prefs, barHost()};
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.front);
    // Every window is shown again each case, because the quickcalc case hides its window.
    for (QWidget* w : windows) w->show();
    QWidget* front = nullptr;
    for (QWidget* w : windows)
      if (w->objectName() == c.front) front = w;
    bringToFront(front);
    ran().clear();
    // Ctrl+W goes to the front window, and only a binding of that window may run. Windows without
    // one, and the host, run nothing.
    QTest::keyClick(front, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ran(), c.expectRan[0] ? QStringList{c.expectRan} : QStringList{});
    EXPECT_EQ(front->isHidden(), c.frontHidden);
    // No other window is hidden, since Close Window acts only on the front window.
    for (QWidget* w : windows) {
      SCOPED_TRACE(w->objectName().toStdString());
      if (w != front) {
        EXPECT_TRUE(w->isVisible());
      }
    }
  }
  // The binding check is per window: only update has one, and prefs and the host have none.
  EXPECT_TRUE(platform::hasMenuHandler("FileCloseWindow", &update));
  EXPECT_FALSE(platform::hasMenuHandler("FileCloseWindow", &prefs));
  EXPECT_FALSE(platform::hasMenuHandler("FileCloseWindow", barHost()));
}

TEST(AppMenuBar, MenuUpdateEnablesTheBoundItemsAndDisablesNone) {
  barHost();
  QWidget calc;
  platform::bindWindowMenuHandler(&calc, "FileCloseWindow", logs("close"));
  platform::bindAppMenuHandler("FileNormalTable", logs("normal"));
  bringToFront(&calc);

  const QStringList hooked = {"InternetGotovennorysite", "InternetMailsupportvennorysite",
                              "InternetCheckforUpdates", "HelpQuorvaneHelp",
                              "FileAboutQuorvane",       "FeaturesQuickCalc",
                              "FeaturesStudentTTable",   "FilePreferences"};
  // The items below are enabled by the update only when the running instance is a shell::App;
  // otherwise their state is not checked.
  const bool hookRuns = qobject_cast<shell::App*>(QCoreApplication::instance()) != nullptr;
  // Disabled first, so that an enabled state afterwards can only come from the update.
  for (const char* name : {"FileCloseWindow", "FileNormalTable", "EditCopy", "FileQuit"})
    platform::menuItem(name)->setEnabled(false);
  for (const QString& name : hooked) platform::menuItem(name)->setEnabled(false);

  // The update runs on the Features menu's aboutToShow, which is emitted here without opening the
  // menu.
  emit platform::menuItem("FeaturesMenu")->menu()->aboutToShow();

  // Enabled through calc's window binding, with calc in front; FileNormalTable is enabled through
  // its application binding.
  EXPECT_TRUE(platform::menuItem("FileCloseWindow")->isEnabled());
  EXPECT_TRUE(platform::menuItem("FileNormalTable")->isEnabled());
  // Items without a binding keep whatever state they had: the update disables nothing.
  EXPECT_FALSE(platform::menuItem("EditCopy")->isEnabled());
  if (hookRuns) {
    for (const QString& name : hooked) {
      SCOPED_TRACE(name.toStdString());
      EXPECT_TRUE(platform::menuItem(name)->isEnabled());
    }
  }

  // The bar lives for the whole run, so every item is enabled again for the tests that follow.
  for (QAction* a : MenuBar1()->findChildren<QAction*>()) a->setEnabled(true);
}

TEST(AppMenuBar, EditItemsWorkOnTheFocusedField) {
  barHost();
  QWidget window;
  QLineEdit field(&window);
  bringToFront(&window);
  field.setFocus();
  // Focus moves only once the window is active. The Edit items act on the focused field, so the
  // test waits for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &field; }));
  QTest::keyClicks(&field, "1.96");
  // Choosing an item is triggering its QAction, as the menu would.
  auto choose = [](const char* item) { platform::menuItem(item)->trigger(); };

  // Delete without a selection deletes nothing.
  field.setCursorPosition(0);
  choose("EditClear");
  EXPECT_EQ(field.text(), "1.96");

  choose("EditSelectAll");
  EXPECT_EQ(field.selectedText(), "1.96");
  choose("EditCopy");
  // With the whole text selected, Delete empties the field; the copy above keeps "1.96" on the
  // clipboard.
  choose("EditClear");
  EXPECT_EQ(field.text(), "");
  choose("EditUndo");
  EXPECT_EQ(field.text(), "1.96");
  choose("EditSelectAll");
  // Cut removes the selection and puts it on the clipboard.
  choose("EditCut");
  EXPECT_EQ(field.text(), "");
  choose("EditPaste");
  // Each paste inserts at the cursor, so two pastes give "1.96" + "1.96".
  choose("EditPaste");
  EXPECT_EQ(field.text(), "1.961.96");
}

}  // namespace
