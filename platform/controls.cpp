/*
 * Creates the control object for a design row's kind, with `parent` as its Qt parent. There is one
 * case per Kind, and an edit field's row chooses between the single-line and the multi-line class.
 * The constructors only set up the widget: the caller applies the row's design and binds its
 * events afterwards.
 */
#include "platform/controls.h"

#include <stdexcept>

namespace platform {

Control* makeControl(Window* window, const Row& row, QWidget* parent) {
  // The row is const, so its name is copied for the constructors that take it by value.
  std::string name = row.name;
  switch (row.kind) {
    case Kind::StaticText:
      return new StaticText(window, std::move(name), parent);
    case Kind::EditField:
      if (row.multiline) return new MultilineEditField(window, std::move(name), parent);
      return new EditField(window, std::move(name), parent);
    case Kind::PushButton:
      return new PushButton(window, std::move(name), parent);
    case Kind::BevelButton:
      return new BevelButton(window, std::move(name), parent);
    case Kind::CheckBox:
      return new CheckBox(window, std::move(name), parent);
    case Kind::RadioButton:
      return new RadioButton(window, std::move(name), parent);
    case Kind::PopupMenu:
      return new PopupMenu(window, std::move(name), parent);
    case Kind::ListBox:
      return new ListBox(window, std::move(name), parent);
    case Kind::Canvas:
      return new Canvas(window, std::move(name), parent);
    case Kind::GroupBox:
      return new GroupBox(window, std::move(name), parent);
    case Kind::RoundRectangle:
      return new RoundRectangle(window, std::move(name), parent);
    case Kind::TabPanel:
      return new TabPanel(window, std::move(name), parent);
    case Kind::PagePanel:
      return new PagePanel(window, std::move(name), parent);
    case Kind::ContextualMenu:
      return new ContextualMenu(window, std::move(name), parent);
  }
  // Only a Kind value outside the enum reaches here.
  throw std::logic_error(row.name + ": a control of no known kind");
}

}  // namespace platform
