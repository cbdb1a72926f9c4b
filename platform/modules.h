// Modules: the parts of the program that bring large libraries of their own (the audio output
// of Qt Multimedia, the HTTP client of Qt Network) are shared modules loaded at their first use,
// so that a start, which needs neither, does not pay for loading them.
//
// A module "name" is the file libquorvane_<name>.so in the modules folder: modules/ beside the
// executable, or $QUORVANE_MODULES when set. A module stays loaded for the rest of the run.
//
// A module file's bytes are copied into a private memory file, which is checked and loaded: a
// later write to the file on disk (even one that empties it) cannot reach the running program,
// and neither can a rename or a removal. Only a regular file of at most 64 MiB whose ELF headers
// name segments and sections inside it is loaded: a module cut short, a pipe, a folder or random
// bytes in its place is refused, with a line in the log, and counts as missing.
#pragma once

#include <QtGlobal>

namespace platform {

// The function `function` of module `module`, loading the module if need be; null (and a line
// in the log) when the module or the function is missing, or the module file is refused. A missing
// module is looked for again at the next call.
QFunctionPointer moduleFunction(const char* module, const char* function);

}  // namespace platform
