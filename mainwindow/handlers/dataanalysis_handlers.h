// The main window's handlers of the Data Analysis tool: they read the list's cells, the compare
// box and value, call the window-free computation (calculators/dataanalysis.h) and write the
// derived columns and the ten results back.
#pragma once

class QPainter;

namespace platform {
class ListBox;
class Window;
}  // namespace platform

namespace mainwindow_handlers {

void datalist_Open(platform::Window& w);
bool datalist_CellBackgroundPaint(platform::Window& w, QPainter& g, int row, int column, int width,
                                  int height);
bool datalist_CellClick(platform::Window& w, int row, int column, int x, int y);
bool datalist_MouseDown(platform::Window& w, int x, int y);
void datalist_CellAction(platform::Window& w, platform::ListBox& list, int row, int column);
void datalist_CellTextChange(platform::Window& w, platform::ListBox& list, int row, int column);
void PushButton5_Action(platform::Window& w);   // Create
void PushButton4_Action(platform::Window& w);   // Clear All Data and Calculations
void PushButton29_Action(platform::Window& w);  // shows the data-analysis explanation window

}  // namespace mainwindow_handlers
