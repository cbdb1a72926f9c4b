// How a list makes a cell's text when the cell is painted or read, rather than when its value is
// written: from a number the cell keeps, or from the cell's row.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// Makes the text of a cell kept as a number.
using CellText = QString (*)(double);
// Makes the text of a cell from its row.
using RowText = std::function<QString(int row)>;

}  // namespace platform
