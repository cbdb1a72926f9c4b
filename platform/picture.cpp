/*
 * Reads pictures and their twice-size files and prepares them for drawing. openPicture reads a
 * file, optionally forcing the decoder, and stores where the sharper file lies. drawable and the
 * pixmap conversion key out white when the flag is 1. pixmapFor reads the sharper file at the
 * first call above ratio 1 and caches it in the Picture, trying again at later calls while it
 * fails.
 */
#include "platform/picture.h"

#include <QImageReader>

#include "platform/logging.h"

namespace platform {

namespace {

// With the transparency flag set, pure white becomes see-through.
QImage keyedOut(const QImage& image, int transparent) {
  // Flag values other than 1 leave the image as it is.
  if (transparent != 1 || image.isNull()) return image;
  // ARGB32 gives each pixel a 32-bit QRgb whose alpha can be set.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Alpha is masked off, so any pixel with white colour becomes fully transparent.
      if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return out;
}

QImage readImage(const QString& path, const QByteArray& format) {
  QImageReader reader(path, format);
  // A forced decoder is used even when the content suggests another.
  if (!format.isEmpty()) reader.setDecideFormatFromContent(false);
  return reader.read();
}

}  // namespace

QImage Picture::drawable() const { return keyedOut(image, transparent); }

QPixmap Picture::pixmapFor(qreal devicePixelRatio) {
  if (devicePixelRatio <= 1 || sharperPath.isEmpty()) return QPixmap(*this);
  if (sharper.isNull()) {
    QImage twice = readImage(sharperPath, format);
    // The file is accepted only at exactly twice the size, so ratio 2 draws it at the picture's
    // logical size.
    if (!twice.isNull() && twice.size() == image.size() * 2) {
      sharper = QPixmap::fromImage(keyedOut(twice, transparent));
      sharper.setDevicePixelRatio(2);
    } else {
      qCWarning(lcQuorvane) << "sharper picture not loaded:" << sharperPath;
      return QPixmap(*this);
    }
  }
  return sharper;
}

QString sharperPathOf(const QString& path) {
  qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot inside a folder name, or no dot at all, puts "@2x" at the end: "dir.v/file" becomes
  // "dir.v/file@2x".
  if (dot <= path.lastIndexOf(QLatin1Char('/'))) dot = path.size();
  return QString(path).insert(dot, QStringLiteral("@2x"));
}

std::unique_ptr<Picture> openPicture(const QString& path, const char* format) {
  const QByteArray decoder = format ? QByteArray(format) : QByteArray();
  QImage image = readImage(path, decoder);
  if (image.isNull()) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->image = std::move(image);
  picture->sharperPath = sharperPathOf(path);
  picture->format = decoder;
  return picture;
}

}  // namespace platform
