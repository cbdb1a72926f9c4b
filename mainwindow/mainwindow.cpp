/*
 * Builds the main window. Its design is gathered from every part's row function, and its layout is
 * a fixed 1024 by 647 frame with a menu bar. Its open and close events forward to handlers held in
 * a static store, which `setWindowEvents` replaces. Opening also schedules the click preparation
 * after the first paint. The free accessor returns the window through a `QPointer` slot held in
 * static storage.
 */
#include "mainwindow/mainwindow.h"

#include "mainwindow/frame.h"
#include "mainwindow/tabs.h"
#include "platform/kept.h"
#include "platform/menubar.h"

namespace forms {

namespace {

mainwindow::WindowEvents& events() {
  static platform::Kept<mainwindow::WindowEvents> e;
  return *e;
}

}  // namespace

platform::Design mainwindow::designRows(std::initializer_list<platform::RowsFunction> extra) {
  using namespace mainwindow_design;
  std::vector<platform::RowsFunction> parts = {
      frameRows,    combinatoricsRows, probability1Rows, probability2Rows, probabilityTimeRows,
      expectedRows, intervalsRows,     dataAnalysisRows, hypothesisRows,   helpPanelRows};
  // Extra parts are appended after the standard ones in the order given, so their rows follow
  // every built-in row.
  parts.insert(parts.end(), extra);
  return platform::Design("mainwindow", std::move(parts));
}

mainwindow::mainwindow() : mainwindow(designRows()) {}

mainwindow::mainwindow(platform::Design design)
    : platform::Window(QStringLiteral("mainwindow"), std::move(design)) {}

// Both handlers are replaced together. A field left empty clears that event for every later open
// or close.
void mainwindow::setWindowEvents(WindowEvents e) { events() = std::move(e); }

const mainwindow::WindowEvents& mainwindow::windowEvents() { return events(); }

QString mainwindow::SayHello(const QString& s) { return QStringLiteral("Hello ") + s; }

void mainwindow::Layout() {
  platform::WindowDesign d;
  d.menuBar = ::MenuBar1();
  d.title = QStringLiteral("Quorvane");
  d.width = kWidth;
  d.height = kHeight;
  d.resizable = false;
  d.closeBox = true;
  d.minimise = true;
  d.zoom = false;
  applyDesign(d);
}

void mainwindow::Event_Open() {
  // Once the window is on screen, the click gets ready in idle time: the sound module takes
  // tens of milliseconds to load, too long for the first tab change and for the start.
  platform::afterFirstPaint(*this, this, [this] { mainwindow_handlers::prepareClick(*this); });
  // When an open handler is present, it runs and this code does not touch `donothing`. Only
  // without one is `donothing` set to 1 here.
  if (const platform::Handler& h = events().open)
    h(*this);
  else
    donothing = 1;
}

void mainwindow::Event_Close() {
  if (const platform::Handler& h = events().close) h(*this);
}

}  // namespace forms

// The slot is created on the first call and the same object is returned afterwards.
QPointer<forms::mainwindow>& mainwindowSlot() {
  static platform::Kept<QPointer<forms::mainwindow>> slot;
  return *slot;
}

forms::mainwindow* mainwindow() { return platform::instance(mainwindowSlot()); }
