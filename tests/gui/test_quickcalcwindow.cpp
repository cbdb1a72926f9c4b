// The QuickCalc window: its design, its keys driving the calculator through the window's texts,
// the keypad keys with and without the display focused, the contextual menu's rows, and the
// window's life: "Close Window" keeps everything, the close box gives a fresh calculator.
#include "quickcalcwindow/quickcalcwindow.h"

#include "platform/menubar.h"
#include "platform/services.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "facts/keypad.h"
#include "window_helpers.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using facts::Rgb;

namespace {

using guitest::bringToFront;
using guitest::closeWithBox;

using forms::quickcalcwindow;

// A calculator as a new window gives it: design texts, the display focused, in front.
quickcalcwindow& freshCalculator() {
  closeWithBox(::quickcalcwindow());
  quickcalcwindow* w = ::quickcalcwindow();
  bringToFront(w);
  return *w;
}

// What the user sees and what the engine keeps.
struct Texts {
  std::string upper, display, prev, part, decision;
};

Texts textsOf(const quickcalcwindow& w) {
  return {w.label("uppertext").textUtf8(), w.edit("maindisplay").textUtf8(),
          w.edit("prev").textUtf8(), w.edit("part").textUtf8(), w.edit("decision").textUtf8()};
}

void expectTexts(const quickcalcwindow& w, const Texts& t) {
  const Texts got = textsOf(w);
  EXPECT_EQ(got.upper, t.upper) << "expression line";
  EXPECT_EQ(got.display, t.display) << "display";
  EXPECT_EQ(got.prev, t.prev) << "prev";
  EXPECT_EQ(got.part, t.part) << "part";
  EXPECT_EQ(got.decision, t.decision) << "decision";
}

platform::EditField& display(quickcalcwindow& w) { return w.edit("maindisplay"); }

// Typing into the display, as the user does between keys.
void type(quickcalcwindow& w, const char* text) { QTest::keyClicks(&display(w), text); }

// A script of the user's steps: "type:7" types into the display, any other step presses the
// button of that caption.
const std::map<std::string, std::string>& buttonsByCaption() {
  static const std::map<std::string, std::string> m = {
      {"=", "PushButton1"},     {"+", "PushButton3"},     {"-", "PushButton4"},
      {"x", "PushButton5"},     {"/", "PushButton6"},     {"√", "PushButton7"},
      {"3√", "PushButton8"},    {"CLR", "PushButton9"},   {"1/x", "PushButton10"},
      {"x²", "PushButton11"},   {"x³", "PushButton12"},   {"asin", "PushButton13"},
      {"acos", "PushButton14"}, {"atan", "PushButton15"}, {"sin", "PushButton16"},
      {"cos", "PushButton17"},  {"tan", "PushButton18"},  {"Log", "PushButton19"},
      {"Ln", "PushButton20"},   {"e", "PushButton21"},    {"pi", "PushButton22"},
      {"g", "PushButton23"},    {"G", "PushButton24"},    {"c", "PushButton25"},
      {"M1R", "PushButton26"},  {"M2R", "PushButton27"},  {"M3R", "PushButton28"},
      {"M1W", "PushButton29"},  {"M2W", "PushButton30"},  {"M3W", "PushButton31"},
  };
  return m;
}

void play(quickcalcwindow& w, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    if (step.rfind("type:", 0) == 0) {
      type(w, step.substr(5).c_str());
      continue;
    }
    auto it = buttonsByCaption().find(step);
    ASSERT_NE(it, buttonsByCaption().end()) << step;
    // A mouse click, as the user presses a key.
    QTest::mouseClick(&w.button(it->second), Qt::LeftButton);
  }
}

// Keypad keys, pressed and released on a widget.
void keypad(QWidget* to, Qt::Key key) { QTest::keyClick(to, key, Qt::KeypadModifier); }

// Replaces the keypad's key state with one the test holds, for the key combinations that a
// sequence of events cannot show; the real state comes back at the end of the scope.
class HeldKeys {
 public:
  HeldKeys() : saved_(platform::services().keyDown) {
    platform::services().keyDown = [this](int code) {
      ++queries_;
      if (code == letGoAfterFirstQuery_ && !askedOnce_) {
        askedOnce_ = true;
        return true;
      }
      return down_.count(code) != 0;
    };
  }
  ~HeldKeys() { platform::services().keyDown = saved_; }
  void hold(std::set<int> codes) { down_ = std::move(codes); }
  // The key is down at its first query and up from then on.
  void tapDuringQuery(int code) { letGoAfterFirstQuery_ = code; }

 private:
  std::function<bool(int)> saved_;
  std::set<int> down_;
  int letGoAfterFirstQuery_ = -1;
  bool askedOnce_ = false;
  int queries_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Design

// The frame, and what holds for every control of the design: captions fit their keys, only the
// controls inside the window are seen, and only the display takes the focus by a click. That
// each control is its own design row is checked for every window in test_app_windows.cpp.
TEST(QuickCalcWindow, IsBuiltFromItsDesign) {
  quickcalcwindow& w = freshCalculator();
  EXPECT_EQ(w.objectName(), "quickcalcwindow");
  EXPECT_EQ(w.windowTitle(), "QuickCalc");
  EXPECT_EQ(w.content()->size(), QSize(192, 438));
  EXPECT_EQ(w.minimumSize(), QSize(192, 438));
  EXPECT_EQ(w.maximumSize(), QSize(192, 438));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint) << "a fixed size: no maximise";
  EXPECT_TRUE(w.isVisible());

  using K = platform::Kind;
  for (const platform::Row* row : w.rowsDesign().rows()) {
    SCOPED_TRACE(row->name);
    platform::Control& c = w.control(row->name);
    if (row->kind == K::ContextualMenu) continue;
    const QRect geometry(row->left, row->top, row->width, row->height);
    if (row->kind == K::PushButton || row->kind == K::BevelButton) {
      // Every caption fits its key.
      const QFontMetrics metrics(c.widget()->font());
      EXPECT_LT(metrics.horizontalAdvance(w.button(row->name).text()), geometry.width() - 2);
      EXPECT_LE(metrics.height(), geometry.height());
    }
    const bool offWindow = !geometry.intersects(w.content()->rect());
    EXPECT_EQ(c.widget()->visibleRegion().isEmpty(), offWindow) << "seen only inside the window";
    // Only the display takes the keyboard focus by a click; the Tab key also reaches the push
    // buttons inside the window, never the bevel buttons.
    if (row->kind != K::StaticText) {
      const Qt::FocusPolicy policy = c.widget()->focusPolicy();
      EXPECT_EQ(bool(policy & Qt::ClickFocus), row->name == "maindisplay");
      EXPECT_EQ(bool(policy & Qt::TabFocus),
                row->name == "maindisplay" || (row->kind == K::PushButton && !offWindow));
    }
  }
  // The state fields and the memories lie below the window, the keys inside it.
  for (const char* name : {"prev", "part", "decision", "mem1", "mem2", "mem3", "PushButton2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(w.control(name).widget()->visibleRegion().isEmpty());
  }
  EXPECT_TRUE(w.button("PushButton1").font().bold());
  EXPECT_EQ(w.edit("maindisplay").backColour(), (Rgb{239, 239, 254}));
  EXPECT_EQ(w.label("uppertext").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(QApplication::focusWidget(), &display(w)) << "the display has the focus at open";

  // A picture of the window for a look at it, when asked for.
  guitest::saveShot(w, "quickcalcwindow.png");
}

TEST(QuickCalcWindow, ItsSizeNeverChanges) {
  quickcalcwindow& w = freshCalculator();
  const QSize size = w.size();
  w.resize(400, 600);
  EXPECT_EQ(w.size(), size);
  w.showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(w.size(), size);
  w.showNormal();
}

// ---------------------------------------------------------------------------------------------
// The operator keys, "Equals" and "CLR", pressed with the mouse

struct Script {
  const char* name;
  std::vector<std::string> steps;
  Texts after;
};

TEST(QuickCalcWindow, OperatorKeysWorkOnTheWindowsTexts) {
  const std::vector<Script> scripts = {
      {"plain expression", {"type:7", "+", "type:2", "="}, {"7 + 2 =", "9", "7", "1", "0"}},
      {"pending operator", {"type:7", "+"}, {"7 +", "", "7", "1", "1"}},
      {"a chain applies the pending operator first",
       {"type:7", "+", "type:2", "-", "type:1", "="},
       {"9 - 1 =", "8", "9", "2", "0"}},
      {"division takes prev on the left",
       {"type:9", "/", "type:4", "="},
       {"9 / 4 =", "2.25", "9", "3", "0"}},
      {"the codes: 3 is division, 4 multiplication",
       {"type:6", "x", "type:7", "="},
       {"6 x 7 =", "42", "6", "4", "0"}},
      {"an operator on an empty display only changes the pending one",
       {"type:7", "+", "x", "type:3", "="},
       {"7 x 3 =", "21", "7", "4", "0"}},
      {"an operator after a result starts from it",
       {"type:7", "+", "type:2", "=", "x", "type:3", "="},
       {"9 x 3 =", "27", "9", "4", "0"}},
      {"Equals with nothing pending changes nothing",
       {"type:7", "+", "type:2", "=", "="},
       {"7 + 2 =", "9", "7", "1", "0"}},
      {"Equals in a new window changes nothing", {"type:5", "=", "="}, {"", "5", "", "", "0"}},
      {"CLR is a full reset", {"type:7", "+", "type:2", "CLR"}, {"", "", "", "0", "0"}},
      {"after CLR the next operator starts afresh",
       {"type:7", "+", "CLR", "type:5", "-", "type:1", "="},
       {"5 - 1 =", "4", "5", "2", "0"}},
      {"typed text reaches the line as typed",
       {"type:1e3", "+", "type:2", "="},
       {"1e3 + 2 =", "1002", "1e3", "1", "0"}},
      {"division by zero", {"type:7", "/", "="}, {"7 /  =", "inf", "7", "3", "0"}},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    quickcalcwindow& w = freshCalculator();
    play(w, s.steps);
    expectTexts(w, s.after);
    EXPECT_EQ(QApplication::focusWidget(), &display(w))
        << "the keys leave the focus in the display";
  }
}

TEST(QuickCalcWindow, TheUserMayEditTheDisplayBetweenKeys) {
  quickcalcwindow& w = freshCalculator();
  play(w, {"type:7", "+", "type:2"});
  // Editing in the middle of the text: keys that pass through leave the cursor alone.
  QTest::keyClick(&display(w), Qt::Key_Left);
  type(w, "1");
  EXPECT_EQ(display(w).text(), "12");
  display(w).setText("30");
  play(w, {"="});
  expectTexts(w, {"7 + 30 =", "37", "7", "1", "0"});
}

// A result the calculator wrote goes on with its value (all the digits of its double, and
// "inf" and "nan" as what they say) until the user edits it; what the user types is read as
// typed, "inf" included.
TEST(QuickCalcWindow, ResultsGoOnWithTheirValuesUntilTheUserEditsThem) {
  const struct {
    const char* name;
    std::vector<std::string> steps;
    const char* display;
  } scripts[] = {
      {"infinity times 2", {"type:7", "/", "type:0", "=", "x", "type:2", "="}, "inf"},
      {"infinity in a chain", {"type:7", "/", "type:0", "x", "type:2", "="}, "inf"},
      {"no number plus 1", {"type:0", "/", "type:0", "+", "type:1", "="}, "nan"},
      {"1/x of infinity", {"type:1", "/", "type:0", "=", "1/x"}, "0"},
      {"a third times 3", {"type:1", "/", "type:3", "x", "type:3", "="}, "1"},
      {"the square of a square root", {"type:2", "√", "x²"}, "2"},
      {"the largest double",
       {"type:1.7976931348623157e308", "x", "type:1", "=", "/", "type:2", "="},
       "8.98846567431158e+307"},
      {"a memory keeps the value",
       {"type:1", "/", "type:3", "=", "M1R", "CLR", "M1W", "x", "type:3", "="},
       "1"},
      {"inf typed", {"type:inf", "+", "type:1", "="}, "1"},
      {"inf typed over the result inf",
       {"type:1", "/", "type:0", "=", "type:inf", "x", "type:2", "="},
       "0"},
  };
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.name);
    quickcalcwindow& w = freshCalculator();
    play(w, s.steps);
    EXPECT_EQ(display(w).textUtf8(), s.display);
  }

  // Edited and put back as it was, a result is the text the user left there.
  quickcalcwindow& w = freshCalculator();
  play(w, {"type:1", "/", "type:3", "="});
  ASSERT_EQ(display(w).textUtf8(), "0.333333333333333");
  QTest::keyClick(&display(w), Qt::Key_End);
  QTest::keyClick(&display(w), Qt::Key_Backspace);
  type(w, "3");
  ASSERT_EQ(display(w).textUtf8(), "0.333333333333333");
  play(w, {"x", "type:3", "="});
  EXPECT_EQ(display(w).textUtf8(), "0.999999999999999");

  // So is a text pasted over it through the display's menu.
  play(w, {"CLR", "type:1", "/", "type:0", "="});
  platform::setClipboardText(QStringLiteral("inf"));
  w.contextualMenu("ContextualMenu1").choose("Paste");
  ASSERT_EQ(display(w).textUtf8(), "inf");
  play(w, {"+", "type:1", "="});
  EXPECT_EQ(display(w).textUtf8(), "1");
}

TEST(QuickCalcWindow, TheHiddenChainStepRunsOnItsOwn) {
  quickcalcwindow& w = freshCalculator();
  play(w, {"type:7", "+", "type:2"});
  w.button("PushButton2").push();
  expectTexts(w, {"9 +", "", "9", "1", "1"});
}

// ---------------------------------------------------------------------------------------------
// Function, constant and memory keys

TEST(QuickCalcWindow, FunctionAndConstantKeysRewriteTheOperand) {
  const std::vector<Script> scripts = {
      {"square root", {"type:4", "√"}, {"√(4.0) = ", "2", "", "", "0"}},
      {"a small negative operand keeps its minus",
       {"type:-0.001", "√"},
       {"√(-0.0) = ", "nan", "", "", "0"}},
      {"cube root of a negative number",
       {"type:-8", "3√"},
       {"cuberoot(-8.0) = ", "-2", "", "", "0"}},
      {"square, with its zero-width mark",
       {"type:2.345", "x²"},
       {"(2.35)\xEF\xBB\xBF² = ", "5.499025", "", "", "0"}},
      {"cube", {"type:-2", "x³"}, {"(-2.0)³ = ", "-8", "", "", "0"}},
      {"reciprocal of an empty display", {"1/x"}, {"1 / (0.0) = ", "inf", "", "", "0"}},
      {"sine in degrees", {"type:30", "sin"}, {"sin(30.0) = ", "0.5", "", "", "0"}},
      {"arc cosine in degrees", {"type:-1", "acos"}, {"acos(-1.0) = ", "180", "", "", "0"}},
      {"arc sine outside its range", {"type:2", "asin"}, {"asin(2.0) = ", "nan", "", "", "0"}},
      {"arc tangent", {"type:1", "atan"}, {"atan(1.0) = ", "45", "", "", "0"}},
      {"common logarithm", {"type:100", "Log"}, {"log(100.0) = ", "2", "", "", "0"}},
      {"natural logarithm of 0", {"Ln"}, {"ln(0.0) = ", "-inf", "", "", "0"}},
      {"exponential", {"type:0", "e"}, {"exp(0.0) = ", "1", "", "", "0"}},
      {"cosine of an empty display", {"cos"}, {"cos(0.0) = ", "1", "", "", "0"}},
      {"the constants are texts", {"pi"}, {"", "3.141592653589793", "", "", "0"}},
      {"g", {"type:5", "g"}, {"", "9.8", "", "", "0"}},
      {"G", {"G"}, {"", "6.67e-11", "", "", "0"}},
      {"c, then squared", {"c", "x²"}, {"(300000000.0)\xEF\xBB\xBF² = ", "9e+16", "", "", "0"}},
      {"a function key keeps the operator pending",
       {"type:7", "+", "type:9", "√"},
       {"√(9.0) = ", "3", "7", "1", "1"}},
      {"...which Equals then applies",
       {"type:7", "+", "type:9", "√", "="},
       {"7 + 3 =", "10", "7", "1", "0"}},
      {"a constant leaves the pending line",
       {"type:7", "+", "pi"},
       {"7 +", "3.141592653589793", "7", "1", "1"}},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    quickcalcwindow& w = freshCalculator();
    play(w, s.steps);
    expectTexts(w, s.after);
  }
}

TEST(QuickCalcWindow, MemoriesCopyTextsVerbatimAndOutliveTheReset) {
  quickcalcwindow& w = freshCalculator();
  play(w, {"type:abc", "M3R", "CLR", "type:12.50", "M1R"});
  EXPECT_EQ(w.edit("mem1").text(), "12.50");
  EXPECT_EQ(w.edit("mem2").text(), "");
  EXPECT_EQ(w.edit("mem3").text(), "abc");
  play(w, {"type:7", "+", "CLR"});
  play(w, {"M3W"});
  EXPECT_EQ(display(w).text(), "abc");
  play(w, {"M1W"});
  EXPECT_EQ(display(w).text(), "12.50");
  play(w, {"M2W"});
  EXPECT_EQ(display(w).text(), "") << "an empty memory empties the display";
  // Storing an empty display empties the memory.
  play(w, {"M1R", "type:4", "M1W"});
  EXPECT_EQ(display(w).text(), "");
  EXPECT_EQ(w.edit("mem1").text(), "");

  // A memory key leaves the expression line and the pending operator alone.
  play(w, {"type:7", "+", "M3W"});
  expectTexts(w, {"7 +", "abc", "7", "1", "1"});
}

// ---------------------------------------------------------------------------------------------
// Keypad keys

TEST(QuickCalcWindow, KeypadKeysWithTheDisplayFocused) {
  quickcalcwindow& w = freshCalculator();
  QWidget* d = &display(w);
  type(w, "7");
  keypad(d, Qt::Key_Plus);
  expectTexts(w, {"7 +", "", "7", "1", "1"});
  keypad(d, Qt::Key_2);  // a keypad digit is typed
  EXPECT_EQ(display(w).text(), "2");
  keypad(d, Qt::Key_Enter);
  expectTexts(w, {"7 + 2 =", "9", "7", "1", "0"});

  // Each keypad operator runs its operator once and types nothing.
  struct OperatorKey {
    Qt::Key key;
    Texts after;
  };
  const OperatorKey operators[] = {
      {Qt::Key_Minus, {"9 -", "", "9", "2", "1"}},
      {Qt::Key_Slash, {"9 /", "", "9", "3", "1"}},
      {Qt::Key_Asterisk, {"9 x", "", "9", "4", "1"}},
  };
  for (const OperatorKey& k : operators) {
    SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
    quickcalcwindow& f = freshCalculator();
    type(f, "9");
    keypad(&display(f), k.key);
    expectTexts(f, k.after);
  }
}

TEST(QuickCalcWindow, TheMainKeyboardsKeysAreTypedAndReturnPressesEquals) {
  quickcalcwindow& w = freshCalculator();
  type(w, "7");
  QTest::keyClick(&display(w), Qt::Key_Plus);
  expectTexts(w, {"", "7+", "", "", "0"});
  display(w).setText("7");
  play(w, {"+", "type:2"});
  QTest::keyClick(&display(w), Qt::Key_Return);
  expectTexts(w, {"7 + 2 =", "9", "7", "1", "0"});
}

TEST(QuickCalcWindow, KeypadClearAndEqualsWithTheDisplayFocused) {
  {
    SCOPED_TRACE("keypad Clear resets");
    quickcalcwindow& w = freshCalculator();
    play(w, {"type:5", "M2R", "type:7", "+"});
    keypad(&display(w), Qt::Key_Clear);
    expectTexts(w, {"", "", "", "0", "0"});
    EXPECT_EQ(w.edit("mem2").text(), "5") << "the memories stay";
  }
  {
    SCOPED_TRACE("keypad = computes and is not typed after the result");
    quickcalcwindow& w = freshCalculator();
    play(w, {"type:7", "+", "type:2"});
    keypad(&display(w), Qt::Key_Equal);
    expectTexts(w, {"7 + 2 =", "9", "7", "1", "0"});
  }
}

TEST(QuickCalcWindow, KeypadKeysWithoutTheDisplayFocused) {
  quickcalcwindow& w = freshCalculator();
  type(w, "7");
  display(w).clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  keypad(&w, Qt::Key_Plus);
  expectTexts(w, {"7 +", "", "7", "1", "1"});
  display(w).setText("2");
  keypad(&w, Qt::Key_Enter);
  expectTexts(w, {"7 + 2 =", "9", "7", "1", "0"});
  keypad(&w, Qt::Key_Minus);
  display(w).setText("4");
  keypad(&w, Qt::Key_Equal);
  expectTexts(w, {"9 - 4 =", "5", "9", "2", "0"});
  // Clear belongs to the display's handler alone.
  keypad(&w, Qt::Key_Clear);
  expectTexts(w, {"9 - 4 =", "5", "9", "2", "0"});
}

TEST(QuickCalcWindow, HeldKeypadOperatorsActOnEveryKey) {
  {
    SCOPED_TRACE("keypad + and - held together, a key in the display: only the first acts");
    quickcalcwindow& w = freshCalculator();
    type(w, "7");
    HeldKeys held;
    held.hold({facts::keypad::plus, facts::keypad::minus});
    QTest::keyClick(&display(w), Qt::Key_A);
    expectTexts(w, {"7 +", "", "7", "1", "1"});
  }
  {
    SCOPED_TRACE("keypad + held while 5 is pressed: 5 is not typed, + runs again");
    quickcalcwindow& w = freshCalculator();
    type(w, "7");
    HeldKeys held;
    held.hold({facts::keypad::plus});
    QTest::keyClick(&display(w), Qt::Key_5);
    expectTexts(w, {"7 +", "", "7", "1", "1"});
    display(w).setText("2");
    QTest::keyClick(&display(w), Qt::Key_5);
    expectTexts(w, {"9 +", "", "9", "1", "1"});
  }
  {
    SCOPED_TRACE("a key released between the two queries is consumed and does nothing");
    quickcalcwindow& w = freshCalculator();
    type(w, "7");
    HeldKeys held;
    held.tapDuringQuery(facts::keypad::minus);
    QTest::keyClick(&display(w), Qt::Key_5);
    expectTexts(w, {"", "7", "", "", "0"});
  }
  {
    SCOPED_TRACE("without the display focused every held operator acts, in its order");
    quickcalcwindow& w = freshCalculator();
    type(w, "7");
    display(w).clearFocus();
    HeldKeys held;
    held.hold({facts::keypad::plus, facts::keypad::minus});
    QTest::keyClick(&w, Qt::Key_A);
    expectTexts(w, {"7 -", "", "7", "2", "1"});
  }
}

// ---------------------------------------------------------------------------------------------
// Contextual menu

TEST(QuickCalcWindow, ContextualMenuWorksOnTheWholeDisplayThroughTheClipboard) {
  quickcalcwindow& w = freshCalculator();
  platform::ContextualMenu& menu = w.contextualMenu("ContextualMenu1");
  EXPECT_EQ(menu.rowTexts(), (QStringList{"Cut", "Copy", "Paste", "", "Clear Field"}));
  EXPECT_FALSE(menu.isVisible()) << "nothing shows the menu";

  platform::recorder().clear();
  type(w, "12.5");
  display(w).setSelection(0, 2);  // a selection makes no difference
  menu.choose("Copy");
  EXPECT_EQ(platform::recorder().clipboard, "12.5");
  EXPECT_EQ(display(w).text(), "12.5");

  display(w).setText("3e8");
  menu.choose("Cut");
  EXPECT_EQ(platform::recorder().clipboard, "3e8");
  EXPECT_EQ(display(w).text(), "");

  display(w).setText("99");
  menu.choose("Paste");
  EXPECT_EQ(display(w).text(), "3e8") << "replaces all of the display";

  menu.choose("Undo");
  menu.choose("");
  EXPECT_EQ(display(w).text(), "3e8") << "any other row changes nothing";
  EXPECT_EQ(platform::recorder().clipboard, "3e8");

  menu.choose("Clear Field");
  EXPECT_EQ(display(w).text(), "");
  EXPECT_EQ(platform::recorder().clipboard, "3e8");
}

// The edit fields hold as much as a line edit (32767 characters): a longer pasted text keeps its
// start in the display, and that start goes whole to the expression line and the memories.
TEST(QuickCalcWindow, EditFieldsHoldALineEditsWorth) {
  quickcalcwindow& w = freshCalculator();
  const QString longText = QString("1") + QString(40000, QChar('0'));
  const QString kept = longText.left(32767);
  platform::recorder().clipboard = longText;
  w.contextualMenu("ContextualMenu1").choose("Paste");
  EXPECT_EQ(display(w).text().size(), kept.size());
  play(w, {"M2R", "+"});
  EXPECT_EQ(w.edit("mem2").text().size(), kept.size());
  EXPECT_EQ(w.edit("prev").text().size(), kept.size());
  EXPECT_TRUE(w.label("uppertext").text() == kept + " +");
  play(w, {"M2W"});
  EXPECT_TRUE(display(w).text() == kept);
}

// ---------------------------------------------------------------------------------------------
// The window's life

TEST(QuickCalcWindow, CloseWindowHidesItAndItComesBackAsItWas) {
  quickcalcwindow& w = freshCalculator();
  play(w, {"type:5", "M1R", "CLR", "type:7", "+", "type:2"});
  platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(::quickcalcwindow(), &w) << "the hidden window is the live one";

  ::quickcalcwindow()->setVisible(true);
  EXPECT_TRUE(w.isVisible());
  expectTexts(w, {"7 +", "2", "7", "1", "1"});
  EXPECT_EQ(w.edit("mem1").text(), "5");
  play(w, {"="});
  expectTexts(w, {"7 + 2 =", "9", "7", "1", "0"});
  int windows = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "quickcalcwindow") ++windows;
  EXPECT_EQ(windows, 1);
}

TEST(QuickCalcWindow, TheCloseBoxGivesAFreshCalculator) {
  quickcalcwindow* old = ::quickcalcwindow();
  bringToFront(old);
  play(*old, {"type:5", "M1R", "M2R", "M3R", "type:7", "+", "type:2"});
  closeWithBox(old);

  quickcalcwindow* w = ::quickcalcwindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  expectTexts(*w, {"", "", "", "", "0"});
  for (const char* m : {"mem1", "mem2", "mem3"}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(w->edit(m).text(), "") << m;
  }
  bringToFront(w);
  EXPECT_EQ(QApplication::focusWidget(), &display(*w));
  // Equals on the new calculator has nothing to repeat.
  play(*w, {"type:4", "="});
  expectTexts(*w, {"", "4", "", "", "0"});
}

}  // namespace

namespace {

// The display is one line: a pasted line break never reaches its text.
TEST(QuickCalcWindow, PastedLineBreaksLeaveTheDisplay) {
  struct Case {
    const char* what;
    QString before;  // the display, the cursor at its end
    QString pasted;
    QString after;
  };
  const std::vector<Case> cases = {
      {"a number copied with its line end", "", "12\n", "12"},
      {"Windows line ends between lines", "", "1\r\n2\r\n", "1 2"},
      {"breaks of every kind", "", QString::fromUtf8("\n3\r4\u20295\u2028"), "3 4 5"},
      {"no break: unchanged", "1", "23", "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quickcalcwindow& w = freshCalculator();
    display(w).setText(c.before);
    display(w).end(false);  // a program write leaves the cursor at the start
    platform::recorder().clipboard = c.pasted;
    QTest::keyClick(&display(w), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(w).text(), c.after) << "Ctrl+V";
    EXPECT_EQ(display(w).cursorPosition(), c.after.size()) << "the cursor after the paste";
    w.contextualMenu("ContextualMenu1").choose("Paste");
    EXPECT_EQ(display(w).text(), c.after.mid(c.before.size())) << "the menu's Paste";
  }
  // In the middle of the text: the cursor stays after what was inserted.
  quickcalcwindow& w = freshCalculator();
  display(w).setText("19");
  display(w).setCursorPosition(1);
  platform::recorder().clipboard = "2\n3";
  QTest::keyClick(&display(w), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(display(w).text(), "12 39");
  EXPECT_EQ(display(w).cursorPosition(), 4);
}

}  // namespace
