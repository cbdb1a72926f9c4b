#include "platform/design.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace platform {

const char* eventName(Event e) {
  switch (e) {
    case Event::Action:
      return "Action";
    case Event::TextChange:
      return "TextChange";
    case Event::Open:
      return "Open";
    case Event::Change:
      return "Change";
    case Event::KeyDown:
      return "KeyDown";
    case Event::MouseDown:
      return "MouseDown";
    case Event::CellTextChange:
      return "CellTextChange";
    case Event::CellClick:
      return "CellClick";
    case Event::CellBackgroundPaint:
      return "CellBackgroundPaint";
    case Event::CellAction:
      return "CellAction";
    case Event::Paint:
      return "Paint";
  }
  return "?";
}

std::vector<Row> gatherRows(const char* windowClass, std::initializer_list<RowsFunction> parts) {
  std::vector<Row> all;
  for (RowsFunction part : parts) {
    std::vector<Row> rows = part();
    all.insert(all.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Row& a, const Row& b) { return a.number < b.number; });
  std::set<std::string> names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0 && all[i].number == all[i - 1].number)
      throw std::logic_error(std::string("design of ") + windowClass + ": creation number " +
                             std::to_string(all[i].number) + " used twice");
    if (!names.insert(all[i].name).second)
      throw std::logic_error(std::string("design of ") + windowClass + ": control name " +
                             all[i].name + " used twice");
  }
  return all;
}

}  // namespace platform
