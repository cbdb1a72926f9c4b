// The pictures and the click sound of the resources folder, by the names the application gives
// them (setResourceFiles). Each picture is read the first time it is asked for and then kept for
// the whole run; every caller gets the same object. A picture whose file is missing or
// unreadable gives none (nullptr) and is looked for again at the next call. The sound is looked
// for once per run: missing then means none for the rest of the run.
// Beside each picture lies its rendering at twice the pixel size ("bayesgraphic@2x.png",
// "student-t-table@2x.png_1"), read by the same rule but only when the picture is first drawn on
// a device of pixel ratio above 1 (platform::Picture::pixmapFor); missing, the picture is drawn.
#pragma once

#include <span>

#include "platform/design.h"

namespace platform {

struct Picture;
class Sound;

// A picture of the resources folder and the name the program asks for it by.
struct PictureFile {
  const char* name;
  const char* file;
  const char* format = nullptr;  // the decoder, for a file whose name does not tell it
  bool transparent = false;      // its transparency flag, set once when it is loaded
};

// The application's pictures and its click sound's file, given once at start-up before any is
// asked for. The table is the application's, kept where it lies for the whole run.
void setResourceFiles(std::span<const PictureFile> pictures, const char* clickSoundFile);

// The picture of that name; none while its file cannot be read, or when no picture has the name
// (a line in the log says which).
Picture* picture(const char* name);
// The same as a canvas's or a window's background, read when it is first wanted.
inline PictureSource pictureNamed(const char* name) {
  return pictureOf([name] { return picture(name); });
}

// The tab-change click; none when it could not be loaded at the first call.
Sound* clickSound();

// Releases the loaded click sound at the end of the run (the pictures need no releasing).
void releaseClickSound();

}  // namespace platform
