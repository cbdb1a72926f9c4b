// The menu bar: one instance for the whole run, shown by the main window and held by the
// application object, built from the menus the application gives (setMenuBarDesign). Every menu
// and item has its name as objectName. Choosing an item (or pressing its shortcut, from any
// window: the shortcuts are application-wide) runs the handler bound to its name: first the
// front window's own binding, else the application's; an item with neither does nothing. The
// Edit items work on the focused text field and Quit quits.
#pragma once

#include <QMenuBar>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace platform {

// What an item is: a plain command, a separator line, or one of the three with a menu role.
enum class MenuItemKind { Plain, Separator, About, Preferences, Quit };

struct MenuItemDesign {
  const char* name;
  MenuItemKind kind;
  QString caption;
  const char* shortcut;  // "" for none
};

struct MenuDesign {
  const char* name;
  const char* caption;
  std::vector<MenuItemDesign> items;
};

// The application's menus in bar order, given once at start-up, before the bar is first built.
void setMenuBarDesign(std::vector<MenuDesign> menus);

// The bar with the application's menus, built in bar order by the constructor.
class MenuBar : public QMenuBar {
  Q_OBJECT
 public:
  MenuBar();
};

// A menu handler: no arguments; its result (handled or not) is not used.
using MenuHandler = std::function<bool()>;

// Binds an item name at the application level, for the whole run.
void bindAppMenuHandler(const QString& itemName, MenuHandler handler);
// Binds an item name for one window: it applies while that window is in front and goes with
// the window. A window answers "Close Window" with
//     platform::bindWindowMenuHandler(this, "FileCloseWindow", [this] { hide(); return false; });
void bindWindowMenuHandler(QWidget* window, const QString& itemName, MenuHandler handler);

// Whether a handler is bound to the item name, by the application or by `window`.
bool hasMenuHandler(const QString& itemName, QWidget* window);

// What choosing the item does, with the application's active window in front.
void chooseMenuItem(const QString& itemName);

// The item of the bar with that name (menus included), or nullptr.
QAction* menuItem(const QString& itemName);

// The menu update before a menu opens: the application's enable hook, then every item with a
// bound handler enabled. Nothing is ever disabled.
void updateMenus();

// The application's part, given once at start-up: its enable hook, run first by updateMenus, and
// its quit, run by "Quit" when no handler is bound to that item.
void setMenuHooks(std::function<void()> enableItems, std::function<void()> quit);

// Deletes the bar at the end of the run; a later MenuBar1() builds a new one.
void releaseMenuBar();

}  // namespace platform

// The single menu bar, built on the first call and returned on every call.
QMenuBar* MenuBar1();
