/*
 * Copies and cuts the selection of Qt text controls through the clipboard service's
 * setClipboardText instead of Qt's own clipboard. It also rewires a line edit's standard context
 * menu so that Copy and Cut run copySelection and Paste runs a function the caller supplies.
 * routeClipboardItems finds the items with isStandardItem and removes each found item's existing
 * triggered connections before connecting its own, so it must be called once the menu is complete.
 */
#include "platform/clipboardmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "platform/services.h"

namespace platform {

namespace {

// Both multi-line boxes have textCursor and isReadOnly, so one template serves both. An empty
// selection leaves the clipboard as it was, and Cut on a read-only box copies without removing.
template <class TextBox>
void copyBoxSelection(TextBox& text, bool cut) {
  QTextCursor selection = text.textCursor();
  if (!selection.hasSelection()) return;
  setClipboardText(selection.selection().toPlainText());
  // The cursor is a copy, but it works on the box's document, so this removes the text from the
  // box.
  if (cut && !text.isReadOnly()) selection.removeSelectedText();
}

}  // namespace

void copySelection(QPlainTextEdit& text, bool cut) { copyBoxSelection(text, cut); }

void copySelection(QTextEdit& text, bool cut) { copyBoxSelection(text, cut); }

void copySelection(QLineEdit& line, bool cut) {
  // A password is never copied, and a read-only field is not cut, as the line edit has it.
  if (!line.hasSelectedText() || line.echoMode() != QLineEdit::Normal) return;
  // This is checked before copying, so a Cut on a read-only field leaves the clipboard untouched.
  if (cut && line.isReadOnly()) return;
  setClipboardText(line.selectedText());
  if (cut) line.del();
}

bool isStandardItem(const QAction& a, const char* name, const char* caption) {
  if (a.objectName() == QLatin1String(name)) return true;
  // The shortcut after the tab is dropped, so "&Copy\tCtrl+C" compares as "&Copy" against the
  // caption as translated in the "QLineEdit" context.
  return a.text().section(QChar('\t'), 0, 0) == QCoreApplication::translate("QLineEdit", caption);
}

void routeClipboardItems(QMenu& menu, QLineEdit& line, std::function<void()> paste) {
  for (QAction* a : menu.actions()) {
    std::function<void()> act;
    if (isStandardItem(*a, "edit-paste", "&Paste")) {
      act = paste;
      // The enabled state is worked out once, when the menu is routed: the field must be editable
      // and the clipboard service must hold text.
      a->setEnabled(!line.isReadOnly() && !clipboardText().isEmpty());
    } else if (isStandardItem(*a, "edit-copy", "&Copy")) {
      act = [&line] { copySelection(line, false); };
    } else if (isStandardItem(*a, "edit-cut", "Cu&t")) {
      act = [&line] { copySelection(line, true); };
    }
    // Items that are none of the three keep Qt's own behaviour.
    if (!act) continue;
    // Every receiver is dropped so Qt's own copy or paste does not also run. With the line edit as
    // context, the new connection ends when the line edit is destroyed.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, &line, act);
  }
}

}  // namespace platform
