// A picture of the resources folder, with its rendering at twice the pixel size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

namespace platform {

// A picture from the resources folder. `transparent` is the picture's transparency flag: with 1,
// its white pixels are see-through where it is drawn.
struct Picture {
  QImage image;
  int transparent = 0;
  // The same picture at twice the pixel size, for devices of pixel ratio above 1 (empty: none),
  // and the decoder of both files when their names do not tell it.
  QString sharperPath = {};
  QByteArray format = {};
  // The sharper rendering once read; null until then.
  QPixmap sharper = {};

  // The image as it is to be drawn: with the flag set, pure white becomes transparent.
  QImage drawable() const;
  // The same as a pixmap, for a canvas's or a window's background.
  explicit operator QPixmap() const { return QPixmap::fromImage(drawable()); }
  // What to draw on a device of this pixel ratio, at the picture's own size in logical pixels:
  // above 1 the sharper rendering, read at the first such call and kept (a file that is
  // missing, unreadable or not of twice the size is looked for again at the next call);
  // otherwise, and while it cannot be read, the picture itself.
  QPixmap pixmapFor(qreal devicePixelRatio);
};

// The file of a picture's rendering at twice the pixel size: "@2x" before the last dot of the
// file's name ("bayesgraphic@2x.png", "student-t-table@2x.png_1").
QString sharperPathOf(const QString& path);

// Opens a file as a picture: none when the file is missing or is no readable picture. `format`
// forces the decoder ("PNG") for a file whose name does not tell it. The picture's sharper
// rendering is not read here but at its first use on a device that calls for it.
std::unique_ptr<Picture> openPicture(const QString& path, const char* format = nullptr);

}  // namespace platform
