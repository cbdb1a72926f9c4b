// The main window's frame: the tab panel, the sound switch and the leftover controls outside the
// visible area, with their handlers.
#pragma once

class QPainter;

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// The user changed the tab: the click, while the sound switch soundbox2 is checked.
void TabPanel1_Change(platform::Window& w);
// Makes the click ready to play while the sound switch is on, so that the first tab change does
// not wait for the sound module.
void prepareClick(platform::Window& w);
// Fills the leftover confidence popup.
void PopupMenu3_Open(platform::Window& w);
// Draws the bell curve on the leftover canvas.
void bellcurve_Paint(platform::Window& w, QPainter& g);
// The curve's height at x: 200 times the standard normal density at x / 100, as an integer.
int bellcurveY(int x);

}  // namespace mainwindow_handlers
