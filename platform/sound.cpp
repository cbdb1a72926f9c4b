/*
 * Accepts a sound only when its file's header reads as WAV, and builds its player through the
 * sound module's entry at the first call of player().
 */
#include "platform/sound.h"

#include <QFile>

#include "platform/modules.h"

namespace platform {

namespace {

// Needs 12 readable bytes, with "RIFF" first and "WAVE" at bytes 8 to 11; a shorter or unreadable
// file is refused.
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

QObject* Sound::player() {
  if (!player_) {
    // A missing module leaves player_ null, so the next call looks the entry up again.
    if (auto make =
            reinterpret_cast<SoundPlayerEntry*>(moduleFunction("sound", "quorvane_sound_player")))
      player_.reset(make(path_));
  }
  return player_.get();
}

}  // namespace platform
