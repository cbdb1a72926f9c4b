// The keypad's keys as Qt's key events and X's keysyms report them, and the tracker of which
// are down.
#pragma once

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

namespace platform {

// The keypad code of a Qt key event's key when it comes from the keypad, else -1. `nativeKey`
// is the event's native virtual key: an X keysym of the keypad names the key whatever Qt's key
// and modifiers say; 0 (a synthesized event) or any other value leaves the decision to them.
int keypadCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey = 0);
int keypadCode(const QKeyEvent& event);

// Starts tracking the keypad keys' state from the application's key events (an application
// event filter); the production keyDown answers from it. Needs the QApplication; repeated
// calls do nothing more.
void startKeypadTracking();

// Whether the tracked keypad key is down now; none is before startKeypadTracking.
bool trackedKeyDown(int keypadCode);

}  // namespace platform
