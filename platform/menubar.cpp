/*
 * Builds the program's menu bar from a stored design and sends each chosen item to a handler by
 * the item's object name. setMenuBarDesign must run before MenuBar1 first makes the bar, because
 * the constructor reads the design only then. chooseMenuItem tries the front window's bindings,
 * then the program-wide ones, then the quit hook for FileQuit, and last the focused field's own
 * editing. Each time a menu is about to show, updateMenus runs the enable hook and then turns on
 * every item that has a binding. The bar, the hooks, the design and the program-wide table are
 * function-local statics that these functions share.
 */
#include "platform/menubar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <utility>
#include <vector>

#include "platform/kept.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/textfields.h"

namespace platform {

namespace {

// Held in functions: made at their first use.
std::function<void()>& enableHook() {
  static Kept<std::function<void()>> hook;
  return *hook;
}
std::function<void()>& quitHook() {
  static Kept<std::function<void()>> hook;
  return *hook;
}

std::vector<MenuDesign>& barDesign() {
  static Kept<std::vector<MenuDesign>> design;
  return *design;
}

// Only About, Preferences and Quit get a menu role. Every other kind, Separator included, gets
// NoRole.
QAction::MenuRole roleOf(MenuItemKind kind) {
  switch (kind) {
    case MenuItemKind::About:
      return QAction::AboutRole;
    case MenuItemKind::Preferences:
      return QAction::PreferencesRole;
    case MenuItemKind::Quit:
      return QAction::QuitRole;
    default:
      return QAction::NoRole;
  }
}

QHash<QString, MenuHandler>& appHandlers() {
  static Kept<QHash<QString, MenuHandler>> table;
  return *table;
}

// A window's own bindings live in a child object of the window, so they go with it.
class WindowMenuHandlers : public QObject {
 public:
  explicit WindowMenuHandlers(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("WindowMenuHandlers"));
  }
  QHash<QString, MenuHandler> table;
};

// The bindings object is found by its object name among the window's direct children only. With
// create false, a window that was never bound gives null, so a lookup never adds an object. A null
// window gives null either way.
WindowMenuHandlers* windowHandlers(QWidget* window, bool create) {
  if (!window) return nullptr;
  auto* handlers = window->findChild<WindowMenuHandlers*>(QStringLiteral("WindowMenuHandlers"),
                                                          Qt::FindDirectChildrenOnly);
  if (!handlers && create) handlers = new WindowMenuHandlers(window);
  return handlers;
}

// The Edit items' own text editing, on the focused text field, when no handler is bound. Every
// paste takes its text from the clipboard service (clipboardText) and every copy gives it there.
bool editFocused(const QString& item) {
  QWidget* focus = QApplication::focusWidget();
  // A list, or the editor open on one of its cells: Undo, Copy and Paste are the list's.
  if (auto* list = ListBox::owning(focus)) {
    if (item == "EditUndo") {
      list->undo();
      return true;
    }
    if (item == "EditCopy") {
      list->copy();
      return true;
    }
    if (item == "EditPaste") {
      list->paste();
      return true;
    }
    // With the list itself focused, the other items report unhandled. With its cell editor
    // focused, they go on to the line-edit handling below.
    if (focus == list) return false;
  }
  // A field's own paste and undo: a large paste is one step.
  if (auto* field = qobject_cast<EditField*>(focus)) {
    // An EditField's other items go on to the checks below.
    if (item == "EditUndo") {
      field->undoEdit();
      return true;
    }
    if (item == "EditPaste") {
      field->pasteClipboard();
      return true;
    }
  }
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    if (item == "EditUndo")
      line->undo();
    else if (item == "EditCut")
      copySelection(*line, /*cut=*/true);
    else if (item == "EditCopy")
      copySelection(*line, /*cut=*/false);
    else if (item == "EditPaste") {
      // A read-only field ignores Paste, but the item still counts as handled.
      if (!line->isReadOnly()) line->insert(clipboardText());
    } else if (item == "EditClear") {
      // Delete clears the selection only, as in the multi-line fields.
      if (line->hasSelectedText()) line->del();
    } else if (item == "EditSelectAll")
      line->selectAll();
    else
      return false;
    return true;
  }
  // The same items for QTextEdit and QPlainTextEdit. The generic lambda is made once for each of
  // the two types, since both have these members.
  auto edit = [&](auto* text) {
    if (item == "EditUndo")
      text->undo();
    else if (item == "EditCut" || item == "EditCopy")
      copySelection(*text, item == "EditCut");
    else if (item == "EditPaste") {
      if (!text->isReadOnly()) text->insertPlainText(clipboardText());
    } else if (item == "EditClear")
      text->textCursor().removeSelectedText();
    else if (item == "EditSelectAll")
      text->selectAll();
    else
      return false;
    return true;
  };
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return edit(text);
  if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) return edit(text);
  return false;
}

QPointer<QMenuBar>& barReference() {
  static Kept<QPointer<QMenuBar>> bar;
  return *bar;
}

}  // namespace

void setMenuBarDesign(std::vector<MenuDesign> menus) { barDesign() = std::move(menus); }

MenuBar::MenuBar() {
  setObjectName(QStringLiteral("MenuBar1"));
  for (const MenuDesign& design : barDesign()) {
    auto* menu = new QMenu(QString::fromLatin1(design.caption), this);
    menu->setObjectName(QString::fromLatin1(design.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(design.name));
    addMenu(menu);
    // Showing any menu refreshes the enabled state of all of them.
    connect(menu, &QMenu::aboutToShow, this, [] { updateMenus(); });
    for (const MenuItemDesign& item : design.items) {
      auto* action = new QAction(item.caption, menu);
      action->setObjectName(QString::fromLatin1(item.name));
      action->setSeparator(item.kind == MenuItemKind::Separator);
      action->setMenuRole(roleOf(item.kind));
      // Separators get no shortcut and no trigger.
      if (item.kind != MenuItemKind::Separator) {
        action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        // The shortcuts work from every window of the program, not only the main one.
        action->setShortcutContext(Qt::ApplicationShortcut);
        const QString name = action->objectName();
        // The name is captured by value and looked up only when the item is triggered. A binding
        // made after the bar exists therefore still applies.
        connect(action, &QAction::triggered, this, [name] { chooseMenuItem(name); });
      }
      menu->addAction(action);
    }
  }
}

void bindAppMenuHandler(const QString& itemName, MenuHandler handler) {
  appHandlers().insert(itemName, std::move(handler));
}

void bindWindowMenuHandler(QWidget* window, const QString& itemName, MenuHandler handler) {
  windowHandlers(window, true)->table.insert(itemName, std::move(handler));
}

bool hasMenuHandler(const QString& itemName, QWidget* window) {
  if (appHandlers().contains(itemName)) return true;
  auto* handlers = windowHandlers(window, false);
  return handlers && handlers->table.contains(itemName);
}

// A window's binding shadows a program-wide binding of the same name, but only for the active
// window at the moment of choosing.
void chooseMenuItem(const QString& itemName) {
  QWidget* front = QApplication::activeWindow();
  if (auto* handlers = windowHandlers(front, false)) {
    auto it = handlers->table.constFind(itemName);
    if (it != handlers->table.constEnd()) {
      const MenuHandler handler = *it;  // the handler may delete the window
      handler();
      return;
    }
  }
  auto it = appHandlers().constFind(itemName);
  if (it != appHandlers().constEnd()) {
    // The handler is copied out before the call, so a handler that changes the table leaves this
    // call intact.
    const MenuHandler handler = *it;
    handler();
    return;
  }
  // The quit hook is reached only when no binding exists for FileQuit. Without a hook, nothing
  // happens and field editing is not tried.
  if (itemName == QLatin1String("FileQuit")) {
    if (const auto& quit = quitHook()) quit();
    return;
  }
  editFocused(itemName);
}

// Menus match by name too and yield their menu action. The result is null if the bar was never
// made or has been deleted.
QAction* menuItem(const QString& itemName) {
  QMenuBar* bar = barReference();
  if (!bar) return nullptr;
  const auto menus = bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
  for (QMenu* menu : menus) {
    if (menu->objectName() == itemName) return menu->menuAction();
    for (QAction* action : menu->actions())
      if (action->objectName() == itemName) return action;
  }
  return nullptr;
}

// After the hook runs, items bound for the front window or the program are turned on, so a binding
// overrides what the hook set. No item is turned off here.
void updateMenus() {
  if (const auto& enable = enableHook()) enable();
  QWidget* front = QApplication::activeWindow();
  QMenuBar* bar = barReference();
  if (!bar) return;
  for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    for (QAction* action : menu->actions())
      if (hasMenuHandler(action->objectName(), front)) action->setEnabled(true);
}

void setMenuHooks(std::function<void()> enableItems, std::function<void()> quit) {
  enableHook() = std::move(enableItems);
  quitHook() = std::move(quit);
}

// Deleting the bar clears the QPointer, so a later MenuBar1 builds a new bar from the stored
// design.
void releaseMenuBar() { delete barReference().data(); }

}  // namespace platform

// The bar is made on first request and kept behind a QPointer.
QMenuBar* MenuBar1() {
  QPointer<QMenuBar>& bar = platform::barReference();
  if (!bar) bar = new platform::MenuBar();
  return bar;
}
