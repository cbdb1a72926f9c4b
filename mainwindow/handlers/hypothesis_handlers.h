// The main window's handlers of the "Hypothesis Testing" tab.
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

void PushButton13_Action(platform::Window& w);  // "Normal Table"
void hypotestpop_Open(platform::Window& w);
void hypotestpop_Change(platform::Window& w);
void hypopop_Open(platform::Window& w);
void hypopop_Change(platform::Window& w);
void PopupMenu4_Open(platform::Window& w);
void PopupMenu4_Change(platform::Window& w);
void PushButton27_Action(platform::Window& w);  // "Check if Ho is rejected"
void PushButton28_Action(platform::Window& w);  // "Student T-Table"

}  // namespace mainwindow_handlers
