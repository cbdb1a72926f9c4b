// Include first in a source file where a Boost header follows, before any header that includes
// one: Boost.Math's root finders and Boost.Multiprecision include <iostream> for printing that
// the program never uses. Its static initialiser would build the eight standard streams and the
// whole classic locale when the program starts, before the window shows: about 0.3 MiB and a
// share of the start-up time. The stream declarations the headers need come from <istream> and
// <ostream>; the standard library's own guard keeps <iostream> out. The test
// program_starts_without_standard_streams checks that the program calls no stream initialiser.
#pragma once

#include <istream>
#include <ostream>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
#endif
