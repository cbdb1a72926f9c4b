// The sound module (platform/modules.h): the audio output of platform::Sound over Qt
// Multimedia, loaded at the first sound played so that a start does not load Qt Multimedia.
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <type_traits>

#include "platform/sound.h"

// The module's entry: a player of the WAV file at `path`, owned by the caller. Its slot play()
// starts it; without an audio device nothing is heard, and that is no error.
extern "C" Q_DECL_EXPORT QObject* quorvane_sound_player(const QString& path) {
  auto* effect = new QSoundEffect;
  effect->setSource(QUrl::fromLocalFile(path));
  return effect;
}
static_assert(std::is_same_v<decltype(quorvane_sound_player), platform::SoundPlayerEntry>);
