// The clipboard items of the text controls and the list's cell editor: their Copy and Cut go
// through the clipboard service, their Paste through the control's own paste.
#pragma once

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;

namespace platform {

// Copy or Cut of a line edit's selection through the clipboard service (services.h).
void copySelection(QLineEdit& line, bool cut);
// The same for a text box of several lines: its selection goes to the clipboard service; a
// read-only box is not cut.
void copySelection(QPlainTextEdit& text, bool cut);
void copySelection(QTextEdit& text, bool cut);
// A line edit's standard menu with its Cut and Copy going through copySelection and its Paste
// running `paste`.
void routeClipboardItems(QMenu& menu, QLineEdit& line, std::function<void()> paste);
// An item of a line edit's standard menu: by its name where Qt gives one, else by its caption
// (without the shortcut that follows a tab), as the line edit translates it.
bool isStandardItem(const QAction& a, const char* name, const char* caption);

}  // namespace platform
