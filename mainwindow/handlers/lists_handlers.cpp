/*
 * Holds two helpers that the list tools call from their paint and mouse-down handlers. Both take
 * their colours or message from calc and return false, so the list still does its own handling.
 */
#include "mainwindow/handlers/lists_handlers.h"

#include <QPainter>

#include "calculators/lists.h"
#include "platform/control.h"
#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/window.h"

namespace mainwindow_handlers {

bool paintListCell(QPainter& g, int row, int width, int height) {
  const calc::RowPaint paint = calc::listRowPaint(row);
  g.fillRect(0, 0, width, height, platform::toQColor(paint.fill));
  g.setPen(platform::toQColor(paint.line));
  // The line sits at x = width - 1, the last pixel column of the cell.
  g.drawLine(width - 1, 0, width - 1, height);
  return false;
}

bool warnWhenListIsEmpty(const platform::ListBox& list) {
  if (const auto message = calc::emptyListMessage(list.rowCount()))
    platform::messageBox(QString::fromStdString(*message));
  return false;
}

}  // namespace mainwindow_handlers
