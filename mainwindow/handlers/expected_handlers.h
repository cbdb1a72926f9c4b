// The main window's handlers of the Expected Values tool: they read the list's cells and the
// count field, call the window-free computation (calculators/expected.h) and write back.
#pragma once

class QPainter;

namespace platform {
class ListBox;
class Window;
}  // namespace platform

namespace mainwindow_handlers {

void expectedlist_Open(platform::Window& w);
bool expectedlist_CellBackgroundPaint(platform::Window& w, QPainter& g, int row, int column,
                                      int width, int height);
void expectedlist_CellTextChange(platform::Window& w, platform::ListBox& list, int row, int column);
bool expectedlist_CellClick(platform::Window& w, int row, int column, int x, int y);
bool expectedlist_MouseDown(platform::Window& w, int x, int y);
void PushButton6_Action(platform::Window& w);  // Create
void PushButton7_Action(platform::Window& w);  // Clear all Data and Calculations
void probfield_TextChange(platform::Window& w);

}  // namespace mainwindow_handlers
