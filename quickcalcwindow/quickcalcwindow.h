// The QuickCalc window: an expression line, a display the user types numbers into, the operator,
// Equals, function, constant and memory keys, and below the visible area the edit fields that hold
// the calculator's state and its three memories. The keypad's operator, Clear, = and Enter keys
// act on the calculator by their physical state, asked of the platform at each key event.
//
// At most one calculator exists; the accessor returns it, visible or hidden, or builds a new one
// (which shows it). "Close Window" hides it and keeps every text; its close box deletes it, and
// the next one starts afresh.
#pragma once

#include <QString>

#include <functional>

#include "platform/form.h"
#include "quickcalc/engine.h"

namespace forms {

// "Close Window" hides the calculator, keeping all its texts.
class quickcalcwindow : public platform::Form<quickcalcwindow> {
 public:
  quickcalcwindow();

  // The display's key handler: a keypad operator key runs its operator and is consumed.
  bool maindisplay_KeyDown();

  void PushButton1_Action();   // "Equals"
  void PushButton2_Action();   // the chain step on its own (off the visible area)
  void PushButton3_Action();   // "+"
  void PushButton4_Action();   // "-"
  void PushButton5_Action();   // "x"
  void PushButton6_Action();   // "/"
  void PushButton7_Action();   // "√"
  void PushButton8_Action();   // "3√"
  void PushButton9_Action();   // "CLR"
  void PushButton10_Action();  // "1/x"
  void PushButton11_Action();  // "x²"
  void PushButton12_Action();  // "x³"
  void PushButton13_Action();  // "asin"
  void PushButton14_Action();  // "acos"
  void PushButton15_Action();  // "atan"
  void PushButton16_Action();  // "sin"
  void PushButton17_Action();  // "cos"
  void PushButton18_Action();  // "tan"
  void PushButton19_Action();  // "Log"
  void PushButton20_Action();  // "Ln"
  void PushButton21_Action();  // "e"
  void PushButton22_Action();  // "pi"
  void PushButton23_Action();  // "g"
  void PushButton24_Action();  // "G"
  void PushButton25_Action();  // "c"

  // The display's contextual menu: its rows, and what a chosen row does to the whole display.
  void ContextualMenu1_Open();
  void ContextualMenu1_Action(const QString& item);

  void PushButton26_Action();  // "M1R"
  void PushButton27_Action();  // "M2R"
  void PushButton28_Action();  // "M3R"
  void PushButton29_Action();  // "M1W"
  void PushButton30_Action();  // "M2W"
  void PushButton31_Action();  // "M3W"

  // The window's key handler, for keys the display did not consume; never consumes.
  bool Event_KeyDown(const QString& key) override;

  // The calculator's operations on the window's texts.
  void maincalc();
  void equalscalc();
  void addmethod();
  void submethod();
  void multmethod();
  void dividemethod();
  void clearcalc();

 protected:
  void CreateControls() override;
  void Event_Open() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Reads the texts from the controls, runs one operation on them and writes them back, so that
  // a text the user typed between two operations is the one used.
  void run(
      const std::function<void(quickcalc::quickcalcstate&, quickcalc::quickcalcmemories&)>& op);
  void run(void (*op)(quickcalc::quickcalcstate&));
  void load();
  void store();
  // The memory keys: the display into a memory, a memory into the display.
  void storeInMemory(quickcalc::Memory which);
  void recallFromMemory(quickcalc::Memory which);

  // The texts as last read from the controls, and the values behind the results written: these
  // stay from one operation to the next, until the user edits the display.
  quickcalc::quickcalcstate state_;
  quickcalc::quickcalcmemories memories_;
};

}  // namespace forms

// The live calculator window, or a new one built from its design (which shows it).
forms::quickcalcwindow* quickcalcwindow();
