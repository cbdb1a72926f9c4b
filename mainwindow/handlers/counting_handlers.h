// The main window's handlers of Counting Permutations: the list of multiplicities with its
// Create and Delete All Rows buttons, and the total and orderings fields.
#pragma once

class QPainter;

namespace platform {
class ListBox;
class Window;
}  // namespace platform

namespace mainwindow_handlers {

// Two columns under the headings "Item #" and "Object Value".
void permutationlist_Open(platform::Window& w);
// Even rows tinted, odd rows white, a light line at each cell's right edge.
bool permutationlist_CellBackgroundPaint(platform::Window& w, QPainter& g, int row, int column,
                                         int width, int height);
// A press into the list while it has no rows tells the user to create some.
bool permutationlist_MouseDown(platform::Window& w, int x, int y);
// The clicked cell, label or value, becomes editable and opens for editing.
bool permutationlist_CellClick(platform::Window& w, int row, int column, int x, int y);
// Any cell edit recomputes `permnumber` and `countingpermutationsresult`.
void permutationlist_CellTextChange(platform::Window& w, platform::ListBox& list, int row,
                                    int column);

// Create: presses Delete All Rows, then makes the rows `permutationrows` asks for (at most 100).
void PushButton11_Action(platform::Window& w);
// Delete All Rows: empties the list and leaves the results as they are.
void PushButton3_Action(platform::Window& w);

}  // namespace mainwindow_handlers
