// The main window's shared pieces of the probability tools: the probability result field class
// `redclass`, the colouring of a probability input field and the sum selectors ("Just k:" /
// "Sum from") with their "to:" label and k' field.
#pragma once

#include <functional>
#include <string>

namespace platform {
struct EditClass;
class EditField;
class PopupMenu;
class Window;
}  // namespace platform

namespace redclass {
// The class's own "TextChange": colours the field's text red when its leading number lies
// outside [0, 1], black otherwise.
void Event_TextChange(platform::EditField& field);
// The class "redclass" for the rows of its fields: the hook above; no tab stop, so the Tab key
// passes over the result fields.
const platform::EditClass& editClass();
}  // namespace redclass

namespace mainwindow_handlers {

// The text of one of the window's edit fields, as the calculators read it.
std::string textOf(platform::Window& w, const char* field);

// The probability field rule: colours the field by its own text, like a `redclass` field.
void colourProbabilityField(platform::EditField& field);

// A sum selector's "Open": adds "Just k:" and "Sum from" and selects row 0, which raises its
// "Change".
void openSumSelector(platform::PopupMenu& selector);

// A sum selector's "Change": runs the tool's method first, then hides the "to:" label and then
// the k' field for row 0, or shows both for any other row.
void changeSumSelector(platform::Window& w, const std::string& selector, const std::string& toLabel,
                       const std::string& kprimeField, const std::function<void()>& toolMethod);

}  // namespace mainwindow_handlers
