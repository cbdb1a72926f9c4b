// The parts of the main window's design, one function per file: the frame, the eight tabs and
// the formula help panel. The window's constructor gathers them (mainwindow.cpp).
#pragma once

#include <vector>

#include "platform/design.h"

namespace mainwindow_design {

std::vector<platform::Row> frameRows();            // frame.cpp
std::vector<platform::Row> combinatoricsRows();    // tab_combinatorics.cpp
std::vector<platform::Row> probability1Rows();     // tab_probability1.cpp
std::vector<platform::Row> probability2Rows();     // tab_probability2.cpp
std::vector<platform::Row> probabilityTimeRows();  // tab_probabilitytime.cpp
std::vector<platform::Row> expectedRows();         // tab_expected.cpp
std::vector<platform::Row> intervalsRows();        // tab_intervals.cpp
std::vector<platform::Row> dataAnalysisRows();     // tab_dataanalysis.cpp
std::vector<platform::Row> hypothesisRows();       // tab_hypothesis.cpp
std::vector<platform::Row> helpPanelRows();        // helppanel.cpp

// A tool's "?" button: it names the tool's formula in the help panel below the tabs. Placed
// by the caller, on a page or in a box.
platform::Row helpButton(int number, const char* name, int left, int top,
                         platform::Handler handler);

// A probability result field (tab_probability1.cpp): it colours its own text, so the form binds
// none of its events. Placed by the caller.
platform::Row probabilityResult(int number, const char* name, int left, int top, int width);

}  // namespace mainwindow_design
