// Every control kind of a window (the event rules they share are in control.h).
#pragma once

#include <string>

#include "platform/buttons.h"
#include "platform/canvas.h"
#include "platform/containers.h"
#include "platform/control.h"
#include "platform/listbox.h"
#include "platform/menus.h"
#include "platform/textfields.h"

namespace platform {

// A new control of the row's kind, in `parent`, its design not yet applied.
Control* makeControl(Window* window, const Row& row, QWidget* parent);

}  // namespace platform
