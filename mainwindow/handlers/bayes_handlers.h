// The main window's handlers of Bayes' theorem: eight probability inputs, the "Find:" popup
// choosing the posterior, its label and the result field.
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// Reads the eight inputs and the chosen row through the main window's accessor and writes the
// posterior into `bayesresult` (which colours itself).
void bayesmethod();

// Adds the four posteriors' rows and selects the first, which raises the change.
void bayespop_Open(platform::Window& w);
// Recomputes first, then names the chosen posterior in `StaticText88`.
void bayespop_Change(platform::Window& w);

// Each colours its own field red outside [0, 1] (black otherwise), then recomputes.
void bayescon1_TextChange(platform::Window& w);
void bayescon2_TextChange(platform::Window& w);
void bayescon3_TextChange(platform::Window& w);
void bayescon4_TextChange(platform::Window& w);
void bayesprob1_TextChange(platform::Window& w);
void bayesprob2_TextChange(platform::Window& w);
void bayesprob3_TextChange(platform::Window& w);
void bayesprob4_TextChange(platform::Window& w);

}  // namespace mainwindow_handlers
