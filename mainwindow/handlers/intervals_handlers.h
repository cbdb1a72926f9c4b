// The main window's handlers of the "Confidence Intervals" tab: the margin of error, the
// confidence interval and their confidence-level pick lists.
#pragma once

namespace platform {
class Window;
}

namespace mainwindow_handlers {

// Margin of error.
void marginmethod();
void marginpop_Open(platform::Window& w);
void marginpop_Change(platform::Window& w);
void marginn_TextChange(platform::Window& w);
void margincustom_TextChange(platform::Window& w);

// Confidence interval.
void confidenceintervalvalue();
void conpop_Open(platform::Window& w);
void conpop_Change(platform::Window& w);
void intervalsigma_TextChange(platform::Window& w);
void intervaln_TextChange(platform::Window& w);
void intervalaverage_TextChange(platform::Window& w);
void intervalpercentk_TextChange(platform::Window& w);
void intervalpercentn_TextChange(platform::Window& w);
void intervalpercentn1_TextChange(platform::Window& w);
void intervalz_TextChange(platform::Window& w);
void PopupMenu5_Open(platform::Window& w);
void PopupMenu5_Change(platform::Window& w);
// "Normal Distribution Table" and "Student T-Table" of the "Look up Z-value" box.
void PushButton8_Action(platform::Window& w);
void PushButton9_Action(platform::Window& w);

}  // namespace mainwindow_handlers
