#include "quickcalc/engine.h"

#include <cmath>
#include <limits>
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

// Where a memory keeps its text and the value behind it.
struct MemorySlot {
  std::string quickcalcmemories::*text;
  std::optional<writtennumber> quickcalcmemories::*written;
};

MemorySlot slotOf(Memory which) {
  switch (which) {
    case Memory::one:
      return {&quickcalcmemories::mem1, &quickcalcmemories::mem1Written};
    case Memory::two:
      return {&quickcalcmemories::mem2, &quickcalcmemories::mem2Written};
    case Memory::three:
      break;
  }
  return {&quickcalcmemories::mem3, &quickcalcmemories::mem3Written};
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

void equals(quickcalcstate& s) {
  // With nothing pending, Equals neither changes nor arms anything.
  if (!pending(s)) return;
  s.uppertext = "=";
  s.decision = "0";
  equalscalc(s);
}

void squareRoot(quickcalcstate& s) {
  // The power function, whose last digit the program has always shown; but the square root of
  // every negative number is not a number, -inf's too (where the power function gives +inf).
  functionKey(s, {"√(", kClose, [](double x) {
                    return x < 0.0 ? std::numeric_limits<double>::quiet_NaN() : std::pow(x, 0.5);
                  }});
}
void cubeRoot(quickcalcstate& s) {
  // The real cube root: a negative number has one.
  functionKey(s, {"cuberoot(", kClose, [](double x) { return std::cbrt(x); }});
}
void reciprocal(quickcalcstate& s) {
  functionKey(s, {"1 / (", kClose, [](double x) { return 1.0 / x; }});
}
void square(quickcalcstate& s) {
  // A zero-width no-break space sits before the square sign.
  functionKey(s, {"(", ")\xEF\xBB\xBF\xC2\xB2 = ", [](double x) { return x * x; }});
}
void cube(quickcalcstate& s) {
  functionKey(s, {"(", ")\xC2\xB3 = ", [](double x) { return (x * x) * x; }});
}
void arcSine(quickcalcstate& s) {
  functionKey(s, {"asin(", kClose, [](double x) { return std::asin(x) * kRadiansToDegrees; }});
}
void arcCosine(quickcalcstate& s) {
  functionKey(s, {"acos(", kClose, [](double x) { return std::acos(x) * kRadiansToDegrees; }});
}
void arcTangent(quickcalcstate& s) {
  functionKey(s, {"atan(", kClose, [](double x) { return std::atan(x) * kRadiansToDegrees; }});
}
void sine(quickcalcstate& s) {
  functionKey(s, {"sin(", kClose, [](double x) { return std::sin(x * kDegreesToRadians); }});
}
void cosine(quickcalcstate& s) {
  functionKey(s, {"cos(", kClose, [](double x) { return std::cos(x * kDegreesToRadians); }});
}
void tangent(quickcalcstate& s) {
  functionKey(s, {"tan(", kClose, [](double x) { return std::tan(x * kDegreesToRadians); }});
}
void commonLogarithm(quickcalcstate& s) {
  functionKey(s, {"log(", kClose, [](double x) { return std::log(x) / std::log(10.0); }});
}
void naturalLogarithm(quickcalcstate& s) {
  functionKey(s, {"ln(", kClose, [](double x) { return std::log(x); }});
}
void exponential(quickcalcstate& s) {
  functionKey(s, {"exp(", kClose, [](double x) { return std::exp(x); }});
}

void putPi(quickcalcstate& s) { constantKey(s, "3.141592653589793"); }
void putGravity(quickcalcstate& s) { constantKey(s, "9.8"); }
void putGravitationalConstant(quickcalcstate& s) { constantKey(s, "6.67e-11"); }
void putSpeedOfLight(quickcalcstate& s) { constantKey(s, "3e8"); }

void storeDisplay(const quickcalcstate& s, quickcalcmemories& m, Memory which) {
  const MemorySlot slot = slotOf(which);
  m.*slot.text = s.maindisplay;
  m.*slot.written = stillWritten(s.maindisplay, s.displayWritten);
}

void recallMemory(quickcalcstate& s, const quickcalcmemories& m, Memory which) {
  const MemorySlot slot = slotOf(which);
  s.maindisplay = m.*slot.text;
  s.displayWritten = stillWritten(m.*slot.text, m.*slot.written);
}

bool displayKeypadKeys(quickcalcstate& s, const keyisdown& isdown) {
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

bool windowKeypadKeys(quickcalcstate& s, const keyisdown& isdown) {
  // Independent tests: several keys held together each act.
  if (isdown(facts::keypad::plus)) addmethod(s);
  if (isdown(facts::keypad::minus)) submethod(s);
  if (isdown(facts::keypad::divide)) dividemethod(s);
  if (isdown(facts::keypad::multiply)) multmethod(s);
  if (isdown(facts::keypad::equals)) equals(s);
  if (isdown(facts::keypad::enter)) equals(s);
  return false;
}

}  // namespace quickcalc
