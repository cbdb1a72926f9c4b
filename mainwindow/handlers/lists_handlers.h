#pragma once

// What the three list tools' lists do alike on screen.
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

}  // namespace mainwindow_handlers
