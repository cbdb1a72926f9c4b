// QuickCalc engine: the calculator's arithmetic as operations on its texts, without a window.
// The window keeps the same texts in its controls, copies them into a quickcalcstate, runs one
// operation and writes them back; every operation reads and writes only these texts and the
// values behind the results it wrote, which the window keeps from one operation to the next.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "facts/keypad.h"

namespace quickcalc {

// A number text that the calculator wrote itself, with the double it was written from. While the
// text is still the one written, the double is what it stands for: a result goes on with all its
// digits (the text shows 15 of them) and "inf", "-inf" and "nan" with their values. Any other
// text, typed or pasted, is read leniently.
struct writtennumber {
  std::string text;
  double value = 0.0;
};

// The five texts of the calculator, and the values behind the two operand texts where the
// calculator wrote them. Results are written with the default conversion.
struct quickcalcstate {
  std::string maindisplay;     // the right operand as typed, or the last result
  std::string uppertext;       // the expression line: what is pending or what was just computed
  std::string prev;            // the left operand
  std::string part;            // operator code: "1" +, "2" -, "3" /, "4" x; anything else: none
  std::string decision = "0";  // "0" nothing pending; any other text: an operator pending
  std::optional<writtennumber> displayWritten = std::nullopt;  // a result in the display
  std::optional<writtennumber> prevWritten = std::nullopt;     // a result as the left operand
};

// The three memories: texts copied verbatim to and from the display, a result with its value.
struct quickcalcmemories {
  std::string mem1;
  std::string mem2;
  std::string mem3;
  std::optional<writtennumber> mem1Written, mem2Written, mem3Written;
};

// Operator keys. Nothing pending: the display becomes the left operand. Pending: the pending
// operator is applied first (an empty display only swaps the pending operator).
void addmethod(quickcalcstate& s);
void submethod(quickcalcstate& s);
void multmethod(quickcalcstate& s);
void dividemethod(quickcalcstate& s);

// Chain step: applies `part` to `prev` and the display, the result becomes the left operand.
void maincalc(quickcalcstate& s);
// Equals step: the whole expression to the expression line, its result to the display.
void equalscalc(quickcalcstate& s);
// Full reset of the five texts; the memories are not part of it.
void clearcalc(quickcalcstate& s);

// The buttons, by name, so that the window binds each one to its operation.
void PushButton1_Action(quickcalcstate& s);  // "Equals": runs the equals step when pending
void PushButton2_Action(quickcalcstate& s);  // the chain step on its own
void PushButton3_Action(quickcalcstate& s);  // "+"
void PushButton4_Action(quickcalcstate& s);  // "-"
void PushButton5_Action(quickcalcstate& s);  // "x"
void PushButton6_Action(quickcalcstate& s);  // "/"
void PushButton9_Action(quickcalcstate& s);  // "CLR"

// Function keys: the display's value x goes to the expression line as prefix, x under "-#.0#"
// and suffix; f(x) goes to the display. Angles are in degrees.
void PushButton7_Action(quickcalcstate& s);   // "√"
void PushButton8_Action(quickcalcstate& s);   // "3√"
void PushButton10_Action(quickcalcstate& s);  // "1/x"
void PushButton11_Action(quickcalcstate& s);  // "x²"
void PushButton12_Action(quickcalcstate& s);  // "x³"
void PushButton13_Action(quickcalcstate& s);  // "asin"
void PushButton14_Action(quickcalcstate& s);  // "acos"
void PushButton15_Action(quickcalcstate& s);  // "atan"
void PushButton16_Action(quickcalcstate& s);  // "sin"
void PushButton17_Action(quickcalcstate& s);  // "cos"
void PushButton18_Action(quickcalcstate& s);  // "tan"
void PushButton19_Action(quickcalcstate& s);  // "Log"
void PushButton20_Action(quickcalcstate& s);  // "Ln"
void PushButton21_Action(quickcalcstate& s);  // "e"

// Constant keys: a fixed text into the display.
void PushButton22_Action(quickcalcstate& s);  // "pi"
void PushButton23_Action(quickcalcstate& s);  // "g"
void PushButton24_Action(quickcalcstate& s);  // "G"
void PushButton25_Action(quickcalcstate& s);  // "c"

// Memory keys: "MnR" stores the display into memory n, "MnW" writes memory n into the display.
void PushButton26_Action(quickcalcstate& s, quickcalcmemories& m);  // "M1R"
void PushButton27_Action(quickcalcstate& s, quickcalcmemories& m);  // "M2R"
void PushButton28_Action(quickcalcstate& s, quickcalcmemories& m);  // "M3R"
void PushButton29_Action(quickcalcstate& s, quickcalcmemories& m);  // "M1W"
void PushButton30_Action(quickcalcstate& s, quickcalcmemories& m);  // "M2W"
void PushButton31_Action(quickcalcstate& s, quickcalcmemories& m);  // "M3W"

// Asks whether a keypad key is physically down at the moment of the call.
using keyisdown = std::function<bool(int keycode)>;

// The display's key handler. The key that raised the event does not matter: the handler asks
// for the keypad keys' state. True consumes the key (a keypad operator), so it is neither typed
// nor passed on to the window's handler.
bool maindisplay_KeyDown(quickcalcstate& s, const keyisdown& isdown);
// The window's key handler, for keys the display did not consume; never consumes.
bool Event_KeyDown(quickcalcstate& s, const keyisdown& isdown);

}  // namespace quickcalc
