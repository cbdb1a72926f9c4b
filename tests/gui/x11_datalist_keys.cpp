// The Data Analysis list filled from the keyboard alone, with real key events: xdotool presses
// the keys through the X server, so the main window gets them as a user's keyboard gives them.
// Runs under its own Xvfb (see CMakeLists.txt), on the xcb platform.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

#include "mainwindow/mainwindow.h"
#include "platform/containers.h"
#include "platform/listbox.h"
#include "platform/window.h"
#include "window_helpers.h"
#include "x11_keys.h"

namespace {

using x11test::keys;

std::vector<QString> repeat(const QString& key, int times) {
  return std::vector<QString>(static_cast<std::size_t>(times), key);
}

// The keys that type a value, then Return.
std::vector<QString> value(const char* text) {
  std::vector<QString> out;
  for (const char* c = text; *c; ++c) {
    if (*c == '.')
      out.push_back(QStringLiteral("period"));
    else if (*c == '-')
      out.push_back(QStringLiteral("minus"));
    else
      out.push_back(QString(QChar(*c)));
  }
  return out;
}

using guitest::focusName;

TEST(DataListRealKeys, TenValuesByKeyboardAlone) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server";
  forms::mainwindow* w = mainwindow();
  guitest::bringToFront(w);
  x11test::focusWindow(*w);
  ASSERT_EQ(focusName(*w), "TabPanel1") << "the window opens with the focus on its tabs";

  // To the seventh tab, then along it to the row count, 10, back to Create and press it.
  keys(repeat(QStringLiteral("Right"), 6));
  ASSERT_EQ(w->tabPanel("TabPanel1").value(), 6);
  keys(repeat(QStringLiteral("Tab"), 7));
  ASSERT_EQ(focusName(*w), "rowint");
  keys({QStringLiteral("1"), QStringLiteral("0")});
  keys(repeat(QStringLiteral("shift+Tab"), 5));
  ASSERT_EQ(focusName(*w), "PushButton5");
  keys({QStringLiteral("space")});
  platform::ListBox& list = w->list("datalist");
  ASSERT_EQ(list.rowCount(), 10);

  // Into the list: each value typed on the current cell, Return to the next row.
  keys({QStringLiteral("shift+Tab")});
  ASSERT_EQ(focusName(*w), "datalist");
  const char* const values[] = {"2", "4", "4", "4", "5", "5", "7", "9", "1.5", "-3"};
  for (const char* v : values) {
    std::vector<QString> k = value(v);
    k.push_back(QStringLiteral("Return"));
    keys(k);
  }
  // Back up two rows to put 6 in place of 9; then 88 typed on the next row and taken back.
  keys({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("6"), QStringLiteral("Return")});
  keys({QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("Escape")});
  // Tab leaves the list for the next control.
  keys({QStringLiteral("Tab")});
  EXPECT_EQ(focusName(*w), "PushButton5");

  const QStringList xi{"2", "4", "4", "4", "5", "5", "7", "6", "1.5", "-3"};
  const QStringList squares{"4.000",  "16.000", "16.000", "16.000", "25.000",
                            "25.000", "49.000", "36.000", "2.250",  "9.000"};
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(list.cell(r, 1), xi[r]) << "row " << r;
    EXPECT_EQ(list.cell(r, 2), squares[r]) << "row " << r;
  }
  EXPECT_EQ(w->edit("datapoints").textUtf8(), "10");
  EXPECT_EQ(w->edit("xisumfield").textUtf8(), "35.500");
  EXPECT_EQ(w->edit("averagefield").textUtf8(), "3.550");
  EXPECT_EQ(w->edit("xi2sumfield").textUtf8(), "198.250");
  EXPECT_EQ(w->edit("sumsum2").textUtf8(), "72.225");
  EXPECT_EQ(w->edit("variance").textUtf8(), "8.025");
  EXPECT_EQ(w->edit("standarddev").textUtf8(), "2.833");
  EXPECT_EQ(list.cell(7, 3), "2.450");  // 6 - 3.55
}

}  // namespace
