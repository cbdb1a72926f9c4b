// Every control kind of a window (the event rules they share are in control.h).
#pragma once

#include "platform/buttons.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/listbox.h"
#include "platform/textfields.h"
