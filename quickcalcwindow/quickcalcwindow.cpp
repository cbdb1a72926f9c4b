// The QuickCalc window: its design, the bindings of its keys to the calculator, the two keypad
// key handlers, the display's contextual menu and "Close Window".
#include "quickcalcwindow/quickcalcwindow.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <limits>

#include "facts/keypad.h"
#include "platform/keypadkeys.h"
#include "platform/services.h"

namespace {

forms::quickcalcwindow& self(platform::Window& w) {
  return static_cast<forms::quickcalcwindow&>(w);
}

// A button's "Action" runs the window method of the same name.
using Method = void (forms::quickcalcwindow::*)();
platform::Handler calls(Method m) {
  return [m](platform::Window& w) { (self(w).*m)(); };
}

std::vector<platform::Row> quickcalcwindowRows() {
  using platform::Kind;
  using platform::Row;
  using W = forms::quickcalcwindow;
  const facts::Rgb displayBack{239, 239, 254};
  // The state fields and the memories lie below the visible area, which ends at 438.
  return {
      Row(1, Kind::EditField, "maindisplay", 21, 31, 148, 27)
          .fontPixels(16)
          .background(displayBack)
          .noFocusRing()
          .keyDown(
              [](platform::Window& w, const QString&) { return self(w).maindisplay_KeyDown(); }),
      Row(2, Kind::EditField, "prev", 61, 546, 80, 22),
      Row(3, Kind::EditField, "part", 28, 545, 23, 22),
      Row(4, Kind::StaticText, "uppertext", 22, 5, 146, 20)
          .fontPixels(12)
          .alignLeft()
          .textColour(facts::kBlack),
      Row(5, Kind::EditField, "decision", 148, 546, 25, 22, "0"),
      Row(6, Kind::EditField, "mem1", 19, 585, 80, 22),
      Row(7, Kind::EditField, "mem2", 19, 619, 80, 22),
      Row(8, Kind::EditField, "mem3", 20, 658, 80, 22),
      Row(9, Kind::PushButton, "PushButton1", 19, 110, 149, 21, "Equals")
          .makeBold()
          .fontPixels(12)
          .makeDefault()
          .action(calls(&W::PushButton1_Action)),
      Row(10, Kind::PushButton, "PushButton2", 97, 580, 69, 20, "Untitled")
          .fontPixels(12)
          .action(calls(&W::PushButton2_Action)),
      Row(11, Kind::BevelButton, "PushButton3", 19, 72, 30, 26, "+")
          .fontPixels(12)
          .action(calls(&W::PushButton3_Action)),
      Row(12, Kind::BevelButton, "PushButton4", 58, 72, 30, 26, "-")
          .fontPixels(12)
          .action(calls(&W::PushButton4_Action)),
      Row(13, Kind::BevelButton, "PushButton5", 98, 72, 30, 26, "x")
          .fontPixels(12)
          .action(calls(&W::PushButton5_Action)),
      Row(14, Kind::BevelButton, "PushButton6", 138, 72, 30, 26, "/")
          .fontPixels(12)
          .action(calls(&W::PushButton6_Action)),
      Row(15, Kind::BevelButton, "PushButton7", 19, 144, 45, 26, "\u221A")
          .fontPixels(11)
          .action(calls(&W::PushButton7_Action)),
      Row(16, Kind::BevelButton, "PushButton8", 71, 144, 45, 26, "3\u221A")
          .fontPixels(11)
          .action(calls(&W::PushButton8_Action)),
      Row(17, Kind::BevelButton, "PushButton9", 123, 144, 45, 26, "CLR")
          .fontPixels(11)
          .action(calls(&W::PushButton9_Action)),
      Row(18, Kind::BevelButton, "PushButton10", 19, 180, 45, 26, "1/x")
          .fontPixels(11)
          .action(calls(&W::PushButton10_Action)),
      Row(19, Kind::BevelButton, "PushButton11", 71, 180, 45, 26, "x\u00B2")
          .fontPixels(11)
          .action(calls(&W::PushButton11_Action)),
      Row(20, Kind::BevelButton, "PushButton12", 123, 180, 45, 26, "x\u00B3")
          .fontPixels(11)
          .action(calls(&W::PushButton12_Action)),
      Row(21, Kind::BevelButton, "PushButton13", 19, 217, 45, 26, "asin")
          .fontPixels(11)
          .action(calls(&W::PushButton13_Action)),
      Row(22, Kind::BevelButton, "PushButton14", 71, 217, 45, 26, "acos")
          .fontPixels(11)
          .action(calls(&W::PushButton14_Action)),
      Row(23, Kind::BevelButton, "PushButton15", 123, 217, 45, 26, "atan")
          .fontPixels(11)
          .action(calls(&W::PushButton15_Action)),
      Row(24, Kind::BevelButton, "PushButton16", 19, 254, 45, 26, "sin")
          .fontPixels(11)
          .action(calls(&W::PushButton16_Action)),
      Row(25, Kind::BevelButton, "PushButton17", 71, 254, 45, 26, "cos")
          .fontPixels(11)
          .action(calls(&W::PushButton17_Action)),
      Row(26, Kind::BevelButton, "PushButton18", 123, 254, 45, 26, "tan")
          .fontPixels(11)
          .action(calls(&W::PushButton18_Action)),
      Row(27, Kind::BevelButton, "PushButton19", 19, 291, 45, 26, "Log")
          .fontPixels(11)
          .action(calls(&W::PushButton19_Action)),
      Row(28, Kind::BevelButton, "PushButton20", 71, 291, 45, 26, "Ln")
          .fontPixels(11)
          .action(calls(&W::PushButton20_Action)),
      Row(29, Kind::BevelButton, "PushButton21", 123, 291, 45, 26, "e")
          .fontPixels(11)
          .action(calls(&W::PushButton21_Action)),
      Row(30, Kind::PushButton, "PushButton22", 19, 331, 32, 22, "pi")
          .fontPixels(10)
          .action(calls(&W::PushButton22_Action)),
      Row(31, Kind::PushButton, "PushButton23", 58, 331, 32, 22, "g")
          .fontPixels(10)
          .action(calls(&W::PushButton23_Action)),
      Row(32, Kind::PushButton, "PushButton24", 97, 331, 32, 22, "G")
          .fontPixels(10)
          .action(calls(&W::PushButton24_Action)),
      Row(33, Kind::PushButton, "PushButton25", 136, 331, 32, 22, "c")
          .fontPixels(10)
          .action(calls(&W::PushButton25_Action)),
      Row(34, Kind::ContextualMenu, "ContextualMenu1", 0, 0, 0, 0)
          .open(calls(&W::ContextualMenu1_Open))
          .action(platform::RowActionHandler([](platform::Window& w, const QString& item) {
            self(w).ContextualMenu1_Action(item);
          })),
      Row(35, Kind::PushButton, "PushButton26", 17, 365, 45, 22, "M1R")
          .fontPixels(10)
          .action(calls(&W::PushButton26_Action)),
      Row(36, Kind::PushButton, "PushButton27", 69, 365, 45, 22, "M2R")
          .fontPixels(10)
          .action(calls(&W::PushButton27_Action)),
      Row(37, Kind::PushButton, "PushButton28", 121, 365, 45, 22, "M3R")
          .fontPixels(10)
          .action(calls(&W::PushButton28_Action)),
      Row(38, Kind::PushButton, "PushButton29", 17, 395, 45, 22, "M1W")
          .fontPixels(10)
          .action(calls(&W::PushButton29_Action)),
      Row(39, Kind::PushButton, "PushButton30", 69, 395, 45, 22, "M2W")
          .fontPixels(10)
          .action(calls(&W::PushButton30_Action)),
      Row(40, Kind::PushButton, "PushButton31", 121, 395, 45, 22, "M3W")
          .fontPixels(10)
          .action(calls(&W::PushButton31_Action)),
  };
}

bool keypadDown(int code) { return platform::keyDown(code); }

// The display is one line: line breaks in a pasted or dropped text vanish at its ends and become
// one blank between its lines ("12\n" copied from a terminal pastes as 12). `cursor`, when given,
// is a position in `text` and is moved with the characters before it.
QString withoutLineBreaks(const QString& text, int* cursor = nullptr) {
  static const platform::Kept<QRegularExpression> kept(
      QStringLiteral("[\\r\\n\\v\\f\\x{85}\\x{2028}\\x{2029}]+"));
  const QRegularExpression& breaks = *kept;
  QString out;
  int from = 0;
  int newCursor = cursor ? *cursor : 0;
  for (auto it = breaks.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(from, m.capturedStart() - from);
    const bool atAnEnd = m.capturedStart() == 0 || m.capturedEnd() == text.size();
    if (!atAnEnd) out += QLatin1Char(' ');
    if (cursor && *cursor >= m.capturedEnd())
      newCursor -= m.capturedLength() - (atAnEnd ? 0 : 1);
    else if (cursor && *cursor > m.capturedStart())
      newCursor = int(out.size());
    from = int(m.capturedEnd());
  }
  if (from == 0) return text;
  out += text.mid(from);
  if (cursor) *cursor = newCursor;
  return out;
}

}  // namespace

namespace forms {

// Zoom is on, but the size never changes, so the title bar offers no maximise button (a
// fixed-size window never gets one).
quickcalcwindow::quickcalcwindow()
    : Form("quickcalcwindow", platform::gatheredDesign<quickcalcwindowRows>,
           {.title = QStringLiteral("QuickCalc"), .width = 192, .height = 438, .zoom = true},
           platform::CloseWindow::Hides) {}

void quickcalcwindow::CreateControls() {
  platform::Window::CreateControls();
  // The display keeps the keyboard focus: a click on any key leaves it there, so the next
  // number is typed straight into the display. The push buttons stay tab stops.
  for (platform::Control* c : controls())
    if (c->kind() == platform::Kind::PushButton && c->widget()->focusPolicy() != Qt::NoFocus)
      c->widget()->setFocusPolicy(Qt::TabFocus);
  platform::EditField& display = edit("maindisplay");
  // Whatever way a text with line breaks reaches the display (paste, the selection's middle
  // click, a drop), the breaks leave it at once; the cursor stays after what was inserted.
  QObject::connect(&display, &QLineEdit::textEdited, this, [this, &display](const QString& text) {
    // The user's text is read as typed, not as the result that was there.
    state_.displayWritten.reset();
    int cursor = display.cursorPosition();
    const QString clean = withoutLineBreaks(text, &cursor);
    if (clean.size() == text.size() && clean == text) return;
    display.setText(clean);
    display.setCursorPosition(cursor);
  });
}

void quickcalcwindow::Event_Open() { edit("maindisplay").setFocus(Qt::OtherFocusReason); }

// ---- the texts ----

void quickcalcwindow::load() {
  state_.maindisplay = edit("maindisplay").textUtf8();
  state_.uppertext = label("uppertext").textUtf8();
  state_.prev = edit("prev").textUtf8();
  state_.part = edit("part").textUtf8();
  state_.decision = edit("decision").textUtf8();
  memories_.mem1 = edit("mem1").textUtf8();
  memories_.mem2 = edit("mem2").textUtf8();
  memories_.mem3 = edit("mem3").textUtf8();
}

void quickcalcwindow::store() {
  // An edit field ignores a write of the text it holds, so the cursor of a key that only passes
  // through on its way into the display stays where it is.
  platform::EditField& display = edit("maindisplay");
  if (display.textUtf8() != state_.maindisplay) {
    display.setText(state_.maindisplay);
    // A key's result is selected, so that the next number typed replaces it and an arrow key
    // keeps it for editing. The caret waits at its end: at the start it would stand on a
    // leading minus. All of it selected, a result too wide for the display is still drawn
    // whole from its sign on.
    const int length = static_cast<int>(display.text().size());
    display.setSelection(0, length);
  }
  if (label("uppertext").textUtf8() != state_.uppertext)
    label("uppertext").setText(state_.uppertext);
  edit("prev").setText(state_.prev);
  edit("part").setText(state_.part);
  edit("decision").setText(state_.decision);
  edit("mem1").setText(memories_.mem1);
  edit("mem2").setText(memories_.mem2);
  edit("mem3").setText(memories_.mem3);
}

void quickcalcwindow::run(
    const std::function<void(quickcalc::quickcalcstate&, quickcalc::quickcalcmemories&)>& op) {
  load();
  op(state_, memories_);
  store();
}

void quickcalcwindow::run(void (*op)(quickcalc::quickcalcstate&)) {
  run([op](quickcalc::quickcalcstate& s, quickcalc::quickcalcmemories&) { op(s); });
}

// ---- the calculator's operations ----

void quickcalcwindow::maincalc() { run(&quickcalc::maincalc); }
void quickcalcwindow::equalscalc() { run(&quickcalc::equalscalc); }
void quickcalcwindow::addmethod() { run(&quickcalc::addmethod); }
void quickcalcwindow::submethod() { run(&quickcalc::submethod); }
void quickcalcwindow::multmethod() { run(&quickcalc::multmethod); }
void quickcalcwindow::dividemethod() { run(&quickcalc::dividemethod); }
void quickcalcwindow::clearcalc() { run(&quickcalc::clearcalc); }

// ---- the keys ----

// Each key runs the engine's operation of its caption.
void quickcalcwindow::PushButton1_Action() { run(&quickcalc::equals); }
void quickcalcwindow::PushButton2_Action() { maincalc(); }
void quickcalcwindow::PushButton3_Action() { addmethod(); }
void quickcalcwindow::PushButton4_Action() { submethod(); }
void quickcalcwindow::PushButton5_Action() { multmethod(); }
void quickcalcwindow::PushButton6_Action() { dividemethod(); }
void quickcalcwindow::PushButton7_Action() { run(&quickcalc::squareRoot); }
void quickcalcwindow::PushButton8_Action() { run(&quickcalc::cubeRoot); }
void quickcalcwindow::PushButton9_Action() { clearcalc(); }
void quickcalcwindow::PushButton10_Action() { run(&quickcalc::reciprocal); }
void quickcalcwindow::PushButton11_Action() { run(&quickcalc::square); }
void quickcalcwindow::PushButton12_Action() { run(&quickcalc::cube); }
void quickcalcwindow::PushButton13_Action() { run(&quickcalc::arcSine); }
void quickcalcwindow::PushButton14_Action() { run(&quickcalc::arcCosine); }
void quickcalcwindow::PushButton15_Action() { run(&quickcalc::arcTangent); }
void quickcalcwindow::PushButton16_Action() { run(&quickcalc::sine); }
void quickcalcwindow::PushButton17_Action() { run(&quickcalc::cosine); }
void quickcalcwindow::PushButton18_Action() { run(&quickcalc::tangent); }
void quickcalcwindow::PushButton19_Action() { run(&quickcalc::commonLogarithm); }
void quickcalcwindow::PushButton20_Action() { run(&quickcalc::naturalLogarithm); }
void quickcalcwindow::PushButton21_Action() { run(&quickcalc::exponential); }
void quickcalcwindow::PushButton22_Action() { run(&quickcalc::putPi); }
void quickcalcwindow::PushButton23_Action() { run(&quickcalc::putGravity); }
void quickcalcwindow::PushButton24_Action() { run(&quickcalc::putGravitationalConstant); }
void quickcalcwindow::PushButton25_Action() { run(&quickcalc::putSpeedOfLight); }
void quickcalcwindow::PushButton26_Action() { storeInMemory(quickcalc::Memory::one); }
void quickcalcwindow::PushButton27_Action() { storeInMemory(quickcalc::Memory::two); }
void quickcalcwindow::PushButton28_Action() { storeInMemory(quickcalc::Memory::three); }
void quickcalcwindow::PushButton29_Action() { recallFromMemory(quickcalc::Memory::one); }
void quickcalcwindow::PushButton30_Action() { recallFromMemory(quickcalc::Memory::two); }
void quickcalcwindow::PushButton31_Action() { recallFromMemory(quickcalc::Memory::three); }

void quickcalcwindow::storeInMemory(quickcalc::Memory which) {
  run([which](quickcalc::quickcalcstate& s, quickcalc::quickcalcmemories& m) {
    quickcalc::storeDisplay(s, m, which);
  });
}

void quickcalcwindow::recallFromMemory(quickcalc::Memory which) {
  run([which](quickcalc::quickcalcstate& s, quickcalc::quickcalcmemories& m) {
    quickcalc::recallMemory(s, m, which);
  });
}

bool quickcalcwindow::maindisplay_KeyDown() {
  bool consumed = false;
  run([&consumed](quickcalc::quickcalcstate& s, quickcalc::quickcalcmemories&) {
    consumed = quickcalc::displayKeypadKeys(s, keypadDown);
  });
  return consumed;
}

bool quickcalcwindow::Event_KeyDown(const QString&) {
  // Keypad Enter presses "Equals" itself, after the other keys have acted.
  run([](quickcalc::quickcalcstate& s, quickcalc::quickcalcmemories&) {
    quickcalc::windowKeypadKeys(
        s, [](int code) { return code != facts::keypad::enter && keypadDown(code); });
  });
  if (keypadDown(facts::keypad::enter)) button("PushButton1").push();
  return false;
}

bool quickcalcwindow::eventFilter(QObject* watched, QEvent* event) {
  if (platform::Window::eventFilter(watched, event)) return true;
  // A keypad =, Enter or Clear that the handlers acted on is not typed into the display after
  // the result or the reset, and Enter does not press "Equals" a second time as the default
  // button.
  if (event->type() == QEvent::KeyPress && has("maindisplay") && watched == &edit("maindisplay")) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = platform::keypadCode(*key);
    if ((code == facts::keypad::equals || code == facts::keypad::enter ||
         code == facts::keypad::clear) &&
        keypadDown(code))
      return true;
  }
  return false;
}

void quickcalcwindow::changeEvent(QEvent* event) {
  platform::Window::changeEvent(event);
  // The size never changes: zooming the window leaves it as it is.
  if (event->type() == QEvent::WindowStateChange &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

// ---- the contextual menu ----

void quickcalcwindow::ContextualMenu1_Open() {
  auto& menu = contextualMenu("ContextualMenu1");
  menu.addRow("Cut");
  menu.addRow("Copy");
  menu.addRow("Paste");
  menu.addSeparatorRow();
  menu.addRow("Clear Field");
}

void quickcalcwindow::ContextualMenu1_Action(const QString& item) {
  // The whole display, not a selection.
  platform::EditField& display = edit("maindisplay");
  if (item == QLatin1String("Cut")) {
    platform::setClipboardText(display.text());
    display.setText(QString());
  } else if (item == QLatin1String("Copy")) {
    platform::setClipboardText(display.text());
  } else if (item == QLatin1String("Paste")) {
    // A pasted text is read as typed, even where it is the result it replaces.
    state_.displayWritten.reset();
    display.setText(withoutLineBreaks(platform::clipboardText()));
  } else if (item == QLatin1String("Clear Field")) {
    display.setText(QString());
  }
}

}  // namespace forms

forms::quickcalcwindow* quickcalcwindow() { return forms::quickcalcwindow::instance(); }
