#pragma once

// What the three list tools' lists do alike on screen.
#include <string_view>

class QPainter;

namespace platform {
class ListBox;
class Window;
}  // namespace platform

namespace mainwindow_handlers {

// Fills a cell with its row's tint and draws the line at its right edge; the list then draws
// the cell's text.
bool paintListCell(QPainter& g, int row, int width, int height);

// "You must create some rows first" when the list has no rows. Never consumes the press.
bool warnWhenListIsEmpty(const platform::ListBox& list);

// The window's list of that name: in the list's own cell events the list raising them, found
// without a lookup by name, which a paste would otherwise pay for each of its cells.
platform::ListBox& toolList(platform::Window& w, std::string_view name);

}  // namespace mainwindow_handlers
