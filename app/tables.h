// The application's tables that the platform layer shows, each handed to it once at start-up,
// before the menu bar or any window is built: the application object's constructor does it.
#pragma once

namespace shell {

// The menus of the bar, their items, captions and shortcuts (menutable.cpp).
void giveMenuTable();

// The pictures of the resources folder by name, and the click sound (picturetable.cpp).
void givePictureTable();

}  // namespace shell
