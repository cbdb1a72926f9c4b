#include "quickcalc/engine.h"

#include <cmath>
#include <string_view>

#include "numbers/numbertext.h"

namespace quickcalc {

namespace {

// The codes do not follow the buttons' order: "3" is division, "4" multiplication.
struct Operator {
  std::string_view code;
  std::string_view suffix;  // after a number on the expression line: " +"
  std::string_view middle;  // between two operands: " + "
};

constexpr Operator kAdd{"1", " +", " + "};
constexpr Operator kSub{"2", " -", " - "};
constexpr Operator kDivide{"3", " /", " / "};
constexpr Operator kMult{"4", " x", " x "};

const Operator* operatorOf(const std::string& part) {
  for (const Operator* op : {&kAdd, &kSub, &kDivide, &kMult}) {
    if (part == op->code) return op;
  }
  return nullptr;
}

double apply(const Operator& op, double b, double a) {
  if (&op == &kAdd) return b + a;
  if (&op == &kSub) return b - a;
  if (&op == &kDivide) return b / a;
  return b * a;
}

bool pending(const quickcalcstate& s) { return s.decision != "0"; }

// What stands behind a text while it is still the one written.
std::optional<writtennumber> stillWritten(const std::string& text,
                                          const std::optional<writtennumber>& written) {
  if (written && written->text == text) return written;
  return std::nullopt;
}

// Writes a result: its text and, behind it, its value. A negative zero goes on as the 0 its
// text shows.
std::string written(double value, std::optional<writtennumber>& behind) {
  behind = writtennumber{numbers::str(value), value + 0.0};
  return behind->text;
}

// The value of an operand text: the written number's value while the text is still its text,
// otherwise the lenient reading.
double operandValue(const std::string& text, const std::optional<writtennumber>& written) {
  const std::optional<writtennumber> still = stillWritten(text, written);
  return still ? still->value : numbers::val(text);
}

double displayValue(const quickcalcstate& s) {
  return operandValue(s.maindisplay, s.displayWritten);
}
double prevValue(const quickcalcstate& s) { return operandValue(s.prev, s.prevWritten); }

// The display becomes the left operand, and its value with it.
void displayToPrev(quickcalcstate& s) {
  s.prev = s.maindisplay;
  s.prevWritten = stillWritten(s.maindisplay, s.displayWritten);
  s.maindisplay.clear();
  s.displayWritten.reset();
}

void operatorKey(quickcalcstate& s, const Operator& op) {
  if (!pending(s)) {
    s.uppertext = s.maindisplay + std::string(op.suffix);
    displayToPrev(s);
  } else if (!s.maindisplay.empty()) {
    if (operatorOf(s.part) != nullptr) {
      // The operator already pending is applied; the new one waits for the next operand.
      maincalc(s);
    } else {
      // Pending without an operator to apply: the display starts the expression afresh.
      displayToPrev(s);
    }
    s.uppertext = s.prev + std::string(op.suffix);
  } else {
    // No right operand yet: the user is only changing the operator.
    s.uppertext = s.prev + std::string(op.suffix);
  }
  s.part = std::string(op.code);
  s.decision = "1";
}

// Function keys.
struct Function {
  std::string_view prefix;
  std::string_view suffix;
  double (*f)(double);
};

// The input factor is this decimal constant as written, not pi/180 computed.
constexpr double kDegreesToRadians = 0.0174532925199433;
constexpr double kRadiansToDegrees = 57.29577951308232;

void functionKey(quickcalcstate& s, const Function& fn) {
  const double x = displayValue(s);
  // A negative x keeps its minus even where its digits round to zero: -0.001 is "-0.0".
  std::string shown = numbers::format(x, "-#.0#");
  if (x < 0.0 && shown.front() != '-') shown.insert(shown.begin(), '-');
  s.uppertext = std::string(fn.prefix) + shown + std::string(fn.suffix);
  s.maindisplay = written(fn.f(x), s.displayWritten);
}

// A fixed text into the display; it is read as typed.
void constantKey(quickcalcstate& s, const char* text) {
  s.maindisplay = text;
  s.displayWritten.reset();
}

void store(const quickcalcstate& s, std::string& mem, std::optional<writtennumber>& memWritten) {
  mem = s.maindisplay;
  memWritten = stillWritten(s.maindisplay, s.displayWritten);
}

void recall(quickcalcstate& s, const std::string& mem,
            const std::optional<writtennumber>& memWritten) {
  s.maindisplay = mem;
  s.displayWritten = stillWritten(mem, memWritten);
}

constexpr std::string_view kClose = ") = ";

}  // namespace

void addmethod(quickcalcstate& s) { operatorKey(s, kAdd); }
void submethod(quickcalcstate& s) { operatorKey(s, kSub); }
void multmethod(quickcalcstate& s) { operatorKey(s, kMult); }
void dividemethod(quickcalcstate& s) { operatorKey(s, kDivide); }

void maincalc(quickcalcstate& s) {
  const double a = displayValue(s);
  const double b = prevValue(s);
  const Operator* op = operatorOf(s.part);
  if (op == nullptr) return;
  s.prev = written(apply(*op, b, a), s.prevWritten);
  s.uppertext = s.prev + std::string(op->suffix);
  s.maindisplay.clear();
  s.displayWritten.reset();
}

void equalscalc(quickcalcstate& s) {
  const double a = displayValue(s);
  const double b = prevValue(s);
  const Operator* op = operatorOf(s.part);
  if (op == nullptr) return;
  s.uppertext = s.prev + std::string(op->middle) + s.maindisplay + " =";
  s.maindisplay = written(apply(*op, b, a), s.displayWritten);
}

void clearcalc(quickcalcstate& s) {
  s.maindisplay.clear();
  s.uppertext.clear();
  s.prev.clear();
  s.part = "0";
  s.decision = "0";
  s.displayWritten.reset();
  s.prevWritten.reset();
}

void PushButton1_Action(quickcalcstate& s) {
  // With nothing pending, Equals neither changes nor arms anything.
  if (!pending(s)) return;
  s.uppertext = "=";
  s.decision = "0";
  equalscalc(s);
}

void PushButton2_Action(quickcalcstate& s) { maincalc(s); }
void PushButton3_Action(quickcalcstate& s) { addmethod(s); }
void PushButton4_Action(quickcalcstate& s) { submethod(s); }
void PushButton5_Action(quickcalcstate& s) { multmethod(s); }
void PushButton6_Action(quickcalcstate& s) { dividemethod(s); }
void PushButton9_Action(quickcalcstate& s) { clearcalc(s); }

void PushButton7_Action(quickcalcstate& s) {
  functionKey(s, {"√(", kClose, [](double x) { return std::pow(x, 0.5); }});
}
void PushButton8_Action(quickcalcstate& s) {
  // The real cube root: a negative number has one.
  functionKey(s, {"cuberoot(", kClose, [](double x) { return std::cbrt(x); }});
}
void PushButton10_Action(quickcalcstate& s) {
  functionKey(s, {"1 / (", kClose, [](double x) { return 1.0 / x; }});
}
void PushButton11_Action(quickcalcstate& s) {
  // A zero-width no-break space sits before the square sign.
  functionKey(s, {"(", ")\xEF\xBB\xBF\xC2\xB2 = ", [](double x) { return x * x; }});
}
void PushButton12_Action(quickcalcstate& s) {
  functionKey(s, {"(", ")\xC2\xB3 = ", [](double x) { return (x * x) * x; }});
}
void PushButton13_Action(quickcalcstate& s) {
  functionKey(s, {"asin(", kClose, [](double x) { return std::asin(x) * kRadiansToDegrees; }});
}
void PushButton14_Action(quickcalcstate& s) {
  functionKey(s, {"acos(", kClose, [](double x) { return std::acos(x) * kRadiansToDegrees; }});
}
void PushButton15_Action(quickcalcstate& s) {
  functionKey(s, {"atan(", kClose, [](double x) { return std::atan(x) * kRadiansToDegrees; }});
}
void PushButton16_Action(quickcalcstate& s) {
  functionKey(s, {"sin(", kClose, [](double x) { return std::sin(x * kDegreesToRadians); }});
}
void PushButton17_Action(quickcalcstate& s) {
  functionKey(s, {"cos(", kClose, [](double x) { return std::cos(x * kDegreesToRadians); }});
}
void PushButton18_Action(quickcalcstate& s) {
  functionKey(s, {"tan(", kClose, [](double x) { return std::tan(x * kDegreesToRadians); }});
}
void PushButton19_Action(quickcalcstate& s) {
  functionKey(s, {"log(", kClose, [](double x) { return std::log(x) / std::log(10.0); }});
}
void PushButton20_Action(quickcalcstate& s) {
  functionKey(s, {"ln(", kClose, [](double x) { return std::log(x); }});
}
void PushButton21_Action(quickcalcstate& s) {
  functionKey(s, {"exp(", kClose, [](double x) { return std::exp(x); }});
}

void PushButton22_Action(quickcalcstate& s) { constantKey(s, "3.141592653589793"); }
void PushButton23_Action(quickcalcstate& s) { constantKey(s, "9.8"); }
void PushButton24_Action(quickcalcstate& s) { constantKey(s, "6.67e-11"); }
void PushButton25_Action(quickcalcstate& s) { constantKey(s, "3e8"); }

void PushButton26_Action(quickcalcstate& s, quickcalcmemories& m) {
  store(s, m.mem1, m.mem1Written);
}
void PushButton27_Action(quickcalcstate& s, quickcalcmemories& m) {
  store(s, m.mem2, m.mem2Written);
}
void PushButton28_Action(quickcalcstate& s, quickcalcmemories& m) {
  store(s, m.mem3, m.mem3Written);
}
void PushButton29_Action(quickcalcstate& s, quickcalcmemories& m) {
  recall(s, m.mem1, m.mem1Written);
}
void PushButton30_Action(quickcalcstate& s, quickcalcmemories& m) {
  recall(s, m.mem2, m.mem2Written);
}
void PushButton31_Action(quickcalcstate& s, quickcalcmemories& m) {
  recall(s, m.mem3, m.mem3Written);
}

bool maindisplay_KeyDown(quickcalcstate& s, const keyisdown& isdown) {
  // Each operator key is asked twice; a key released in between is still consumed.
  struct Entry {
    int code;
    void (*run)(quickcalcstate&);
  };
  static constexpr Entry kOperators[] = {
      {facts::keypad::plus, addmethod},
      {facts::keypad::minus, submethod},
      {facts::keypad::divide, dividemethod},
      {facts::keypad::multiply, multmethod},
  };
  for (const Entry& e : kOperators) {
    if (isdown(e.code)) {
      if (isdown(e.code)) e.run(s);
      return true;
    }
  }
  if (isdown(facts::keypad::clear)) clearcalc(s);
  return false;
}

bool Event_KeyDown(quickcalcstate& s, const keyisdown& isdown) {
  // Independent tests: several keys held together each act.
  if (isdown(facts::keypad::plus)) addmethod(s);
  if (isdown(facts::keypad::minus)) submethod(s);
  if (isdown(facts::keypad::divide)) dividemethod(s);
  if (isdown(facts::keypad::multiply)) multmethod(s);
  if (isdown(facts::keypad::equals)) PushButton1_Action(s);
  if (isdown(facts::keypad::enter)) PushButton1_Action(s);
  return false;
}

}  // namespace quickcalc
