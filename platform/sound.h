// A sound of the resources folder and its player, made by the sound module at its first use.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// The sound module's entry, quorvane_sound_player: a player of the WAV file at `path`.
using SoundPlayerEntry = QObject*(const QString& path);

// A sound from the resources folder (a WAV file).
class Sound {
 public:
  // Opens a file as a sound: none when the file is missing or is no WAV file.
  static std::unique_ptr<Sound> open(const QString& path);
  ~Sound();

  // Played through platform::playSound (platform/services.h), which tests can record.
  const QString& path() const { return path_; }
  // The player behind the sound (production playing only): a QSoundEffect of the sound module
  // (platform/modules.h), made on first use; null when the module is missing.
  QObject* player();

 private:
  explicit Sound(QString path);
  QString path_;
  std::unique_ptr<QObject> player_;
};

}  // namespace platform
