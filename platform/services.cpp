#include "platform/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include "platform/http.h"
#include "platform/logging.h"
#include "platform/modules.h"
#include "platform/x11clipboard.h"

namespace platform {

namespace {

// With the transparency flag set, pure white becomes see-through.
QImage keyedOut(const QImage& image, int transparent) {
  if (transparent != 1 || image.isNull()) return image;
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return out;
}

QImage readImage(const QString& path, const QByteArray& format) {
  QImageReader reader(path, format);
  if (!format.isEmpty()) reader.setDecideFormatFromContent(false);
  return reader.read();
}

}  // namespace

QImage Picture::drawable() const { return keyedOut(image, transparent); }

QPixmap Picture::pixmapFor(qreal devicePixelRatio) {
  if (devicePixelRatio <= 1 || sharperPath.isEmpty()) return QPixmap(*this);
  if (sharper.isNull()) {
    QImage twice = readImage(sharperPath, format);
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

namespace {

bool isWavFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

}  // namespace

Sound::Sound(QString path) : path_(std::move(path)) {}
Sound::~Sound() = default;

std::unique_ptr<Sound> Sound::open(const QString& path) {
  if (!isWavFile(path)) return nullptr;
  return std::unique_ptr<Sound>(new Sound(path));
}

void Sound::play() { services().playSound(*this); }

QObject* Sound::player() {
  if (!player_) {
    if (auto make =
            reinterpret_cast<SoundPlayerEntry*>(moduleFunction("sound", "quorvane_sound_player")))
      player_.reset(make(path_));
  }
  return player_.get();
}

// ---- keypad key state ----

namespace {

// The keypad by its X keysyms, as a real keyboard under X11 reports it in the key event's native
// virtual key. Qt leaves the keypad modifier off some of these keys (keypad = arrives as a plain
// "="), so the keysym is what tells the keypad key from the main keyboard's.
int keypadCodeOfKeysym(quint32 keysym) {
  switch (keysym) {
    case 0xff7f:
      return facts::keypad::clear;  // Num_Lock: the keypad's Clear key
    case 0xff0b:
      return facts::keypad::clear;  // Clear
    case 0xff8d:
      return facts::keypad::enter;
    case 0xffaa:
      return facts::keypad::multiply;
    case 0xffab:
      return facts::keypad::plus;
    case 0xffad:
      return facts::keypad::minus;
    case 0xffae:
    case 0xffac:
    case 0xff9f:
      return facts::keypad::point;  // Decimal, Separator, Delete
    case 0xffaf:
      return facts::keypad::divide;
    case 0xffbd:
      return facts::keypad::equals;
    // Digits with Num Lock on, and the same physical keys with it off.
    case 0xffb0:
    case 0xff9e:
      return facts::keypad::digit0;
    case 0xffb1:
    case 0xff9c:
      return facts::keypad::digit1;
    case 0xffb2:
    case 0xff99:
      return facts::keypad::digit2;
    case 0xffb3:
    case 0xff9b:
      return facts::keypad::digit3;
    case 0xffb4:
    case 0xff96:
      return facts::keypad::digit4;
    case 0xffb5:
    case 0xff9d:
      return facts::keypad::digit5;
    case 0xffb6:
    case 0xff98:
      return facts::keypad::digit6;
    case 0xffb7:
    case 0xff95:
      return facts::keypad::digit7;
    case 0xffb8:
    case 0xff97:
      return facts::keypad::digit8;
    case 0xffb9:
    case 0xff9a:
      return facts::keypad::digit9;
    default:
      return -1;
  }
}

}  // namespace

int keypadCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey) {
  // A keypad keysym decides on its own; any other native key (none, or another platform's
  // code) leaves it to Qt's key and modifier.
  if (const int code = keypadCodeOfKeysym(nativeKey); code >= 0) return code;
  // Num Lock, the top-left key of the keypad, is the calculator's Clear key.
  if (qtKey == Qt::Key_NumLock) return facts::keypad::clear;
  if (!(modifiers & Qt::KeypadModifier)) return -1;
  switch (qtKey) {
    // Digits with Num Lock on, and the same physical keys with it off.
    case Qt::Key_0:
    case Qt::Key_Insert:
      return facts::keypad::digit0;
    case Qt::Key_1:
    case Qt::Key_End:
      return facts::keypad::digit1;
    case Qt::Key_2:
    case Qt::Key_Down:
      return facts::keypad::digit2;
    case Qt::Key_3:
    case Qt::Key_PageDown:
      return facts::keypad::digit3;
    case Qt::Key_4:
    case Qt::Key_Left:
      return facts::keypad::digit4;
    case Qt::Key_5:
      return facts::keypad::digit5;
    case Qt::Key_6:
    case Qt::Key_Right:
      return facts::keypad::digit6;
    case Qt::Key_7:
    case Qt::Key_Home:
      return facts::keypad::digit7;
    case Qt::Key_8:
    case Qt::Key_Up:
      return facts::keypad::digit8;
    case Qt::Key_9:
    case Qt::Key_PageUp:
      return facts::keypad::digit9;
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
      return facts::keypad::point;
    case Qt::Key_Asterisk:
      return facts::keypad::multiply;
    case Qt::Key_Plus:
      return facts::keypad::plus;
    case Qt::Key_Clear:
      return facts::keypad::clear;
    case Qt::Key_Slash:
      return facts::keypad::divide;
    case Qt::Key_Enter:
      return facts::keypad::enter;
    case Qt::Key_Minus:
      return facts::keypad::minus;
    case Qt::Key_Equal:
      return facts::keypad::equals;
    default:
      return -1;
  }
}

int keypadCode(const QKeyEvent& event) {
  return keypadCode(event.key(), event.modifiers(), event.nativeVirtualKey());
}

namespace {

// Watches every key event of the application. Presses mark a keypad key down, releases up;
// the releases of auto-repeat are not real releases. A window losing the activation clears all
// keys, since their releases would go elsewhere.
class KeypadTracker : public QObject {
 public:
  explicit KeypadTracker(QObject* parent) : QObject(parent) {}
  bool isDown(int code) const { return down_.contains(code); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = keypadCode(*key);
        if (code >= 0) {
          if (event->type() == QEvent::KeyPress)
            down_.insert(code);
          else if (!key->isAutoRepeat())
            down_.remove(code);
        }
        break;
      }
      case QEvent::WindowDeactivate:
      case QEvent::ApplicationDeactivate:
        down_.clear();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QSet<int> down_;
};

QPointer<KeypadTracker>& tracker() {
  static QPointer<KeypadTracker> instance;
  return instance;
}

QString resourcesFolderNow() {
  QString dir = qEnvironmentVariable("QUORVANE_RESOURCES");
  if (dir.isEmpty()) {
    if (!QCoreApplication::instance()) return {};
    dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
  }
  return QFileInfo(dir).isDir() ? dir : QString();
}

QString preferencesFolderNow() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void productionMessageBox(const QString& text) {
  newMessageBox(text, QApplication::activeWindow())->exec();
}

}  // namespace

Services productionServices() {
  Services s;
  s.messageBox = productionMessageBox;
  s.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  s.playSound = [](Sound& sound) {
    if (QObject* player = sound.player()) QMetaObject::invokeMethod(player, "play");
  };
  s.prepareSound = [](Sound& sound) { sound.player(); };
  s.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
  s.clipboardUtf8 = [](qint64 mostLines) {
    if (std::optional<HeldText> text = x11::clipboardText(mostLines)) return std::move(*text);
    return heldText(QGuiApplication::clipboard()->text().toUtf8(), mostLines);
  };
  s.setClipboardText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
  s.keyDown = [](int code) { return tracker() && tracker()->isDown(code); };
  s.preferencesFolder = preferencesFolderNow;
  s.resourcesFolder = resourcesFolderNow;
  s.httpGet = networkGet;
  return s;
}

std::unique_ptr<QMessageBox> newMessageBox(const QString& text, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  for (QAbstractButton* b : box->buttons()) b->setIcon(QIcon());
  return box;
}

Services& services() {
  static Services instance = productionServices();
  return instance;
}

void startKeypadTracking() {
  if (tracker() || !QCoreApplication::instance()) return;
  tracker() = new KeypadTracker(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker());
}

Recorder& recorder() {
  static Recorder instance;
  return instance;
}

void installRecorders() {
  startKeypadTracking();
  Services& s = services();
  s.messageBox = [](const QString& text) { recorder().messages << text; };
  s.openUrl = [](const QUrl& url) { recorder().urls << url.toString(); };
  s.playSound = [](Sound& sound) { recorder().sounds << sound.path(); };
  s.prepareSound = [](Sound&) {};
  s.clipboardText = [] { return recorder().clipboard; };
  s.clipboardUtf8 = [](qint64 mostLines) {
    return heldText(recorder().clipboard.toUtf8(), mostLines);
  };
  s.setClipboardText = [](const QString& text) { recorder().clipboard = text; };
  s.httpGet = [](const HttpRequest& request, QObject*, HttpDone done) {
    recorder().requests << request.url;
    done(HttpReply{});
  };
}

void HttpClient::get(const HttpRequest& request, HttpDone done) {
  httpGet(request, this, std::move(done));
}

}  // namespace platform
