#include "platform/pictures.h"

#include <QDir>

#include <utility>

#include "platform/kept.h"
#include "platform/logging.h"

namespace {

// One picture's cache: empty until a load succeeds, then kept. Nothing is remembered of a
// failed load, so the next call looks for the file again.
struct PictureSlot {
  explicit PictureSlot(const char* file, const char* format = nullptr, bool transparent = false)
      : file(file), format(format), transparent(transparent) {}

  const char* file;
  const char* format;  // forced decoder for a name that does not tell it
  bool transparent;
  std::unique_ptr<platform::Picture> pic;

  platform::Picture* get() {
    if (pic) return pic.get();
    const QString folder = platform::resourcesFolder();
    if (folder.isEmpty())
      qCWarning(platform::lcQuorvane) << "picture not loaded, no resources folder:" << file;
    if (folder.isEmpty()) return nullptr;
    pic = platform::openPicture(QDir(folder).filePath(QString::fromLatin1(file)), format);
    if (pic && transparent) pic->transparent = 1;
    if (!pic)
      qCWarning(platform::lcQuorvane)
          << "picture not loaded:" << QDir(folder).filePath(QString::fromLatin1(file));
    return pic.get();
  }
};

}  // namespace

namespace pictures {

#define QUORVANE_PICTURE(name, ...)                       \
  platform::Picture* name() {                             \
    static platform::Kept<PictureSlot> slot(__VA_ARGS__); \
    return slot->get();                                   \
  }

QUORVANE_PICTURE(tablenegative, "tablenegative.png")
QUORVANE_PICTURE(tablepositive, "tablepositive.png")
QUORVANE_PICTURE(confidenceintervalgraphic, "confidenceintervalgraphic.png")
QUORVANE_PICTURE(confidenceintervalpgraphic, "confidenceintervalpgraphic.png")
QUORVANE_PICTURE(bayesgraphic, "bayesgraphic.png")
QUORVANE_PICTURE(probrelationgraphic, "probrelationgraphic.png")
QUORVANE_PICTURE(margingraphic, "margingraphic.png")
QUORVANE_PICTURE(zscoregraphic, "zscoregraphic.png")
QUORVANE_PICTURE(congraphic, "congraphic.png")
QUORVANE_PICTURE(zscorepercentgraphic, "zscorepercentgraphic.png")
QUORVANE_PICTURE(expectedgraphic, "expectedgraphic.png")
QUORVANE_PICTURE(binomialapproxgraphic, "binomialapproxgraphic.png", nullptr, true)
QUORVANE_PICTURE(binomialgraphic, "binomialgraphic.png")
QUORVANE_PICTURE(combinationsgraphic, "combinationsgraphic.png")
QUORVANE_PICTURE(geometricgraphic, "geometricgraphic.png")
QUORVANE_PICTURE(hypergeometricgraphic, "hypergeometricgraphic.png")
QUORVANE_PICTURE(negativebinomialgraphic, "negativebinomialgraphic.png")
QUORVANE_PICTURE(permutationsgraphic, "permutationsgraphic.png")
QUORVANE_PICTURE(specialpermutationsgraphic, "specialpermutationsgraphic.png")
QUORVANE_PICTURE(aboutbox, "aboutbox.png")
QUORVANE_PICTURE(studentttable, "student-t-table.png_1", "PNG")
QUORVANE_PICTURE(dataanaylsisgraphic, "dataanaylsisgraphic.png")

#undef QUORVANE_PICTURE

}  // namespace pictures

namespace {

// The sound is tried once per run: `loaded` is set before the attempt. Released at the end of
// a run that ends through the event loop's return, never by exit() (platform/kept.h).
bool loaded = false;
platform::Sound* permaSound = nullptr;

}  // namespace

namespace pictures {

platform::Sound* click() {
  if (!loaded) {
    loaded = true;
    const QString folder = platform::resourcesFolder();
    if (!folder.isEmpty())
      permaSound =
          platform::Sound::open(QDir(folder).filePath(QStringLiteral("click.wav"))).release();
  }
  return permaSound;
}

void releaseClickSound() { delete std::exchange(permaSound, nullptr); }

}  // namespace pictures
