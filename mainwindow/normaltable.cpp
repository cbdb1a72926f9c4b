// The normal-distribution table: a negative and a positive page, the toggle between them and the
// z field that feeds the main window's tool in front.
#include "mainwindow/mainwindow.h"
#include "mainwindow/referencewindows.h"
#include "platform/resourcefiles.h"

namespace {

// TabPanel1's value while "Hypothesis Testing" is in front.
constexpr int kHypothesisTab = 7;

forms::normaltable& self(platform::Window& w) { return static_cast<forms::normaltable&>(w); }

std::vector<platform::Row> normaltableRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::PagePanel, "PagePanel1", 0, 0, 834, 553).pages(2),
      Row(1, Kind::Canvas, "Canvas1", 0, 0, 743, 545)
          .in("PagePanel1", 1)
          .backdrop(platform::pictureNamed("tablenegative")),
      Row(2, Kind::Canvas, "Canvas2", 0, 0, 743, 528)
          .in("PagePanel1", 2)
          .backdrop(platform::pictureNamed("tablepositive")),
      Row(3, Kind::PushButton, "PushButton1", 20, 558, 181, 20, "Show Positive Values")
          .action([](platform::Window& w) { self(w).PushButton1_Action(); }),
      Row(4, Kind::EditField, "EditField1", 410, 557, 80, 22).textChange([](platform::Window& w) {
        self(w).EditField1_TextChange();
      }),
      Row(5, Kind::StaticText, "StaticText1", 308, 560, 96, 20, "Enter Z-Value:").alignLeft(),
      Row(6, Kind::PushButton, "PushButton2", 623, 558, 80, 20, "Close")
          .makeDefault()
          .action([](platform::Window& w) { self(w).PushButton2_Action(); }),
  };
}

}  // namespace

namespace forms {

normaltable::normaltable()
    : Form("normaltable", platform::gatheredDesign<normaltableRows>,
           {.title = QStringLiteral("Normal Distribution Table"), .width = 723, .height = 604},
           platform::CloseWindow::Hides) {}

void normaltable::PushButton1_Action() {
  platform::PagePanel& pages = pagePanel("PagePanel1");
  platform::PushButton& toggle = button("PushButton1");
  // The caption names the page that is not shown.
  if (pages.value() == 0) {
    pages.setValue(1);
    toggle.setCaption(QStringLiteral("Show Negative Values"));
  } else {
    pages.setValue(0);
    toggle.setCaption(QStringLiteral("Show Positive Values"));
  }
}

void normaltable::EditField1_TextChange() {
  forms::mainwindow* main = ::mainwindow();
  // Chosen by the tab in front at this keystroke, not by whoever opened the table.
  const char* target =
      main->tabPanel("TabPanel1").value() == kHypothesisTab ? "hzvalue" : "intervalz";
  main->edit(target).setText(edit("EditField1").text());
}

void normaltable::PushButton2_Action() { ::normaltable()->setVisible(false); }

}  // namespace forms

forms::normaltable* normaltable() { return forms::normaltable::instance(); }
