/*
 * Builds the table of platform calls the program makes. productionServices fills it with Qt-backed
 * calls, and services() keeps one instance, built from them at its first call. installRecorders
 * starts keypad tracking and swaps the message, URL, sound, clipboard and HTTP entries for ones
 * that write into the shared Recorder. keyDown and both folder lookups keep their production
 * entries.
 */
#include "platform/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include "platform/http.h"
#include "platform/kept.h"
#include "platform/keypadkeys.h"
#include "platform/sound.h"
#include "platform/x11clipboard.h"

namespace platform {

namespace {

QString resourcesFolderNow() {
  // The environment variable wins over the folder beside the executable.
  QString dir = qEnvironmentVariable("QUORVANE_RESOURCES");
  if (dir.isEmpty()) {
    // Without an application object there is no executable folder to look in.
    if (!QCoreApplication::instance()) return {};
    dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
  }
  // A path that is not an existing folder gives an empty string.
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
    // A sound without a player plays nothing, and play is invoked by its method name.
    if (QObject* player = sound.player()) QMetaObject::invokeMethod(player, "play");
  };
  // player() is called only for its effect, and its result is dropped.
  s.prepareSound = [](Sound& sound) { sound.player(); };
  s.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
  s.clipboardUtf8 = [](qint64 mostLines) {
    // The X11 route is tried first. When it gives nothing, the whole clipboard text is converted
    // to UTF-8 and then held to the line limit.
    if (std::optional<HeldText> text = x11::clipboardText(mostLines)) return std::move(*text);
    return heldText(QGuiApplication::clipboard()->text().toUtf8(), mostLines);
  };
  s.setClipboardText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
  s.keyDown = trackedKeyDown;
  s.preferencesFolder = preferencesFolderNow;
  s.resourcesFolder = resourcesFolderNow;
  s.httpGet = networkGet;
  return s;
}

std::unique_ptr<QMessageBox> newMessageBox(const QString& text, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  // Clearing each button's icon leaves its text alone.
  for (QAbstractButton* b : box->buttons()) b->setIcon(QIcon());
  return box;
}

Services& services() {
  static Kept<Services> instance(productionServices());
  return *instance;
}

Recorder& recorder() {
  static Kept<Recorder> instance;
  return *instance;
}

void installRecorders() {
  startKeypadTracking();
  Services& s = services();
  s.messageBox = [](const QString& text) { recorder().messages << text; };
  s.openUrl = [](const QUrl& url) { recorder().urls << url.toString(); };
  // Sounds are recorded by path and never played.
  s.playSound = [](Sound& sound) { recorder().sounds << sound.path(); };
  s.prepareSound = [](Sound&) {};
  s.clipboardText = [] { return recorder().clipboard; };
  s.clipboardUtf8 = [](qint64 mostLines) {
    return heldText(recorder().clipboard.toUtf8(), mostLines);
  };
  s.setClipboardText = [](const QString& text) { recorder().clipboard = text; };
  s.httpGet = [](const HttpRequest& request, QObject*, HttpDone done) {
    recorder().requests << request.url;
    // The reply comes back at once and empty, before httpGet returns.
    done(HttpReply{});
  };
}

}  // namespace platform
