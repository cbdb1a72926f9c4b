// The program's ways out to the system: message boxes, URLs, sounds, the clipboard, the keypad's
// key state, folders and HTTP. Every window and tool goes through these functions, never through
// Qt directly, so that tests can swap each one for a recorder (see installRecorders) and no test
// blocks on a modal box, opens a browser or plays a sound.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

#include "platform/http.h"
#include "platform/pastetext.h"

class QMessageBox;
class QObject;
class QWidget;

namespace platform {

class Sound;

// The replaceable services. Production values are set on first use; tests overwrite them.
struct Services {
  // A modal box showing one text with an OK button; returns when the user has closed it.
  std::function<void(const QString& text)> messageBox;
  // Hands a web or mailto: address to the system's default application; the outcome is not known.
  std::function<void(const QUrl& url)> openUrl;
  // Starts playing a sound. No audio device is not an error: nothing is heard then.
  std::function<void(Sound& sound)> playSound;
  // Makes a sound ready to play at once (its player, and the sound module with it), so that
  // its first play does not wait for them.
  std::function<void(Sound& sound)> prepareSound;
  // The text that a paste key or menu item brings: every paste, into a field or a list, takes
  // it from here. Copies and cuts go to setClipboardText.
  std::function<QString()> clipboardText;
  // The same text as UTF-8 bytes, as the clipboard holds it: a list cuts its cells from them
  // without first making the whole text characters, twice its size. Held up to the end of its
  // first `mostLines` lines (those the list has rows for); of the rest only the lines are
  // counted. Memory running out throws std::bad_alloc.
  std::function<HeldText(qint64 mostLines)> clipboardUtf8;
  std::function<void(const QString& text)> setClipboardText;
  // Whether a keypad key is down now, by its keypad code (facts/keypad.h).
  std::function<bool(int keypadCode)> keyDown;
  // The user's preferences folder; empty when there is none.
  std::function<QString()> preferencesFolder;
  // The folder of the pictures and the sound: resources/ beside the executable, or
  // $QUORVANE_RESOURCES when set; empty when that folder does not exist.
  std::function<QString()> resourcesFolder;
  // Starts a GET and returns at once; `done` gets the reply later, on the event thread. When
  // `context` is destroyed first, the request ends there and `done` is never called.
  std::function<void(const HttpRequest& request, QObject* context, HttpDone done)> httpGet;
};

Services& services();
// The services as the program runs with them: a test on a real desktop (the X clipboard, say)
// takes back the ones it needs after installRecorders().
Services productionServices();

// The box the production messageBox shows (not yet shown): the text and an OK button drawn as
// every other button of the program, without the stock icon some styles give it.
std::unique_ptr<QMessageBox> newMessageBox(const QString& text, QWidget* parent);

// Short forms of the calls through services().
inline void messageBox(const QString& text) { services().messageBox(text); }
inline void openUrl(const QUrl& url) { services().openUrl(url); }
inline void playSound(Sound& sound) { services().playSound(sound); }
inline void prepareSound(Sound& sound) { services().prepareSound(sound); }
inline QString clipboardText() { return services().clipboardText(); }
inline HeldText clipboardUtf8(qint64 mostLines) { return services().clipboardUtf8(mostLines); }
inline void setClipboardText(const QString& text) { services().setClipboardText(text); }
inline bool keyDown(int keypadCode) { return services().keyDown(keypadCode); }
inline QString preferencesFolder() { return services().preferencesFolder(); }
inline QString resourcesFolder() { return services().resourcesFolder(); }
inline void httpGet(const HttpRequest& request, QObject* context, HttpDone done) {
  services().httpGet(request, context, std::move(done));
}

// What the recorders of installRecorders() have seen.
struct Recorder {
  QStringList messages;  // texts of the message boxes, in order
  QStringList urls;      // addresses handed to the system
  QStringList sounds;    // paths of the sounds played
  QStringList requests;  // URLs of the HTTP GETs (answered at once with an empty reply)
  QString clipboard;     // the clipboard's text
  void clear() { *this = Recorder{}; }
};

// Replaces the message box, URL opening, sound playing, clipboard and HTTP GET by recorders that
// only log into recorder() (and starts keypad tracking). For tests.
void installRecorders();
Recorder& recorder();

}  // namespace platform
