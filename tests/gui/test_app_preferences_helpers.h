// Shared by the preferences and launch tests: a preferences folder of the test's own, the
// preferences file's bytes, and ending windows the way a test needs.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

#include "app/preferences.h"

namespace prefstest {

// Points the preferences folder ($XDG_CONFIG_HOME) at a fresh temporary folder for its life.
class ConfigFolder {
 public:
  ConfigFolder() { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
  QString path() const { return dir_.path(); }
  QString file() const { return QDir(dir_.path()).filePath(QStringLiteral("QuorvanePrefs")); }

  void write(const QByteArray& bytes) const {
    QFile f(file());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }
  // The file's bytes, or none when there is no file.
  std::optional<QByteArray> read() const {
    QFile f(file());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
  }

 private:
  QTemporaryDir dir_;
};

inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Ends the Preferences window without its close event (so without a write).
inline void dropPreferencesWindow() {
  delete shell::existingPreferencesWindow();
  flushDeletes();
}

// The title-bar close box.
inline void closeWithBox(QWidget* w) {
  QPointer<QWidget> watch(w);
  w->close();
  flushDeletes();
}

}  // namespace prefstest
