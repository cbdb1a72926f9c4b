// Include first in a source file where a Boost header follows, before any header that includes
// one: Boost.Math's root finders and Boost.Multiprecision include <iostream> for printing that
// the program never uses. Its static initialiser would build the eight standard streams and the
// whole classic locale when the program starts, before the window shows: about 0.3 MiB and a
// share of the start-up time. The stream declarations the headers need come from <istream> and
// <ostream>; defining the standard library's own guard of <iostream> here keeps it out of every
// header that follows.
//
// That works only ahead of <iostream>: once it is in, its initialiser is in the program whatever
// comes next. <iostream> defines the same guard, so finding it defined here means it came first,
// and the build stops on that file. The test program_starts_without_standard_streams checks the
// program as built: that it calls no stream initialiser.
#pragma once

// libstdc++'s <iostream> defines this guard: defined already, it came first.
#if defined(_GLIBCXX_IOSTREAM)
#error "<iostream> came before calculators/withoutstreams.h: include that first, above Boost"
#endif

#include <istream>
#include <ostream>
#if defined(__GLIBCXX__)
#define _GLIBCXX_IOSTREAM 1
#endif
