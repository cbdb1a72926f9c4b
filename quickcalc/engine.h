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

// The Equals operation: runs the equals step when an operator is pending, and does nothing
// otherwise.
void equals(quickcalcstate& s);

// Function keys: the display's value x goes to the expression line as prefix, x under "-#.0#"
// and suffix; f(x) goes to the display. Angles are in degrees.
void squareRoot(quickcalcstate& s);
void cubeRoot(quickcalcstate& s);
void reciprocal(quickcalcstate& s);
void square(quickcalcstate& s);
void cube(quickcalcstate& s);
void arcSine(quickcalcstate& s);
void arcCosine(quickcalcstate& s);
void arcTangent(quickcalcstate& s);
void sine(quickcalcstate& s);
void cosine(quickcalcstate& s);
void tangent(quickcalcstate& s);
void commonLogarithm(quickcalcstate& s);
void naturalLogarithm(quickcalcstate& s);
void exponential(quickcalcstate& s);

// Constant keys: a fixed text into the display, read as typed.
void putPi(quickcalcstate& s);
void putGravity(quickcalcstate& s);                // g, 9.8 m/s²
void putGravitationalConstant(quickcalcstate& s);  // G, 6.67e-11
void putSpeedOfLight(quickcalcstate& s);           // c, 3e8 m/s

// Memory keys: the display's text (with the value behind a result) into a memory, and a
// memory's back into the display.
enum class Memory { one, two, three };
void storeDisplay(const quickcalcstate& s, quickcalcmemories& m, Memory which);
void recallMemory(quickcalcstate& s, const quickcalcmemories& m, Memory which);

// Asks whether a keypad key is physically down at the moment of the call.
using keyisdown = std::function<bool(int keycode)>;

// A key event in the display. The key that raised the event does not matter: the keypad keys'
// state is asked. True consumes the key (a keypad operator), so it is neither typed nor passed
// on to the window.
bool displayKeypadKeys(quickcalcstate& s, const keyisdown& isdown);
// A key event in the window, for keys the display did not consume; never consumes.
bool windowKeypadKeys(quickcalcstate& s, const keyisdown& isdown);

}  // namespace quickcalc
