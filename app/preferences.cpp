#include "app/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include "mainwindow/mainwindow.h"
#include "platform/logging.h"
#include "platform/services.h"

namespace {

QPointer<forms::preferenceswindow>& slot() {
  static QPointer<forms::preferenceswindow> instance;
  return instance;
}

forms::preferenceswindow& self(platform::Window& w) {
  return static_cast<forms::preferenceswindow&>(w);
}

std::vector<platform::Row> preferencesRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::CheckBox, "soundbox", 20, 14, 264, 20, "Sounds for changing tabs")
          .makeChecked()
          .action([](platform::Window& w) { self(w).soundbox_Action(); }),
      Row(1, Kind::CheckBox, "updatecheck", 21, 49, 263, 20,
          "Check for program updates on launch")
          .makeChecked(),
  };
}
platform::DesignRegistrar registrar{"preferenceswindow", &preferencesRows};

void mirrorSound(forms::preferenceswindow& prefs) {
  ::mainwindow()->checkBox("soundbox2").setValue(prefs.checkBox("soundbox").value());
}

// Creates the missing file empty; an existing item (even one that cannot be read) is left alone.
void createEmpty(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

}  // namespace

namespace forms {

preferenceswindow::preferenceswindow() : platform::Window(QStringLiteral("preferenceswindow")) {}

platform::WindowDesign preferenceswindow::design() const {
  platform::WindowDesign d;
  d.title = QStringLiteral("Preferences");
  d.width = 304;
  d.height = 89;
  d.resizable = false;
  d.closeBox = true;
  d.minimise = true;
  d.zoom = false;
  return d;
}

void preferenceswindow::soundbox_Action() { mirrorSound(*this); }

void preferenceswindow::Event_Open() { shell::preferencesRead(); }

void preferenceswindow::Event_Close() {
  if (closed_) return;
  closed_ = true;
  shell::preferencesWrite();
  ::preferenceswindow()->hide();
}

}  // namespace forms

forms::preferenceswindow* preferenceswindow() { return platform::instance(slot()); }

namespace shell {

forms::preferenceswindow* existingPreferencesWindow() { return slot().data(); }

QString preferencesFilePath() {
  const QString folder = platform::preferencesFolder();
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath(QString::fromLatin1(kPreferencesFileName));
}

void preferencesRead() {
  const QString path = preferencesFilePath();
  QFile file(path);
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) {
    if (!path.isEmpty()) createEmpty(path);
    // Nothing of the window is touched, but its sound switch still reaches soundbox2.
    if (forms::preferenceswindow* prefs = existingPreferencesWindow()) mirrorSound(*prefs);
    return;
  }
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    // A file that cannot be read counts as missing; it is not replaced by an empty one.
    qCWarning(platform::lcQuorvane) << "preferences file not readable, defaults kept:" << path;
    if (forms::preferenceswindow* prefs = existingPreferencesWindow()) mirrorSound(*prefs);
    return;
  }
  const QByteArray bytes = file.read(2);
  // A switch read past the end of a short file is on.
  auto switchAt = [&bytes](int i) { return i < bytes.size() ? bytes[i] != 0 : true; };
  // Each switch through the accessor: the first call builds the window, which reads the same
  // file itself before these two reads set the same values again.
  ::preferenceswindow()->checkBox("soundbox").setValue(switchAt(0));
  mirrorSound(*::preferenceswindow());
  ::preferenceswindow()->checkBox("updatecheck").setValue(switchAt(1));
  file.close();
}

bool preferencesWrite() {
  forms::preferenceswindow* prefs = ::preferenceswindow();
  const char bytes[2] = {prefs->checkBox("soundbox").value() ? char(1) : char(0),
                         prefs->checkBox("updatecheck").value() ? char(1) : char(0)};
  const QString path = preferencesFilePath();
  if (path.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written beside the old file and renamed over it: a write that fails keeps the old one.
  QSaveFile file(path);
  // Unbuffered, so that a short write shows here and not as a silently short file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (file.write(bytes, 2) != 2) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

}  // namespace shell
