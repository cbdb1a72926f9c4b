#include "platform/resourcefiles.h"

#include <QDir>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/kept.h"
#include "platform/logging.h"
#include "platform/picture.h"
#include "platform/services.h"
#include "platform/sound.h"

namespace platform {

namespace {

// One picture's cache: empty until a load succeeds, then kept. Nothing is remembered of a
// failed load, so the next call looks for the file again.
struct PictureSlot {
  const PictureFile* file;
  std::unique_ptr<Picture> pic;

  Picture* get() {
    if (pic) return pic.get();
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) {
      qCWarning(lcQuorvane) << "picture not loaded, no resources folder:" << file->file;
      return nullptr;
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(file->file));
    pic = openPicture(path, file->format);
    if (pic && file->transparent) pic->transparent = 1;
    if (!pic) qCWarning(lcQuorvane) << "picture not loaded:" << path;
    return pic.get();
  }
};

struct Resources {
  std::vector<PictureSlot> pictures;
  const char* clickSoundFile = nullptr;
};

Resources& resources() {
  static Kept<Resources> kept;
  return *kept;
}

// The sound is tried once per run: `loaded` is set before the attempt. Released at the end of
// a run that ends through the event loop's return, never by exit() (platform/kept.h).
bool loaded = false;
Sound* permaSound = nullptr;

}  // namespace

void setResourceFiles(std::span<const PictureFile> pictures, const char* clickSoundFile) {
  Resources& r = resources();
  r.pictures.clear();
  for (const PictureFile& file : pictures) r.pictures.push_back({&file, nullptr});
  r.clickSoundFile = clickSoundFile;
}

Picture* picture(const char* name) {
  for (PictureSlot& slot : resources().pictures)
    if (std::strcmp(slot.file->name, name) == 0) return slot.get();
  qCWarning(lcQuorvane) << "no picture of that name:" << name;
  return nullptr;
}

Sound* clickSound() {
  if (!loaded) {
    loaded = true;
    const QString folder = resourcesFolder();
    const char* file = resources().clickSoundFile;
    if (!folder.isEmpty() && file)
      permaSound = Sound::open(QDir(folder).filePath(QString::fromLatin1(file))).release();
  }
  return permaSound;
}

void releaseClickSound() { delete std::exchange(permaSound, nullptr); }

}  // namespace platform
