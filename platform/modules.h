// Modules: the parts of the program that bring large libraries of their own (the audio output
// of Qt Multimedia, the HTTP client of Qt Network) are shared modules loaded at their first use,
// so that a start, which needs neither, does not pay for loading them.
//
// A module "name" is the file libquorvane_<name>.so in the modules folder: modules/ beside the
// executable, or $QUORVANE_MODULES when set. A module stays loaded for the rest of the run.
#pragma once

#include <QtGlobal>

namespace platform {

// The function `function` of module `module`, loading the module if need be; null (and a line
// in the log) when the module or the function is missing. A missing module is looked for again
// at the next call.
QFunctionPointer moduleFunction(const char* module, const char* function);

}  // namespace platform
