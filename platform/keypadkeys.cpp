#include "platform/keypadkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>

#include "facts/keypad.h"
#include "platform/kept.h"

namespace platform {

namespace {

// The keypad by its X keysyms, as a real keyboard under X11 reports it in the key event's native
// virtual key. Qt leaves the keypad modifier off some of these keys (keypad = arrives as a plain
// "="), so the keysym is what tells the keypad key from the main keyboard's.
int keypadCodeOfKeysym(quint32 keysym) {
  switch (keysym) {
    case 0xff7f:
      return facts::keypad::clear;  // Num_Lock: the keypad's Clear key
    case 0xff0b:
      return facts::keypad::clear;  // Clear
    case 0xff8d:
      return facts::keypad::enter;
    case 0xffaa:
      return facts::keypad::multiply;
    case 0xffab:
      return facts::keypad::plus;
    case 0xffad:
      return facts::keypad::minus;
    case 0xffae:
    case 0xffac:
    case 0xff9f:
      return facts::keypad::point;  // Decimal, Separator, Delete
    case 0xffaf:
      return facts::keypad::divide;
    case 0xffbd:
      return facts::keypad::equals;
    // Digits with Num Lock on, and the same physical keys with it off.
    case 0xffb0:
    case 0xff9e:
      return facts::keypad::digit0;
    case 0xffb1:
    case 0xff9c:
      return facts::keypad::digit1;
    case 0xffb2:
    case 0xff99:
      return facts::keypad::digit2;
    case 0xffb3:
    case 0xff9b:
      return facts::keypad::digit3;
    case 0xffb4:
    case 0xff96:
      return facts::keypad::digit4;
    case 0xffb5:
    case 0xff9d:
      return facts::keypad::digit5;
    case 0xffb6:
    case 0xff98:
      return facts::keypad::digit6;
    case 0xffb7:
    case 0xff95:
      return facts::keypad::digit7;
    case 0xffb8:
    case 0xff97:
      return facts::keypad::digit8;
    case 0xffb9:
    case 0xff9a:
      return facts::keypad::digit9;
    default:
      return -1;
  }
}

}  // namespace

int keypadCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey) {
  // A keypad keysym decides on its own; any other native key (none, or another platform's
  // code) leaves it to Qt's key and modifier.
  if (const int code = keypadCodeOfKeysym(nativeKey); code >= 0) return code;
  // Num Lock, the top-left key of the keypad, is the calculator's Clear key.
  if (qtKey == Qt::Key_NumLock) return facts::keypad::clear;
  if (!(modifiers & Qt::KeypadModifier)) return -1;
  switch (qtKey) {
    // Digits with Num Lock on, and the same physical keys with it off.
    case Qt::Key_0:
    case Qt::Key_Insert:
      return facts::keypad::digit0;
    case Qt::Key_1:
    case Qt::Key_End:
      return facts::keypad::digit1;
    case Qt::Key_2:
    case Qt::Key_Down:
      return facts::keypad::digit2;
    case Qt::Key_3:
    case Qt::Key_PageDown:
      return facts::keypad::digit3;
    case Qt::Key_4:
    case Qt::Key_Left:
      return facts::keypad::digit4;
    case Qt::Key_5:
      return facts::keypad::digit5;
    case Qt::Key_6:
    case Qt::Key_Right:
      return facts::keypad::digit6;
    case Qt::Key_7:
    case Qt::Key_Home:
      return facts::keypad::digit7;
    case Qt::Key_8:
    case Qt::Key_Up:
      return facts::keypad::digit8;
    case Qt::Key_9:
    case Qt::Key_PageUp:
      return facts::keypad::digit9;
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
      return facts::keypad::point;
    case Qt::Key_Asterisk:
      return facts::keypad::multiply;
    case Qt::Key_Plus:
      return facts::keypad::plus;
    case Qt::Key_Clear:
      return facts::keypad::clear;
    case Qt::Key_Slash:
      return facts::keypad::divide;
    case Qt::Key_Enter:
      return facts::keypad::enter;
    case Qt::Key_Minus:
      return facts::keypad::minus;
    case Qt::Key_Equal:
      return facts::keypad::equals;
    default:
      return -1;
  }
}

int keypadCode(const QKeyEvent& event) {
  return keypadCode(event.key(), event.modifiers(), event.nativeVirtualKey());
}

namespace {

// Watches every key event of the application. Presses mark a keypad key down, releases up;
// the releases of auto-repeat are not real releases. A window losing the activation clears all
// keys, since their releases would go elsewhere.
class KeypadTracker : public QObject {
 public:
  explicit KeypadTracker(QObject* parent) : QObject(parent) {}
  bool isDown(int code) const { return down_.contains(code); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = keypadCode(*key);
        if (code >= 0) {
          if (event->type() == QEvent::KeyPress)
            down_.insert(code);
          else if (!key->isAutoRepeat())
            down_.remove(code);
        }
        break;
      }
      case QEvent::WindowDeactivate:
      case QEvent::ApplicationDeactivate:
        down_.clear();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QSet<int> down_;
};

QPointer<KeypadTracker>& tracker() {
  static Kept<QPointer<KeypadTracker>> instance;
  return *instance;
}

}  // namespace

void startKeypadTracking() {
  if (tracker() || !QCoreApplication::instance()) return;
  tracker() = new KeypadTracker(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker());
}

bool trackedKeyDown(int code) { return tracker() && tracker()->isDown(code); }

}  // namespace platform
