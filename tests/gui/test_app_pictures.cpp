// The pictures and the click sound of the resources folder: loaded at first use, kept, looked
// for again while missing (pictures) or looked for once per run (the sound); on a device of
// pixel ratio 2 a picture is drawn from its rendering at twice the size.
#include "platform/canvas.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "child_process.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "test_platform_window.h"

using facts::Rgb;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

void writeImage(const QString& path, const QImage& image) {
  ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// A PNG of a given size, so that a picture loaded from the wrong file shows.
void writePng(const QString& path, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  writeImage(path, image);
}

QByteArray wavBytes() {
  // A 44-byte header and two silent samples: enough for a WAV file.
  QByteArray b;
  auto u32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
  };
  b.append("RIFF");
  u32(36 + 4);
  b.append("WAVE");
  b.append("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  b.append("data");
  u32(4);
  u16(0);
  u16(0);
  return b;
}

struct PictureCase {
  const char* name;
  const char* file;
  bool transparent;
  std::vector<const char*> decoys;  // near names that must not be taken for the file
};

const std::vector<PictureCase>& pictureCases() {
  static const std::vector<PictureCase> cases = {
      {"tablenegative", "tablenegative.png", false, {}},
      {"tablepositive", "tablepositive.png", false, {}},
      {"confidenceintervalgraphic", "confidenceintervalgraphic.png", false, {}},
      {"confidenceintervalpgraphic", "confidenceintervalpgraphic.png", false, {}},
      {"bayesgraphic", "bayesgraphic.png", false, {"bayesgraphic"}},
      {"probrelationgraphic", "probrelationgraphic.png", false, {}},
      {"margingraphic", "margingraphic.png", false, {}},
      {"zscoregraphic", "zscoregraphic.png", false, {}},
      {"congraphic", "congraphic.png", false, {}},
      {"zscorepercentgraphic", "zscorepercentgraphic.png", false, {}},
      {"expectedgraphic", "expectedgraphic.png", false, {}},
      {"binomialapproxgraphic", "binomialapproxgraphic.png", true, {}},
      {"binomialgraphic", "binomialgraphic.png", false, {}},
      {"combinationsgraphic", "combinationsgraphic.png", false, {}},
      {"geometricgraphic", "geometricgraphic.png", false, {}},
      {"hypergeometricgraphic", "hypergeometricgraphic.png", false, {}},
      {"negativebinomialgraphic", "negativebinomialgraphic.png", false, {}},
      {"permutationsgraphic", "permutationsgraphic.png", false, {}},
      {"specialpermutationsgraphic", "specialpermutationsgraphic.png", false, {}},
      {"aboutbox", "aboutbox.png", false, {"AboutBox.png"}},
      {"studentttable",
       "student-t-table.png_1",
       false,
       {"studentttable.png", "student-t-table.png", "student-t-table.png_1.png"}},
      {"dataanaylsisgraphic", "dataanaylsisgraphic.png", false, {"dataanalysisgraphic.png"}},
  };
  return cases;
}

// Every picture accessor in one pass: the caches are the run's, so each is seen from its
// very first call here.
TEST(AppPictures, EachAccessorRetriesWhileMissingThenKeepsItsOwnFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missingFolder = dir.filePath("no-such-folder");

  int i = 0;
  for (const PictureCase& c : pictureCases()) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.file);
    const QSize size(10 + i, 20 + i);
    ++i;

    // No resources folder: none, and no error.
    qputenv("QUORVANE_RESOURCES", missingFolder.toLocal8Bit());
    EXPECT_EQ(platform::picture(c.name), nullptr);

    // The folder without the file, then with a file that is no picture, then with
    // pictures under near names: none each time, and each call looks again.
    qputenv("QUORVANE_RESOURCES", dir.path().toLocal8Bit());
    EXPECT_EQ(platform::picture(c.name), nullptr);
    writeFile(path, "not a picture");
    EXPECT_EQ(platform::picture(c.name), nullptr);
    for (const char* decoy : c.decoys) writePng(dir.filePath(decoy), QSize(3, 3));
    EXPECT_EQ(platform::picture(c.name), nullptr);

    // The file appears: the next call loads it.
    writePng(path, size);
    platform::Picture* first = platform::picture(c.name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image.size(), size);
    EXPECT_EQ(first->transparent, c.transparent ? 1 : 0);

    // Kept: the same object, with no look at the folder, even once the file is gone.
    EXPECT_EQ(platform::picture(c.name), first);
    ASSERT_TRUE(QFile::remove(path));
    qputenv("QUORVANE_RESOURCES", missingFolder.toLocal8Bit());
    EXPECT_EQ(platform::picture(c.name), first);
    EXPECT_EQ(first->image.size(), size);
  }
}

TEST(AppPictures, TransparencyMakesWhiteSeeThroughOnlyWhenSet) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 255, 255));
  image.setPixel(1, 0, qRgb(0, 0, 0));
  platform::Picture picture{image, 0};

  EXPECT_EQ(qAlpha(picture.drawable().pixel(0, 0)), 255);
  picture.transparent = 1;
  const QImage drawn = picture.drawable();
  EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(1, 0)), 255);
  EXPECT_EQ(qRed(drawn.pixel(1, 0)), 0);
}

TEST(AppPictures, SharperRenderingIsNamedWithAt2xBeforeTheLastDot) {
  EXPECT_EQ(platform::sharperPathOf("/r/bayesgraphic.png"), "/r/bayesgraphic@2x.png");
  EXPECT_EQ(platform::sharperPathOf("/r/student-t-table.png_1"), "/r/student-t-table@2x.png_1");
  EXPECT_EQ(platform::sharperPathOf("/r.d/plain"), "/r.d/plain@2x");
}

// ----- Drawing at a pixel ratio ------------------------------------------------------------------

// The picture is one colour; its sharper rendering a checkerboard of single pixels, which only a
// drawing from that file shows on a device of ratio 2.
const QSize kPictureSize(6, 4);
const QRgb kPictureColour = qRgb(200, 30, 30);
const QRgb kErase = qRgb(0, 160, 0);

QImage checkerboard(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 90));
  return image;
}

// A canvas of a window of the test's own, green where no picture covers it.
TestWindowPtr canvasWindow(platform::Picture* picture) {
  return buildWindow({platform::Row(1, platform::Kind::Canvas, "c", 10, 10, 20, 10)
                          .background(Rgb{0, 160, 0})
                          .backdrop([picture] { return platform::Backdrop(picture); })});
}

// The canvas as drawn on a device of the ratio, in device pixels.
QImage drawnAt(platform::Canvas& canvas, qreal ratio) {
  QImage image((QSizeF(canvas.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  canvas.render(&image);
  return image;
}

// The device pixels of the picture's area that differ from the expected image.
int differing(const QImage& drawn, const QImage& expected) {
  int n = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (drawn.pixel(x, y) != expected.pixel(x, y)) ++n;
  return n;
}

enum class Sharper { Valid, Missing, WrongSize, NotAPicture };

struct RatioCase {
  const char* what;
  const char* file;
  const char* format;
  bool transparent;
  Sharper sharper;
  qreal ratio;
  bool drawnSharp;
};

TEST(AppPictures, DrawnFromTheSharperRenderingWhereThePixelRatioCallsForIt) {
  const RatioCase cases[] = {
      {"ratio 1", "a.png", nullptr, false, Sharper::Valid, 1, false},
      {"ratio 2", "a.png", nullptr, false, Sharper::Valid, 2, true},
      {"ratio 2, a name ending after .png", "t.png_1", "PNG", false, Sharper::Valid, 2, true},
      {"ratio 2, transparent", "a.png", nullptr, true, Sharper::Valid, 2, true},
      {"ratio 2, sharper file missing", "a.png", nullptr, false, Sharper::Missing, 2, false},
      {"ratio 2, sharper file of the picture's size", "a.png", nullptr, false, Sharper::WrongSize,
       2, false},
      {"ratio 2, sharper file no picture", "a.png", nullptr, false, Sharper::NotAPicture, 2, false},
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(c.file);
    QImage plain(kPictureSize, QImage::Format_RGB32);
    plain.fill(kPictureColour);
    writeImage(path, plain);
    const QImage sharp = checkerboard(kPictureSize * 2);
    const QString sharpPath = platform::sharperPathOf(path);
    if (c.sharper == Sharper::Valid) writeImage(sharpPath, sharp);
    if (c.sharper == Sharper::WrongSize) writeImage(sharpPath, checkerboard(kPictureSize));
    if (c.sharper == Sharper::NotAPicture) writeFile(sharpPath, "not a picture");

    std::unique_ptr<platform::Picture> picture = platform::openPicture(path, c.format);
    ASSERT_NE(picture, nullptr);
    picture->transparent = c.transparent ? 1 : 0;
    auto w = canvasWindow(picture.get());
    platform::Canvas& canvas = w->canvas("c");
    EXPECT_EQ(canvas.backdrop().size(), kPictureSize);

    const QImage drawn = drawnAt(canvas, c.ratio);
    QImage expected(kPictureSize * c.ratio, QImage::Format_RGB32);
    expected.fill(kPictureColour);
    if (c.drawnSharp) {
      expected = sharp;
      // With the transparency flag, white is see-through in the sharper rendering too.
      if (c.transparent)
        for (int y = 0; y < expected.height(); ++y)
          for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) == qRgb(255, 255, 255)) expected.setPixel(x, y, kErase);
    }
    EXPECT_EQ(differing(drawn, expected), 0);
    // The rest of the canvas is erased: the picture keeps its logical size at every ratio.
    EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() - 1), kErase);
    // At ratio 1 the sharper file is not even read.
    EXPECT_EQ(picture->sharper.isNull(), !c.drawnSharp);
  }
}

// The sharper rendering follows the pictures' rule: read once, at its first use, and kept; while
// it is missing it is looked for again at the picture's next use (a canvas given it anew), not at
// every paint, and the picture itself is drawn meanwhile.
TEST(AppPictures, SharperRenderingIsReadOnceAndLookedForAgainAtTheNextUse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("a.png");
  QImage plain(kPictureSize, QImage::Format_RGB32);
  plain.fill(kPictureColour);
  writeImage(path, plain);
  std::unique_ptr<platform::Picture> picture = platform::openPicture(path);
  ASSERT_NE(picture, nullptr);
  auto w = canvasWindow(picture.get());
  platform::Canvas& canvas = w->canvas("c");
  const QImage sharp = checkerboard(kPictureSize * 2);
  QImage blurred(kPictureSize * 2, QImage::Format_RGB32);
  blurred.fill(kPictureColour);

  EXPECT_EQ(differing(drawnAt(canvas, 2), blurred), 0);
  writeImage(platform::sharperPathOf(path), sharp);
  EXPECT_EQ(differing(drawnAt(canvas, 2), blurred), 0) << "looked for at a mere repaint";

  canvas.setBackdrop(platform::Backdrop(picture.get()));
  EXPECT_EQ(differing(drawnAt(canvas, 2), sharp), 0) << "not looked for at the next use";

  // Kept: gone from the folder, it still draws, for this canvas and the next.
  ASSERT_TRUE(QFile::remove(platform::sharperPathOf(path)));
  canvas.setBackdrop(platform::Backdrop(picture.get()));
  EXPECT_EQ(differing(drawnAt(canvas, 2), sharp), 0);
  // And the same canvas still draws the picture itself at ratio 1.
  EXPECT_EQ(differing(drawnAt(canvas, 1), plain), 0);
}

// The sound is tried once per run, so each case runs in a fresh process.
enum class ClickFile { Valid, NotAWav, Missing };

struct ClickCase {
  const char* what;
  ClickFile atFirstCall;
  bool found;
};

void clickChild(const ClickCase& c, const QString& folder) {
  const QString path = QDir(folder).filePath("click.wav");
  if (c.atFirstCall == ClickFile::Valid) writeFile(path, wavBytes());
  if (c.atFirstCall == ClickFile::NotAWav) writeFile(path, "RIFF....JUNK");

  platform::Sound* first = platform::clickSound();
  if ((first != nullptr) != c.found) childtest::finish(false, "first call");

  // A valid file now in place changes nothing: the sound is looked for only once.
  writeFile(path, wavBytes());
  if (platform::clickSound() != first) childtest::finish(false, "second call");
  QFile::remove(path);
  if (platform::clickSound() != first) childtest::finish(false, "after removal");

  if (first) {
    platform::recorder().clear();
    platform::playSound(*first);
    if (platform::recorder().sounds != QStringList{path}) childtest::finish(false, "play");
  }
  childtest::finish(true, "");
}

TEST(AppPicturesDeathTest, ClickIsLookedForOncePerRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ClickCase cases[] = {
      {"valid file", ClickFile::Valid, true},
      {"no wav file", ClickFile::NotAWav, false},
      {"missing file", ClickFile::Missing, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("QUORVANE_RESOURCES", dir.path().toLocal8Bit());
    EXPECT_EXIT(clickChild(c, dir.path()), ::testing::ExitedWithCode(0), "");
  }
}

TEST(AppPicturesDeathTest, ClickWithoutResourcesFolderIsNone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QUORVANE_RESOURCES", dir.filePath("absent").toLocal8Bit());
  EXPECT_EXIT(
      {
        const bool none = platform::clickSound() == nullptr;
        QDir().mkpath(dir.filePath("absent"));
        writeFile(dir.filePath("absent/click.wav"), wavBytes());
        childtest::finish(none && platform::clickSound() == nullptr, "no folder");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
