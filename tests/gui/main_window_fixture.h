// Shared by the GUI tests of the main window: the window itself (a fresh one per test, or one
// kept for a whole suite) and the user's ways of working it: typing into a field keystroke by
// keystroke, picking a popup row, clicking and typing into a list cell, pressing a button, and
// reading back texts, colours and pictures.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include <ostream>
#include <string>

#include "facts/colour.h"
#include "mainwindow/mainwindow.h"
#include "numbers/numbertext.h"
#include "platform/buttons.h"
#include "platform/containers.h"
#include "platform/listbox.h"
#include "platform/menus.h"
#include "platform/picture.h"
#include "platform/services.h"
#include "platform/textfields.h"
#include "platform/window.h"

// A colour in a failure message (beside the type, where the test framework looks for it).
namespace facts {
inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "Rgb{" << c.r << ", " << c.g << ", " << c.b << "}";
}
}  // namespace facts

// The tools' colours, by the names the main window's tests compare fields against.
using facts::kBlack;
using facts::kBlue;
using facts::kRed;
using facts::kWhite;
using facts::Rgb;

namespace mwtest {

// Whether typing first gives the field the focus, as a click into it would, or types into it
// with the focus left where it is.
enum class Focus { Take, Keep };

// Replaces a field's text keystroke by keystroke, as the user does after selecting it all; an
// empty text is a single Backspace over the selection.
inline void type(platform::EditField& f, const QString& keys, Focus focus = Focus::Take) {
  if (focus == Focus::Take) f.setFocus();
  f.selectAll();
  if (keys.isEmpty())
    QTest::keyClick(&f, Qt::Key_Backspace);
  else
    QTest::keyClicks(&f, keys);
}

// Picks a row; a pick from code raises the same "Change" as the user's.
inline void pick(platform::PopupMenu& popup, int row) { popup.setListIndex(row); }

// A press with the mouse, so that the button's own click path runs.
inline void press(platform::PushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// Clicks the middle of a cell, scrolled into view first.
inline void clickCell(platform::ListBox& list, int row, int column) {
  const QModelIndex index = list.model()->index(row, column);
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

// The editor open on a cell, null when there is none.
inline QLineEdit* cellEditor(platform::ListBox& list, int row, int column) {
  return qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(row, column)));
}

// What ends the typing into a cell: nothing (the editor stays open, every keystroke already
// counts), or Return, which closes the editor and lets it go at once.
enum class CellEnd { Open, Return };

// Clicks a cell as the user does, then types over the text of the editor the click opened on
// (row, editorColumn).
inline void typeIntoCell(platform::ListBox& list, int row, int column, int editorColumn,
                         const QString& keys, CellEnd end = CellEnd::Open) {
  clickCell(list, row, column);
  QLineEdit* editor = cellEditor(list, row, editorColumn);
  ASSERT_NE(editor, nullptr) << "clicking row " << row << " column " << column
                             << " opened no editor on column " << editorColumn;
  editor->selectAll();
  QTest::keyClicks(editor, keys);
  if (end == CellEnd::Return) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
inline void typeIntoCell(platform::ListBox& list, int row, int column, const QString& keys,
                         CellEnd end = CellEnd::Open) {
  typeIntoCell(list, row, column, column, keys, end);
}

// A picture of the list's viewport with no row selected, so every row shows its own tint.
inline QImage shotWithoutSelection(platform::ListBox& list) {
  list.setSelectedRow(-1);
  QApplication::processEvents();
  return list.viewport()->grab().toImage();
}

// The colour painted inside a cell of a picture of the list's viewport: at its middle, or on its
// right edge where the line between columns runs.
inline facts::Rgb cellColour(const QImage& shot, platform::ListBox& list, int row, int column,
                             bool rightEdge) {
  const QRect r = list.visualRect(list.model()->index(row, column));
  const QPoint p(rightEdge ? r.right() : r.left() + r.width() / 2, r.top() + r.height() / 2);
  const QColor c = shot.pixelColor(p * shot.devicePixelRatio());
  return facts::Rgb{c.red(), c.green(), c.blue()};
}

// Whether a canvas shows exactly the given picture.
inline bool samePicture(const QPixmap& shown, platform::Picture* picture) {
  if (!picture || shown.isNull()) return false;
  return shown.toImage().convertToFormat(QImage::Format_ARGB32) ==
         QPixmap(*picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A fresh main window for every test, deleted after it; the recorders start empty.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::recorder().clear();
    win = mainwindow();
    ASSERT_NE(win, nullptr);
  }
  void TearDown() override { delete win; }

  platform::EditField& field(const char* name) { return win->edit(name); }
  std::string text(const char* name) { return win->edit(name).textUtf8(); }
  double value(const char* name) { return numbers::val(text(name)); }
  facts::Rgb colour(const char* name) { return win->edit(name).textColour(); }
  bool shown(const char* name) { return !win->control(name).widget()->isHidden(); }
  void type(const char* name, const QString& keys) { mwtest::type(field(name), keys); }
  void press(const char* button) { mwtest::press(win->button(button)); }

  forms::mainwindow* win = nullptr;
};

// One main window for a whole suite, active (so that a click elsewhere takes the focus from an
// open cell editor and closes it) and on the given tab. Each suite's SetUp brings its tab back
// to where its tests start.
class SharedMainWindowTest : public ::testing::Test {
 protected:
  static void openOnTab(int tab) {
    platform::installRecorders();
    w_ = mainwindow();
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    w_->tabPanel("TabPanel1").setValue(tab);
  }
  // A newly opened window in place of the shared one, for the tests of the opening state,
  // whatever the suite's earlier tests did to it.
  static void reopenOnTab(int tab) {
    delete w_;
    openOnTab(tab);
  }

  static forms::mainwindow& w() { return *w_; }
  static std::string text(const char* field) { return w().edit(field).textUtf8(); }
  static std::string label(const char* name) { return w().label(name).textUtf8(); }
  static QString picked(const char* popup) { return w().popup(popup).text(); }
  static void pick(const char* popup, int row) { mwtest::pick(w().popup(popup), row); }
  // Types with the focus left where it is, so the cursor stays where a pick of "Other" put it.
  static void type(const char* field, const QString& typed) {
    mwtest::type(w().edit(field), typed, Focus::Keep);
  }

  inline static forms::mainwindow* w_ = nullptr;
};

}  // namespace mwtest
