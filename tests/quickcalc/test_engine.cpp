// The calculator engine, replayed key by key: each row is a key and the five texts after it.
#include "quickcalc/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "numbers/numbertext.h"

namespace qc = quickcalc;

namespace {

// One replay step: the key to press, then the five texts the state must hold after it.
struct Row {
  std::string key;  // "type 7" types 7 into the display; anything else is a key caption
  // The order is uppertext, maindisplay, prev, part, decision, which is the order replay checks
  // them in.
  std::string upper, display, prev, part, decision;
};

using Trace = std::vector<Row>;

// The window's keys by caption, each with the engine's operation it runs.
const std::map<std::string, void (*)(qc::quickcalcstate&)>& keys() {
  // The map is built once, on the first call. Both press and run look captions up in this one
  // table, so a caption added here becomes usable in traces and in run lines alike.
  static const std::map<std::string, void (*)(qc::quickcalcstate&)> k = {
      {"=", qc::equals},
      {"chain", qc::maincalc},
      {"+", qc::addmethod},
      {"-", qc::submethod},
      {"x", qc::multmethod},
      {"/", qc::dividemethod},
      {"CLR", qc::clearcalc},
      {"√", qc::squareRoot},
      {"3√", qc::cubeRoot},
      {"1/x", qc::reciprocal},
      {"x²", qc::square},
      {"x³", qc::cube},
      {"asin", qc::arcSine},
      {"acos", qc::arcCosine},
      {"atan", qc::arcTangent},
      {"sin", qc::sine},
      {"cos", qc::cosine},
      {"tan", qc::tangent},
      {"Log", qc::commonLogarithm},
      {"Ln", qc::naturalLogarithm},
      {"e", qc::exponential},
      {"pi", qc::putPi},
      {"g", qc::putGravity},
      {"G", qc::putGravitationalConstant},
      {"c", qc::putSpeedOfLight},
  };
  // The reference stays valid for the whole test run because the map is a function-local static.
  return k;
}

using MemoryKey = void (*)(qc::quickcalcstate&, qc::quickcalcmemories&);
// The memory slot is a template argument, so each instantiation is a plain function with the
// MemoryKey signature and can sit in a map of function pointers with no capture.
template <qc::Memory which>
void storeKey(qc::quickcalcstate& s, qc::quickcalcmemories& m) {
  qc::storeDisplay(s, m, which);
}
template <qc::Memory which>
void recallKey(qc::quickcalcstate& s, qc::quickcalcmemories& m) {
  qc::recallMemory(s, m, which);
}

// The captions ending in R map to storeDisplay and those ending in W map to recallMemory, for
// slots one to three. The memory traces rely on this: M1R keeps the display as it is, and M1W
// brings the stored text back after CLR.
const std::map<std::string, MemoryKey>& memoryKeys() {
  static const std::map<std::string, MemoryKey> k = {
      {"M1R", storeKey<qc::Memory::one>},   {"M2R", storeKey<qc::Memory::two>},
      {"M3R", storeKey<qc::Memory::three>}, {"M1W", recallKey<qc::Memory::one>},
      {"M2W", recallKey<qc::Memory::two>},  {"M3W", recallKey<qc::Memory::three>},
  };
  return k;
}

// Lookup order matters. The "type " prefix is tested first, so typed text is never taken for a
// caption. Then the one-argument operation keys are tried, then the memory keys.
void press(qc::quickcalcstate& s, qc::quickcalcmemories& m, const std::string& key) {
  // rfind with position 0 can only match at the start, so this is a starts-with test.
  if (key.rfind("type ", 0) == 0) {
    // As the window does for the user's edit: the display's text is no longer the one written.
    s.maindisplay += key.substr(5);
    // Without this reset, text typed over a shown result would still be read with that result's
    // exact value. "1 / 3 = 0.333333333333333 x 3 =" would then give 1 instead of
    // 0.999999999999999.
    s.displayWritten.reset();
  } else if (auto it = keys().find(key); it != keys().end()) {
    it->second(s);
  } else if (auto mt = memoryKeys().find(key); mt != memoryKeys().end()) {
    mt->second(s, m);
  } else {
    // FAIL() records a fatal failure and returns from press, so a misspelled caption stops only
    // that step, not the whole test.
    FAIL() << "unknown key " << key;
  }
}

// Every trace starts in a new window.
void replay(const std::string& name, const Trace& trace) {
  // Every failure inside this replay is tagged with the trace's name.
  SCOPED_TRACE(name);
  // A fresh state and fresh memories for each trace, so nothing stored or pending in one trace
  // reaches the next.
  qc::quickcalcstate s;
  qc::quickcalcmemories m;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const Row& r = trace[i];
    // The row number is 1-based and is shown next to the key, so a failing row can be found in the
    // table at once.
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + r.key);
    press(s, m, r.key);
    EXPECT_EQ(s.uppertext, r.upper);
    EXPECT_EQ(s.maindisplay, r.display);
    EXPECT_EQ(s.prev, r.prev);
    EXPECT_EQ(s.part, r.part);
    EXPECT_EQ(s.decision, r.decision);
  }
}

// Traces run in order, but each starts from a new state, so their order does not change any
// result.
void replayAll(const std::vector<std::pair<std::string, Trace>>& traces) {
  for (const auto& [name, trace] : traces) replay(name, trace);
}

}  // namespace

// A new state has an empty part but decision "0". After CLR, part becomes "0" instead, as the
// clear traces show, so a cleared state is not byte-equal to a new one.
TEST(QuickCalcEngine, NewStateIsReadyWithNoOperator) {
  qc::quickcalcstate s;
  EXPECT_EQ(s.maindisplay, "");
  EXPECT_EQ(s.uppertext, "");
  EXPECT_EQ(s.prev, "");
  EXPECT_EQ(s.part, "");
  EXPECT_EQ(s.decision, "0");
}

// In these traces the operator codes are + 1, - 2, / 3 and x 4. A decision of "1" marks an
// operator pending and "0" marks none. The first operand stays in prev after "=".
TEST(QuickCalcEngine, PlainExpressions) {
  replayAll({
      {"7 + 2 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"=", "7 + 2 =", "9", "7", "1", "0"}}},
      {"9 - 4 =",
       {{"type 9", "", "9", "", "", "0"},
        {"-", "9 -", "", "9", "2", "1"},
        {"type 4", "9 -", "4", "9", "2", "1"},
        {"=", "9 - 4 =", "5", "9", "2", "0"}}},
      {"9 / 4 =",
       {{"type 9", "", "9", "", "", "0"},
        {"/", "9 /", "", "9", "3", "1"},
        {"type 4", "9 /", "4", "9", "3", "1"},
        {"=", "9 / 4 =", "2.25", "9", "3", "0"}}},
      {"6 x 7 =",
       {{"type 6", "", "6", "", "", "0"},
        {"x", "6 x", "", "6", "4", "1"},
        {"type 7", "6 x", "7", "6", "4", "1"},
        {"=", "6 x 7 =", "42", "6", "4", "0"}}},
      // Typed text reaches the expression line as typed; its value is read leniently.
      {"1e3 + 2 =",
       {{"type 1e3", "", "1e3", "", "", "0"},
        {"+", "1e3 +", "", "1e3", "1", "1"},
        {"type 2", "1e3 +", "2", "1e3", "1", "1"},
        {"=", "1e3 + 2 =", "1002", "1e3", "1", "0"}}},
      {"7 + abc =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type abc", "7 +", "abc", "7", "1", "1"},
        {"=", "7 + abc =", "7", "7", "1", "0"}}},
      // An operator on an empty display: the left operand is empty text, read as 0.
      {"+ 3 =",
       {{"+", " +", "", "", "1", "1"},
        {"type 3", " +", "3", "", "1", "1"},
        {"=", " + 3 =", "3", "", "1", "0"}}},
      {"7 / = (empty right operand)",
       {{"type 7", "", "7", "", "", "0"},
        {"/", "7 /", "", "7", "3", "1"},
        {"=", "7 /  =", "inf", "7", "3", "0"}}},
  });
}

// Pressing an operator while one is pending computes left to right, with no precedence. For 10 - 4
// / 3 x 2, 10-4 gives 6, then 6/3 gives 2, then 2x2 gives 4. Each result replaces prev and starts
// the expression line.
TEST(QuickCalcEngine, ChainsApplyThePendingOperatorFirst) {
  replayAll({
      {"7 + 2 - 1 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"-", "9 -", "", "9", "2", "1"},
        {"type 1", "9 -", "1", "9", "2", "1"},
        {"=", "9 - 1 =", "8", "9", "2", "0"}}},
      {"8 / 2 + 1 =",
       {{"type 8", "", "8", "", "", "0"},
        {"/", "8 /", "", "8", "3", "1"},
        {"type 2", "8 /", "2", "8", "3", "1"},
        {"+", "4 +", "", "4", "1", "1"},
        {"type 1", "4 +", "1", "4", "1", "1"},
        {"=", "4 + 1 =", "5", "4", "1", "0"}}},
      {"2 x 3 x 4 =",
       {{"type 2", "", "2", "", "", "0"},
        {"x", "2 x", "", "2", "4", "1"},
        {"type 3", "2 x", "3", "2", "4", "1"},
        {"x", "6 x", "", "6", "4", "1"},
        {"type 4", "6 x", "4", "6", "4", "1"},
        {"=", "6 x 4 =", "24", "6", "4", "0"}}},
      {"10 - 4 / 3 x 2 =",
       {{"type 10", "", "10", "", "", "0"},
        {"-", "10 -", "", "10", "2", "1"},
        {"type 4", "10 -", "4", "10", "2", "1"},
        {"/", "6 /", "", "6", "3", "1"},
        {"type 3", "6 /", "3", "6", "3", "1"},
        {"x", "2 x", "", "2", "4", "1"},
        {"type 2", "2 x", "2", "2", "4", "1"},
        {"=", "2 x 2 =", "4", "2", "4", "0"}}},
      // A chained result shows 15 digits and goes on with all of them: 1/3 times 3 is 1.
      {"1 / 3 x 3 =",
       {{"type 1", "", "1", "", "", "0"},
        {"/", "1 /", "", "1", "3", "1"},
        {"type 3", "1 /", "3", "1", "3", "1"},
        {"x", "0.333333333333333 x", "", "0.333333333333333", "4", "1"},
        {"type 3", "0.333333333333333 x", "3", "0.333333333333333", "4", "1"},
        {"=", "0.333333333333333 x 3 =", "1", "0.333333333333333", "4", "0"}}},
      // Infinity and not-a-number go on as what their texts say.
      {"7 / 0 + 1 =",
       {{"type 7", "", "7", "", "", "0"},
        {"/", "7 /", "", "7", "3", "1"},
        {"type 0", "7 /", "0", "7", "3", "1"},
        {"+", "inf +", "", "inf", "1", "1"},
        {"type 1", "inf +", "1", "inf", "1", "1"},
        {"=", "inf + 1 =", "inf", "inf", "1", "0"}}},
      {"0 / 0 - 5 =",
       {{"type 0", "", "0", "", "", "0"},
        {"/", "0 /", "", "0", "3", "1"},
        {"type 0", "0 /", "0", "0", "3", "1"},
        {"-", "nan -", "", "nan", "2", "1"},
        {"type 5", "nan -", "5", "nan", "2", "1"},
        {"=", "nan - 5 =", "nan", "nan", "2", "0"}}},
      {"-1e300 x 1e300 =",
       {{"type -1e300", "", "-1e300", "", "", "0"},
        {"x", "-1e300 x", "", "-1e300", "4", "1"},
        {"type 1e300", "-1e300 x", "1e300", "-1e300", "4", "1"},
        {"=", "-1e300 x 1e300 =", "-inf", "-1e300", "4", "0"}}},
  });
}

namespace {

// Runs keys given as one line: a key caption presses the key, anything else is typed over the
// display (as over a selected result, or into an empty display).
qc::quickcalcstate run(const std::string& line, qc::quickcalcmemories& m) {
  // Tokens are split on single spaces. from = to + 1 steps past the separator, and once it passes
  // the end the loop stops.
  qc::quickcalcstate s;
  std::size_t from = 0;
  while (from < line.size()) {
    std::size_t to = line.find(' ', from);
    if (to == std::string::npos) to = line.size();
    const std::string token = line.substr(from, to - from);
    // A token is typed only when it is not a caption. So "-1" and "1e300" are typed, while "-",
    // "1/x" and "3√" are pressed.
    if (keys().contains(token) || memoryKeys().contains(token)) {
      press(s, m, token);
    } else {
      // Typed text replaces the display instead of being appended to it. This matches typing over
      // a selected result, and it means a result text is never followed by new digits.
      s.maindisplay.clear();
      press(s, m, "type " + token);
    }
    from = to + 1;
  }
  return s;
}

}  // namespace

// What the calculator wrote goes on as the value it was written from: infinities and
// not-a-number as themselves, a result with every digit of its double. Typed text is read
// leniently: "inf" typed is no number, so 0.
TEST(QuickCalcEngine, WrittenResultsGoOnWithTheirValues) {
  // Worked examples. "1 / 0 = 1/x" is 1/inf, which is 0. "-1 Ln 1/x" takes nan through the
  // reciprocal. In "1.7976931348623157e308 x 1 = / 2 =", the shown 15-digit text
  // "1.79769313486232e+308" would read back as inf, so a finite half shows that the exact double
  // was kept.
  const struct {
    const char *keys, *display;
  } cases[] = {
      {"7 / 0 = x 2 =", "inf"},
      {"7 / 0 x 2 =", "inf"},
      {"1e308 x 10 = / 10 =", "inf"},
      {"0 / 0 + 1 =", "nan"},
      {"1 / 0 = 1/x", "0"},
      {"1 / 0 = x -1 =", "-inf"},
      {"1 / 0 = x -1 = √", "nan"},
      {"-1 Ln 1/x", "nan"},
      {"1 / 3 x 3 =", "1"},
      {"10 / 3 x 3 =", "10"},
      {"2 √ x²", "2"},
      {"1.7976931348623157e308 x 1 = / 2 =", "8.98846567431158e+307"},
      {"2 √ x² - 2 =", "4.44089209850063e-16"},  // the square of the double nearest √2
      // A negative zero goes on as the 0 its text shows.
      {"0 x -1 = 1/x", "inf"},
      // Memories keep the value with the text.
      {"1 / 3 = M1R CLR M1W x 3 =", "1"},
      {"1 / 0 = M2R CLR 5 M2W + 1 =", "inf"},
      // Typed text: the lenient reading.
      {"inf + 1 =", "1"},
      {"nan x 2 =", "0"},
      {"1 / 3 = 0.333333333333333 x 3 =", "0.999999999999999"},
      {"9.8 x 3 =", "29.4"},
      {"pi x 1 =", "3.14159265358979"},
  };
  // Each case gets fresh memories, so a value stored by one key line cannot be recalled by
  // another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    qc::quickcalcmemories m;
    EXPECT_EQ(run(c.keys, m).maindisplay, c.display);
  }
}

// A display whose text is not the one written (changed by any other way) is read leniently.
TEST(QuickCalcEngine, AChangedTextLosesItsValue) {
  // After "1 / 0 =" the display text "inf" is the written text, so its value is infinity.
  qc::quickcalcmemories m;
  qc::quickcalcstate s = run("1 / 0 =", m);
  ASSERT_EQ(s.maindisplay, "inf");
  // Changing the text drops the written value. reciprocal then reads "-inf" leniently as 0, and
  // 1/0 is inf.
  s.maindisplay = "-inf";  // the written text was "inf"
  qc::reciprocal(s);
  EXPECT_EQ(s.maindisplay, "inf");  // 1 / 0, not 1 / -inf
  s = run("1 / 3 x", m);
  ASSERT_EQ(s.prev, "0.333333333333333");
  // prev loses its written value in the same way. equals then computes 0.33333333333333 times 3,
  // which is 0.99999999999999, not 1.
  s.prev = "0.33333333333333";
  s.maindisplay = "3";
  qc::equals(s);
  EXPECT_EQ(s.maindisplay, "0.99999999999999");
}

// While an operator is pending and the display is empty, another operator changes only part and
// the sign on the expression line. prev and the left operand stay, and nothing is computed.
TEST(QuickCalcEngine, OperatorOnEmptyDisplayOnlyReplacesThePendingOne) {
  replayAll({
      {"7 + x 3 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"x", "7 x", "", "7", "4", "1"},
        {"type 3", "7 x", "3", "7", "4", "1"},
        {"=", "7 x 3 =", "21", "7", "4", "0"}}},
      {"7 / /",
       {{"type 7", "", "7", "", "", "0"},
        {"/", "7 /", "", "7", "3", "1"},
        {"/", "7 /", "", "7", "3", "1"}}},
      {"7 + + - x /, then 2 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"+", "7 +", "", "7", "1", "1"},
        {"-", "7 -", "", "7", "2", "1"},
        {"x", "7 x", "", "7", "4", "1"},
        {"/", "7 /", "", "7", "3", "1"},
        {"type 2", "7 /", "2", "7", "3", "1"},
        {"=", "7 / 2 =", "3.5", "7", "3", "0"}}},
      // After a chain step the display is empty too: a second operator swaps, computes nothing.
      {"7 + 2 - x 3 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"-", "9 -", "", "9", "2", "1"},
        {"x", "9 x", "", "9", "4", "1"},
        {"type 3", "9 x", "3", "9", "4", "1"},
        {"=", "9 x 3 =", "27", "9", "4", "0"}}},
  });
}

// "=" computes only when decision is "1", then sets it to "0". Later presses leave every text as
// it is, including a typed display in a new window.
TEST(QuickCalcEngine, EqualsOnlyActsWhilePending) {
  replayAll({
      {"7 + 2 = = =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"=", "7 + 2 =", "9", "7", "1", "0"}}},
      {"7 + 2 = = - 1 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"-", "9 -", "", "9", "2", "1"},
        {"type 1", "9 -", "1", "9", "2", "1"},
        {"=", "9 - 1 =", "8", "9", "2", "0"}}},
      {"new window: = = with a typed display",
       {{"=", "", "", "", "", "0"},
        {"type 5", "", "5", "", "", "0"},
        {"=", "", "5", "", "", "0"},
        {"=", "", "5", "", "", "0"}}},
      // After a result an operator starts a new expression from the display.
      {"7 + 2 = x 3 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"x", "9 x", "", "9", "4", "1"},
        {"type 3", "9 x", "3", "9", "4", "1"},
        {"=", "9 x 3 =", "27", "9", "4", "0"}}},
  });
}

// CLR empties the three texts and sets part and decision to "0". A following "=" then finds
// nothing pending, and an operator starts afresh from the typed display.
TEST(QuickCalcEngine, ClearIsAFullReset) {
  replayAll({
      {"7 + CLR 5 -",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"CLR", "", "", "", "0", "0"},
        {"type 5", "", "5", "", "0", "0"},
        {"-", "5 -", "", "5", "2", "1"}}},
      {"7 + CLR 5 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"CLR", "", "", "", "0", "0"},
        {"type 5", "", "5", "", "0", "0"},
        {"=", "", "5", "", "0", "0"},
        {"=", "", "5", "", "0", "0"}}},
      {"7 + 2 = CLR = =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"=", "7 + 2 =", "9", "7", "1", "0"},
        {"CLR", "", "", "", "0", "0"},
        {"=", "", "", "", "0", "0"},
        {"=", "", "", "", "0", "0"}}},
  });
}

// The chain key computes the pending operation and keeps the same operator pending: 7 + 2 becomes
// 9 +. With part empty or "0", it writes nothing and leaves the display.
TEST(QuickCalcEngine, ChainStepOnItsOwn) {
  replayAll({
      {"7 + 2 chain, then 1 =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 2", "7 +", "2", "7", "1", "1"},
        {"chain", "9 +", "", "9", "1", "1"},
        {"type 1", "9 +", "1", "9", "1", "1"},
        {"=", "9 + 1 =", "10", "9", "1", "0"}}},
      {"no operator code: nothing written",
       {{"type 7", "", "7", "", "", "0"},
        {"chain", "", "7", "", "", "0"},
        {"CLR", "", "", "", "0", "0"},
        {"type 3", "", "3", "", "0", "0"},
        {"chain", "", "3", "", "0", "0"}}},
  });
}

// A pending flag without an operator code cannot come from the keys; an operator key then
// starts the expression from the display rather than computing with no operator.
TEST(QuickCalcEngine, PendingWithoutOperatorCodeStartsAfresh) {
  // The aggregate order is maindisplay, uppertext, prev, part, decision. So this is display "5",
  // with part "0" and decision "1".
  qc::quickcalcstate s{"5", "", "", "0", "1"};
  qc::submethod(s);
  EXPECT_EQ(s.uppertext, "5 -");
  EXPECT_EQ(s.prev, "5");
  EXPECT_EQ(s.maindisplay, "");
  EXPECT_EQ(s.part, "2");
  EXPECT_EQ(s.decision, "1");

  // Here the expression line starts as "x", and equals replaces it with "=" alone.
  qc::quickcalcstate t{"5", "x", "", "0", "1"};
  qc::equals(t);  // Equals with no code: "=" alone, display kept
  EXPECT_EQ(t.uppertext, "=");
  EXPECT_EQ(t.maindisplay, "5");
  EXPECT_EQ(t.decision, "0");
}

namespace {

const std::string kSq = "\xEF\xBB\xBF\xC2\xB2";  // U+FEFF then the square sign

// A function key case: the caption, the display before the key, the expected expression line, and
// the expected display after it.
struct FnCase {
  std::string key, display, upper, result;
};

}  // namespace

// The expression line shows the operand with at least one decimal, rounded to two places: 4 shows
// as 4.0, 2.346 as 2.35, and -1e-300 as -0.0. Typed 1e400 overflows to inf. Trigonometric keys
// work in degrees, so asin of 1 is 90.
TEST(QuickCalcFunctionKeys, ExpressionLineAndResultTexts) {
  const std::vector<FnCase> cases = {
      {"√", "4", "√(4.0) = ", "2"},
      {"√", "2.25", "√(2.25) = ", "1.5"},
      {"√", "-4", "√(-4.0) = ", "nan"},
      {"3√", "-8", "cuberoot(-8.0) = ", "-2"},
      {"3√", "64", "cuberoot(64.0) = ", "4"},
      {"3√", "-1e-300", "cuberoot(-0.0) = ", "-1e-100"},
      {"1/x", "4", "1 / (4.0) = ", "0.25"},
      {"1/x", "0", "1 / (0.0) = ", "inf"},
      {"x²", "2.5", "(2.5)" + kSq + " = ", "6.25"},
      {"x²", "-3", "(-3.0)" + kSq + " = ", "9"},
      {"x³", "-2", "(-2.0)\xC2\xB3 = ", "-8"},
      {"x³", "1.5", "(1.5)\xC2\xB3 = ", "3.375"},
      {"asin", "1", "asin(1.0) = ", "90"},
      {"asin", "0.5", "asin(0.5) = ", "30"},
      {"asin", "2", "asin(2.0) = ", "nan"},
      {"acos", "-1", "acos(-1.0) = ", "180"},
      {"acos", "1.5", "acos(1.5) = ", "nan"},
      {"atan", "1", "atan(1.0) = ", "45"},
      {"atan", "-1", "atan(-1.0) = ", "-45"},
      {"sin", "30", "sin(30.0) = ", "0.5"},
      {"sin", "-90", "sin(-90.0) = ", "-1"},
      {"cos", "60", "cos(60.0) = ", "0.5"},
      {"tan", "45", "tan(45.0) = ", "1"},
      {"Log", "100", "log(100.0) = ", "2"},
      {"Log", "10", "log(10.0) = ", "1"},
      {"Log", "1", "log(1.0) = ", "0"},
      {"Log", "0.001", "log(0.0) = ", "-3"},
      {"Log", "-10", "log(-10.0) = ", "nan"},
      {"Ln", "1", "ln(1.0) = ", "0"},
      {"Ln", "0", "ln(0.0) = ", "-inf"},
      {"Ln", "-1", "ln(-1.0) = ", "nan"},
      {"e", "1", "exp(1.0) = ", "2.71828182845905"},
      {"e", "1000", "exp(1000.0) = ", "inf"},
      {"e", "-1000", "exp(-1000.0) = ", "0"},
      // The expression line rounds the text only; the function works on the typed value.
      {"x²", "2.346", "(2.35)" + kSq + " = ", "5.503716"},
      {"1/x", "-0.004", "1 / (-0.0) = ", "-250"},
      {"√", "-0.001", "√(-0.0) = ", "nan"},
      {"√", "-1e400", "√(-inf) = ", "nan"},
      {"√", "-0", "√(0.0) = ", "0"},
      {"x²", "-0", "(0.0)" + kSq + " = ", "0"},
      {"x³", "1e400", "(inf)\xC2\xB3 = ", "inf"},
      // The power function and the quotient of natural logarithms, not a square root or a
      // common logarithm of the library: these differ from those in the last written digit.
      {"√", "1064.6", "√(1064.6) = ", "32.6282086544757"},
      {"Log", "8", "log(8.0) = ", "0.903089986991943"},
      {"Log", "160", "log(160.0) = ", "2.20411998265592"},
  };
  // Each case sets the display directly, with no written value, so the function reads the text
  // leniently.
  for (const FnCase& c : cases) {
    SCOPED_TRACE(c.key + " of " + c.display);
    qc::quickcalcstate s;
    s.maindisplay = c.display;
    keys().at(c.key)(s);
    EXPECT_EQ(s.uppertext, c.upper);
    EXPECT_EQ(s.maindisplay, c.result);
  }
}

// Both an empty display and "abc" are read as 0. The results are the functions at 0: acos gives 90
// degrees, both logarithms give -inf, 1/x gives inf, and exp gives 1.
TEST(QuickCalcFunctionKeys, EmptyOrNonNumericDisplayWorksOnZero) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"√", "0"},    {"3√", "0"},     {"1/x", "inf"}, {"x²", "0"},  {"x³", "0"},
      {"asin", "0"}, {"acos", "90"},  {"atan", "0"},  {"sin", "0"}, {"cos", "1"},
      {"tan", "0"},  {"Log", "-inf"}, {"Ln", "-inf"}, {"e", "1"},
  };
  // Only the part of the expression line before the operand is listed. The suffix differs between
  // x² and x³, so it is not checked here.
  const std::map<std::string, std::string> prefixes = {
      {"√", "√("},       {"3√", "cuberoot("}, {"1/x", "1 / ("},  {"x²", "("},     {"x³", "("},
      {"asin", "asin("}, {"acos", "acos("},   {"atan", "atan("}, {"sin", "sin("}, {"cos", "cos("},
      {"tan", "tan("},   {"Log", "log("},     {"Ln", "ln("},     {"e", "exp("},
  };
  // The outer loop runs every key over both unreadable displays, so each expectation holds for
  // empty text and for letters alike.
  for (const std::string display : {"", "abc"}) {
    for (const auto& [key, result] : cases) {
      SCOPED_TRACE(key + " of '" + display + "'");
      qc::quickcalcstate s;
      s.maindisplay = display;
      keys().at(key)(s);
      // rfind at position 0 returns 0 only when the expression line begins with the prefix
      // followed by "0.0)".
      EXPECT_EQ(s.uppertext.rfind(prefixes.at(key) + "0.0)", 0), 0u) << s.uppertext;
      EXPECT_EQ(s.maindisplay, result);
    }
  }
}

// The suffix of x² carries U+FEFF before the sign; x³'s has none. Byte for byte.
TEST(QuickCalcFunctionKeys, PowerSuffixBytes) {
  // Both keys start from the same typed "3", so only the suffix after "(3.0)" differs between the
  // two checks.
  qc::quickcalcstate s;
  s.maindisplay = "3";
  qc::square(s);
  EXPECT_EQ(s.uppertext, std::string("(3.0)") + "\xEF\xBB\xBF" + "\xC2\xB2" + " = ");
  EXPECT_EQ(s.uppertext.size(), 5u + 6u + 2u);  // ")", 3 bytes, 2 bytes, " = "
  s.maindisplay = "3";
  qc::cube(s);
  EXPECT_EQ(s.uppertext, std::string("(3.0)") + "\xC2\xB3" + " = ");
}

// The input factor is 0.0174532925199433 as written, a little above pi/180: the zero of cos 90
// and sin 180 and the pole of tan 90 land just off their exact places, on the negative side.
TEST(QuickCalcFunctionKeys, DegreeFactorAsWritten) {
  // Each case gives a range rather than a text, because only the sign and size of the near-zero or
  // huge result are pinned, not its printed digits.
  struct Case {
    std::string key, display;
    double lo, hi;
  };
  const std::vector<Case> cases = {
      {"cos", "90", -3.9e-16, -3.7e-16},
      {"sin", "180", -7.8e-16, -7.5e-16},
      {"tan", "90", -2.7e15, -2.5e15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " of " + c.display);
    qc::quickcalcstate s;
    s.maindisplay = c.display;
    keys().at(c.key)(s);
    // The display is read back to a double so the result can be compared numerically against lo
    // and hi.
    const double v = numbers::val(s.maindisplay);
    EXPECT_GE(v, c.lo) << s.maindisplay;
    EXPECT_LE(v, c.hi) << s.maindisplay;
  }
}

// Function keys and constants rewrite the display, and function keys rewrite the expression line,
// but prev, part and decision stay. A following "=" then uses the new display: 7 + √9 gives "7 + 3
// =" and 10.
TEST(QuickCalcFunctionKeys, KeepThePendingOperator) {
  replayAll({
      {"7 + 9 √ =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"type 9", "7 +", "9", "7", "1", "1"},
        {"√", "√(9.0) = ", "3", "7", "1", "1"},
        {"=", "7 + 3 =", "10", "7", "1", "0"}}},
      {"7 x -8 3√ =",
       {{"type 7", "", "7", "", "", "0"},
        {"x", "7 x", "", "7", "4", "1"},
        {"type -8", "7 x", "-8", "7", "4", "1"},
        {"3√", "cuberoot(-8.0) = ", "-2", "7", "4", "1"},
        {"=", "7 x -2 =", "-14", "7", "4", "0"}}},
      {"7 + pi =",
       {{"type 7", "", "7", "", "", "0"},
        {"+", "7 +", "", "7", "1", "1"},
        {"pi", "7 +", "3.141592653589793", "7", "1", "1"},
        {"=", "7 + 3.141592653589793 =", "10.1415926535898", "7", "1", "0"}}},
      {"c x²",
       {{"c", "", "3e8", "", "", "0"},
        {"x²", "(300000000.0)" + kSq + " = ", "9e+16", "", "", "0"}}},
      {"constants",
       {{"g", "", "9.8", "", "", "0"},
        {"G", "", "6.67e-11", "", "", "0"},
        {"pi", "", "3.141592653589793", "", "", "0"},
        {"c", "", "3e8", "", "", "0"}}},
      {"G x 1e11 =",
       {{"G", "", "6.67e-11", "", "", "0"},
        {"x", "6.67e-11 x", "", "6.67e-11", "4", "1"},
        {"type 1e11", "6.67e-11 x", "1e11", "6.67e-11", "4", "1"},
        {"=", "6.67e-11 x 1e11 =", "6.67", "6.67e-11", "4", "0"}}},
  });
}

// Memories hold the display text exactly, trailing zero included, so "12.50" comes back as
// "12.50". A slot never stored recalls as empty text. Memories are kept outside the state that CLR
// resets.
TEST(QuickCalcMemoryKeys, CopyTextVerbatimAndSurviveClear) {
  replayAll({
      {"store, clear, recall",
       {{"type 12.50", "", "12.50", "", "", "0"},
        {"M1R", "", "12.50", "", "", "0"},
        {"type 7", "", "12.507", "", "", "0"},
        {"M2R", "", "12.507", "", "", "0"},
        {"CLR", "", "", "", "0", "0"},
        {"M1W", "", "12.50", "", "0", "0"},
        {"M2W", "", "12.507", "", "0", "0"},
        {"M3W", "", "", "", "0", "0"}}},
      {"letters and empty text are stored as they are",
       {{"type abc", "", "abc", "", "", "0"},
        {"M3R", "", "abc", "", "", "0"},
        {"M1R", "", "abc", "", "", "0"},
        {"CLR", "", "", "", "0", "0"},
        {"M1R", "", "", "", "0", "0"},
        {"M3W", "", "abc", "", "0", "0"},
        {"M1W", "", "", "", "0", "0"}}},
      {"memory keys leave the pending operator",
       {{"type 4", "", "4", "", "", "0"},
        {"M2R", "", "4", "", "", "0"},
        {"+", "4 +", "", "4", "1", "1"},
        {"M2W", "4 +", "4", "4", "1", "1"},
        {"=", "4 + 4 =", "8", "4", "1", "0"}}},
  });
}

// Each slot is written and read on its own. The recall order differs from the store order, so a
// mix-up between slots would show.
TEST(QuickCalcMemoryKeys, EachKeyItsOwnMemory) {
  qc::quickcalcstate s;
  qc::quickcalcmemories m;
  s.maindisplay = "1";
  qc::storeDisplay(s, m, qc::Memory::one);
  s.maindisplay = "2";
  qc::storeDisplay(s, m, qc::Memory::two);
  s.maindisplay = "3";
  qc::storeDisplay(s, m, qc::Memory::three);
  EXPECT_EQ(m.mem1, "1");
  EXPECT_EQ(m.mem2, "2");
  EXPECT_EQ(m.mem3, "3");
  qc::recallMemory(s, m, qc::Memory::one);
  EXPECT_EQ(s.maindisplay, "1");
  qc::recallMemory(s, m, qc::Memory::three);
  EXPECT_EQ(s.maindisplay, "3");
  qc::recallMemory(s, m, qc::Memory::two);
  EXPECT_EQ(s.maindisplay, "2");
}

// Keypad keys: the handlers ask for the keys' physical state, not the key that was pressed.
namespace {

struct Keyboard {
  std::set<int> down;
  // Worked example: {minus: 1} answers true on the first query of minus and false from the second
  // on, even though minus is still in down.
  std::map<int, int> releaseAfter;  // a key that goes up after this many queries of it
  std::map<int, int> asked;
  // This is non-const because each query updates the asked counts. Callers pass the object through
  // std::ref so that the counts stay readable afterwards.
  bool operator()(int code) {
    const int n = ++asked[code];
    // The release limit is checked before down, so a released key reads as up whatever down says.
    if (auto it = releaseAfter.find(code); it != releaseAfter.end() && n > it->second) return false;
    return down.count(code) > 0;
  }
};

// The state after typing 7, +, 2: display "2", with + pending on prev "7".
qc::quickcalcstate sevenPlusTwo() { return {"2", "7 +", "7", "1", "1"}; }
// The state after typing 7 alone: part is empty and nothing is pending.
qc::quickcalcstate seven() { return {"7", "", "", "", "0"}; }

// One handler case: which handler runs, the start state, the keys reported down, the expected
// return value, and the expected state after the call.
struct KeyCase {
  std::string name;
  bool displayHandler;  // else the window's handler
  qc::quickcalcstate start;
  std::set<int> down;
  bool consumed;
  qc::quickcalcstate after;
};

}  // namespace

// In these cases the display handler returns true after an operator key and acts on only one key
// of each pair. It resets on clear but returns false, and it ignores = and enter. The window
// handler returns false in every case here, runs Equals on = or enter, and ignores clear.
TEST(QuickCalcKeypad, HandlersRunTheirOperations) {
  using namespace facts::keypad;
  const std::vector<KeyCase> cases = {
      {"display: + runs addmethod", true, seven(), {plus}, true, {"", "7 +", "7", "1", "1"}},
      {"display: - runs submethod", true, seven(), {minus}, true, {"", "7 -", "7", "2", "1"}},
      {"display: / runs dividemethod", true, seven(), {divide}, true, {"", "7 /", "7", "3", "1"}},
      {"display: * runs multmethod", true, seven(), {multiply}, true, {"", "7 x", "7", "4", "1"}},
      {"display: + and - down, only +",
       true,
       seven(),
       {plus, minus},
       true,
       {"", "7 +", "7", "1", "1"}},
      {"display: / and * down, only /",
       true,
       seven(),
       {multiply, divide},
       true,
       {"", "7 /", "7", "3", "1"}},
      {"display: clear resets, not consumed",
       true,
       sevenPlusTwo(),
       {clear},
       false,
       {"", "", "", "0", "0"}},
      {"display: = is not its key", true, sevenPlusTwo(), {equals}, false, sevenPlusTwo()},
      {"display: enter is not its key", true, sevenPlusTwo(), {enter}, false, sevenPlusTwo()},
      {"display: no keypad key down", true, sevenPlusTwo(), {}, false, sevenPlusTwo()},
      {"window: + runs addmethod", false, seven(), {plus}, false, {"", "7 +", "7", "1", "1"}},
      {"window: - after 7 + 2 chains",
       false,
       sevenPlusTwo(),
       {minus},
       false,
       {"", "9 -", "9", "2", "1"}},
      {"window: = runs Equals",
       false,
       sevenPlusTwo(),
       {equals},
       false,
       {"9", "7 + 2 =", "7", "1", "0"}},
      {"window: enter runs Equals",
       false,
       sevenPlusTwo(),
       {enter},
       false,
       {"9", "7 + 2 =", "7", "1", "0"}},
      {"window: = and enter together, Equals once effective",
       false,
       sevenPlusTwo(),
       {equals, enter},
       false,
       {"9", "7 + 2 =", "7", "1", "0"}},
      {"window: = with nothing pending", false, seven(), {equals}, false, seven()},
      {"window: clear is not its key", false, sevenPlusTwo(), {clear}, false, sevenPlusTwo()},
      // Independent tests: + then / both act; the second only swaps the operator.
      {"window: + and / together",
       false,
       seven(),
       {plus, divide},
       false,
       {"", "7 /", "7", "3", "1"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    qc::quickcalcstate s = c.start;
    // No release limits are set, so each key in down reads as down on every query.
    Keyboard kb{c.down, {}, {}};
    // Through std::ref the handler queries kb itself, not a copy.
    const qc::keyisdown isdown = std::ref(kb);
    const bool consumed =
        c.displayHandler ? qc::displayKeypadKeys(s, isdown) : qc::windowKeypadKeys(s, isdown);
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_EQ(s.maindisplay, c.after.maindisplay);
    EXPECT_EQ(s.uppertext, c.after.uppertext);
    EXPECT_EQ(s.prev, c.after.prev);
    EXPECT_EQ(s.part, c.after.part);
    EXPECT_EQ(s.decision, c.after.decision);
  }
}

// An operator key released between the handler's two queries is consumed but does not act.
TEST(QuickCalcKeypad, OperatorReleasedBeforeSecondQueryIsSwallowed) {
  // Only minus is down, and it reads as released from the second query on.
  qc::quickcalcstate s = seven();
  Keyboard kb{{facts::keypad::minus}, {{facts::keypad::minus, 1}}, {}};
  EXPECT_TRUE(qc::displayKeypadKeys(s, std::ref(kb)));
  // Two queries prove that the handler checks minus again before acting. The second answer is
  // false, so the state stays at "7" with nothing pending, even though the key is consumed.
  EXPECT_EQ(kb.asked[facts::keypad::minus], 2);
  EXPECT_EQ(s.maindisplay, "7");
  EXPECT_EQ(s.uppertext, "");
  EXPECT_EQ(s.decision, "0");
}

// A held keypad operator makes every key event run it again; the display's key is swallowed.
TEST(QuickCalcKeypad, HeldOperatorActsOnEveryKeyEvent) {
  // The same start as seven(), written out.
  qc::quickcalcstate s{"7", "", "", "", "0"};
  std::set<int> held = {facts::keypad::plus};
  auto isdown = [&](int code) { return held.count(code) > 0; };
  EXPECT_TRUE(qc::displayKeypadKeys(s, isdown));
  EXPECT_EQ(s.uppertext, "7 +");
  s.maindisplay = "2";  // as if typed between the events
  // The held plus runs addmethod again on the next event. With 2 now in the display, this chains 7
  // + 2 into prev "9".
  EXPECT_TRUE(qc::displayKeypadKeys(s, isdown));
  EXPECT_EQ(s.uppertext, "9 +");
  EXPECT_EQ(s.prev, "9");
  held = {facts::keypad::enter};
  s.maindisplay = "1";
  // The display handler does not handle enter and returns false, leaving the state unchanged.
  EXPECT_FALSE(qc::displayKeypadKeys(s, isdown));
  // The window handler runs Equals on enter, 9 + 1 giving 10, and still returns false.
  EXPECT_FALSE(qc::windowKeypadKeys(s, isdown));
  EXPECT_EQ(s.uppertext, "9 + 1 =");
  EXPECT_EQ(s.maindisplay, "10");
}
