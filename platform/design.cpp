#include "platform/design.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform {

namespace {

// Function-local statics: registrars in other files run during static initialisation, in
// an order nobody controls.
std::multimap<QString, RowsFunction>& rowRegistry() {
  static std::multimap<QString, RowsFunction> r;
  return r;
}

std::map<std::string, EditClass>& classRegistry() {
  static std::map<std::string, EditClass> r;
  return r;
}

std::map<std::pair<QString, WindowEvent>, Handler>& windowEventRegistry() {
  static std::map<std::pair<QString, WindowEvent>, Handler> r;
  return r;
}

}  // namespace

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

DesignRegistrar::DesignRegistrar(const char* windowClass, RowsFunction rows) {
  rowRegistry().emplace(QString::fromUtf8(windowClass), rows);
}

std::vector<Row> designRows(const QString& windowClass) {
  std::vector<Row> all;
  auto [first, last] = rowRegistry().equal_range(windowClass);
  for (auto it = first; it != last; ++it) {
    std::vector<Row> part = it->second();
    for (auto& r : part) all.push_back(std::move(r));
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Row& a, const Row& b) { return a.number < b.number; });
  std::set<std::string> names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0 && all[i].number == all[i - 1].number)
      throw std::logic_error("design of " + windowClass.toStdString() + ": creation number " +
                             std::to_string(all[i].number) + " used twice");
    if (!names.insert(all[i].name).second)
      throw std::logic_error("design of " + windowClass.toStdString() + ": control name " +
                             all[i].name + " used twice");
  }
  return all;
}

EditClassRegistrar::EditClassRegistrar(const char* className, EditClassHook hook, bool tabStop) {
  classRegistry()[className] = EditClass{std::move(hook), tabStop};
}

const EditClass* editClass(const std::string& className) {
  auto it = classRegistry().find(className);
  return it == classRegistry().end() ? nullptr : &it->second;
}

WindowEventRegistrar::WindowEventRegistrar(const char* windowClass, WindowEvent which,
                                           Handler handler) {
  windowEventRegistry()[{QString::fromUtf8(windowClass), which}] = std::move(handler);
}

Handler windowEventHandler(const QString& windowClass, WindowEvent which) {
  auto it = windowEventRegistry().find({windowClass, which});
  return it == windowEventRegistry().end() ? Handler() : it->second;
}

}  // namespace platform
