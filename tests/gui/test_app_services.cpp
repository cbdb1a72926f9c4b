// The services behind the program's ways out: keypad key state, folders, recorders.
#include "facts/keypad.h"
#include "platform/http.h"
#include "platform/keypadkeys.h"
#include "platform/services.h"
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

using platform::keyDown;

// One row of the keypad table: a Qt key and its modifiers go into keypadCode, and code is what it
// must return, -1 where the key is not a keypad key.
struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int code;
};

// A style that gives dialog buttons their stock icons, as some desktops' styles do.
class ButtonIconsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Answers 1 for the dialog-button-icons hint only and hands every other hint to the wrapped
  // style, so everything else still looks like the style the application had.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

TEST(AppServices, MessageBoxButtonsCarryNoIcon) {
  const QString styleName = QApplication::style()->name();
  // The proxy wraps a new copy of the current style, made from its name, and the application takes
  // the proxy; the later setStyle replaces it.
  QApplication::setStyle(new ButtonIconsStyle(QStyleFactory::create(styleName)));
  {
    // Under such a style a plain box's OK button has the icon...
    QMessageBox plain;
    plain.setStandardButtons(QMessageBox::Ok);
    // A control case: if the style gave no icons, the program's box having none would prove
    // nothing.
    ASSERT_FALSE(plain.button(QMessageBox::Ok)->icon().isNull())
        << "the style gives no icons: this test would prove nothing";
    // ...and the program's has none.
    const std::unique_ptr<QMessageBox> box = platform::newMessageBox("Could not check.", nullptr);
    EXPECT_EQ(box->text(), "Could not check.");
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    // Every button is checked, so any extra button the box gained would also have to carry no
    // icon; the trace names the button that fails.
    for (QAbstractButton* b : box->buttons()) {
      SCOPED_TRACE(b->objectName().toStdString());
      EXPECT_TRUE(b->icon().isNull());
    }
  }
  // Sets a plain style of the same name back, so later tests do not run under the icon-giving
  // proxy.
  QApplication::setStyle(QStyleFactory::create(styleName));
}

TEST(AppServices, KeypadKeysMapToTheProgramsOwnKeypadCodes) {
  const auto kp = Qt::KeypadModifier;
  // Covers keypad digits and operators with the keypad modifier, the Num Lock off keys, Shift held
  // as well, main-keyboard keys without the modifier and Key_A with it; the last case shows that
  // the modifier alone does not make a keypad key.
  const KeyCase cases[] = {
      {Qt::Key_0, kp, 82},
      {Qt::Key_1, kp, 83},
      {Qt::Key_2, kp, 84},
      {Qt::Key_3, kp, 85},
      {Qt::Key_4, kp, 86},
      {Qt::Key_5, kp, 87},
      {Qt::Key_6, kp, 88},
      {Qt::Key_7, kp, 89},
      {Qt::Key_8, kp, 91},
      {Qt::Key_9, kp, 92},
      {Qt::Key_Period, kp, 65},
      {Qt::Key_Asterisk, kp, 67},
      {Qt::Key_Plus, kp, 69},
      {Qt::Key_Clear, kp, 71},
      {Qt::Key_Slash, kp, 75},
      {Qt::Key_Enter, kp, 76},
      {Qt::Key_Minus, kp, 78},
      {Qt::Key_Equal, kp, 81},
      // The same physical keys with Num Lock off.
      {Qt::Key_Insert, kp, 82},
      {Qt::Key_End, kp, 83},
      {Qt::Key_PageUp, kp, 92},
      {Qt::Key_Delete, kp, 65},
      // Held with Shift, still the keypad key.
      {Qt::Key_Plus, kp | Qt::ShiftModifier, 69},
      // The main keyboard's keys are not keypad keys.
      {Qt::Key_Plus, Qt::NoModifier, -1},
      {Qt::Key_Minus, Qt::NoModifier, -1},
      {Qt::Key_Equal, Qt::NoModifier, -1},
      {Qt::Key_Return, Qt::NoModifier, -1},
      {Qt::Key_Enter, Qt::NoModifier, -1},
      {Qt::Key_5, Qt::NoModifier, -1},
      {Qt::Key_Up, Qt::NoModifier, -1},
      {Qt::Key_A, kp, -1},
  };
  for (const KeyCase& c : cases) {
    // Names the key in readable form, so a failing row can be found in the table.
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    EXPECT_EQ(platform::keypadCode(c.key, c.modifiers), c.code);
  }
}

TEST(AppServices, KeypadKeysByTheirXKeysym) {
  // What X11 delivers: the keysym decides, whatever Qt made of the key and its modifier.
  struct SymCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 keysym;
    int code;
  };
  // When a keysym is given it decides: Key_Equal with no modifier gives 81 with 0xffbd but -1 with
  // 0x3d. With a keysym of 0 or another platform's code, the key and modifier decide, as in the
  // table above.
  const SymCase cases[] = {
      {Qt::Key_Equal, Qt::NoModifier, 0xffbd, 81},  // keypad =, without the keypad modifier
      {Qt::Key_Equal, Qt::NoModifier, 0x3d, -1},    // the main keyboard's =
      {Qt::Key_Enter, Qt::KeypadModifier, 0xff8d, 76},
      {Qt::Key_Plus, Qt::KeypadModifier, 0xffab, 69},
      {Qt::Key_6, Qt::KeypadModifier, 0xffb6, 88},
      {Qt::Key_Right, Qt::KeypadModifier, 0xff98, 88},
      {Qt::Key_Period, Qt::KeypadModifier, 0xffae, 65},
      {Qt::Key_NumLock, Qt::NoModifier, 0xff7f, 71},
      {Qt::Key_Clear, Qt::NoModifier, 0xff0b, 71},
      {Qt::Key_Return, Qt::NoModifier, 0xff0d, -1},
      // No native key (a made-up event), or another platform's code: Qt's key and modifier.
      {Qt::Key_Equal, Qt::KeypadModifier, 0, 81},
      {Qt::Key_Equal, Qt::NoModifier, 0, -1},
      {Qt::Key_Plus, Qt::KeypadModifier, 0x6b, 69},
  };
  for (const SymCase& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(platform::keypadCode(c.key, c.modifiers, c.keysym), c.code);
    // The keysym goes in as the event's native virtual key, with 0 for scan code and native
    // modifiers, so the overload that takes an event must read it and agree with the
    // three-argument call.
    const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0);
    EXPECT_EQ(platform::keypadCode(press), c.code);
  }
}

// sendEvent delivers the event before returning, so the keypad state can be checked on the very
// next line; the event carries no text.
void send(QWidget* to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods,
          bool autoRepeat = false) {
  QKeyEvent event(type, key, mods, QString(), autoRepeat);
  QApplication::sendEvent(to, &event);
}

// keyDown is read between sends, so each check sees the state left by the events sent so far; the
// window is shown before the first one.
TEST(AppServices, KeypadStateFollowsPressesAndReleases) {
  QWidget window;
  window.show();
  const auto kp = Qt::KeypadModifier;

  EXPECT_FALSE(keyDown(facts::keypad::plus));
  send(&window, QEvent::KeyPress, Qt::Key_Plus, kp);
  EXPECT_TRUE(keyDown(facts::keypad::plus));
  EXPECT_FALSE(keyDown(facts::keypad::minus));

  // A second key held with the first: both down.
  send(&window, QEvent::KeyPress, Qt::Key_Minus, kp);
  EXPECT_TRUE(keyDown(facts::keypad::plus));
  EXPECT_TRUE(keyDown(facts::keypad::minus));

  // Auto-repeat sends releases while the key is still held.
  send(&window, QEvent::KeyRelease, Qt::Key_Plus, kp, true);
  send(&window, QEvent::KeyPress, Qt::Key_Plus, kp, true);
  EXPECT_TRUE(keyDown(facts::keypad::plus));

  // A release that is not a repeat clears only its own key; minus, still held, stays down.
  send(&window, QEvent::KeyRelease, Qt::Key_Plus, kp);
  EXPECT_FALSE(keyDown(facts::keypad::plus));
  EXPECT_TRUE(keyDown(facts::keypad::minus));
  send(&window, QEvent::KeyRelease, Qt::Key_Minus, kp);
  EXPECT_FALSE(keyDown(facts::keypad::minus));

  // The main keyboard's + is not the keypad's.
  send(&window, QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
  EXPECT_FALSE(keyDown(facts::keypad::plus));
  send(&window, QEvent::KeyRelease, Qt::Key_Plus, Qt::NoModifier);
}

TEST(AppServices, KeypadStateIsClearedWhenAWindowLosesTheActivation) {
  QWidget window;
  window.show();
  send(&window, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  send(&window, QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier);
  ASSERT_TRUE(keyDown(facts::keypad::enter));

  // Sent straight to the window rather than by activating another one, so the result does not
  // depend on the window manager; it clears both held keys without any release.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &deactivate);
  EXPECT_FALSE(keyDown(facts::keypad::enter));
  EXPECT_FALSE(keyDown(facts::keypad::multiply));
}

// Records at construction whether the variable was set and its value; the destructor puts that
// value back or unsets the variable, also when an ASSERT ends the test early. name_ keeps the
// pointer only, so the name must outlive the guard, as a string literal does.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
  ~EnvGuard() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(AppServices, ResourcesFolderIsTheVariablesOrTheOneBesideTheProgram) {
  EnvGuard guard("QUORVANE_RESOURCES");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  qputenv("QUORVANE_RESOURCES", dir.path().toLocal8Bit());
  EXPECT_EQ(platform::resourcesFolder(), dir.path());
  // A variable naming a path that does not exist gives an empty string.
  qputenv("QUORVANE_RESOURCES", dir.filePath("absent").toLocal8Bit());
  EXPECT_EQ(platform::resourcesFolder(), QString());

  qunsetenv("QUORVANE_RESOURCES");
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("resources");
  // With the variable unset, the folder named resources beside the executable counts only if it
  // exists; when it does not, the test creates it to see it picked up and then removes it.
  if (QFileInfo::exists(beside)) {
    EXPECT_EQ(platform::resourcesFolder(), beside);
  } else {
    EXPECT_EQ(platform::resourcesFolder(), QString());
    ASSERT_TRUE(QDir().mkdir(beside));
    EXPECT_EQ(platform::resourcesFolder(), beside);
    QDir().rmdir(beside);
  }
}

TEST(AppServices, PreferencesFolderIsTheUsersConfigFolder) {
  EnvGuard guard("XDG_CONFIG_HOME");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The config folder follows XDG_CONFIG_HOME, and with it unset falls back to home plus /.config.
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  EXPECT_EQ(platform::preferencesFolder(), dir.path());
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::preferencesFolder(), QDir::homePath() + "/.config");
}

TEST(AppServices, RecordersKeepEveryWayOutInsideTheTest) {
  // Cleared first so entries from earlier tests do not show up in the comparisons below.
  platform::recorder().clear();
  platform::messageBox("You must create some rows first");
  platform::openUrl(QUrl("mailto:support@quorvane.example"));
  platform::setClipboardText("2.57");
  std::optional<platform::HttpReply> reply;
  platform::httpGet({"http://127.0.0.1:1/download/qv1mac.text"}, nullptr,
                    [&reply](const platform::HttpReply& r) { reply = r; });

  const platform::Recorder& r = platform::recorder();
  EXPECT_EQ(r.messages, QStringList{"You must create some rows first"});
  EXPECT_EQ(r.urls, QStringList{"mailto:support@quorvane.example"});
  EXPECT_EQ(platform::clipboardText(), "2.57");
  EXPECT_EQ(r.requests, QStringList{"http://127.0.0.1:1/download/qv1mac.text"});
  // httpGet runs its callback before returning, with status 0 and an empty body, and the request
  // appears only as a recorded URL.
  ASSERT_TRUE(reply.has_value()) << "answered at once";
  EXPECT_TRUE(reply->body.isEmpty());
  EXPECT_EQ(reply->status, 0);
}

TEST(AppServices, SoundsOpenOnlyFromWavFilesAndPlayWithoutAnAudioDevice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return dir.filePath(name);
  };
  QByteArray wav("RIFF");
  // The four size bytes are given with an explicit length because they contain zero bytes, where
  // the constructor would otherwise stop reading; then come WAVE, fmt and 32 zero bytes.
  wav += QByteArray("\x24\x00\x00\x00", 4) + "WAVEfmt " + QByteArray(32, '\0');

  // A missing file, a text file and a header cut after RIFF all give nullptr.
  EXPECT_EQ(platform::Sound::open(dir.filePath("missing.wav")), nullptr);
  EXPECT_EQ(platform::Sound::open(write("text.wav", "just some text")), nullptr);
  EXPECT_EQ(platform::Sound::open(write("short.wav", "RIFF")), nullptr);
  auto sound = platform::Sound::open(write("click.wav", wav));
  ASSERT_NE(sound, nullptr);

  // The real player: no audio device here, and that is no error.
  QObject* player = sound->player();
  ASSERT_NE(player, nullptr) << "the sound module loads";
  // invokeMethod calls play by name through the meta-object and returns false if the player has no
  // such method; processEvents then lets the call take effect.
  EXPECT_TRUE(QMetaObject::invokeMethod(player, "play"));
  QCoreApplication::processEvents();
  EXPECT_EQ(player->property("source").toUrl(), QUrl::fromLocalFile(dir.filePath("click.wav")));
  EXPECT_EQ(sound->player(), player) << "one player per sound";
  // The sound system reads the file on a thread of its own; a player dropped while it reads
  // leaves that read's objects behind, which the leak check would count against the test.
  EXPECT_TRUE(QTest::qWaitFor([player] { return player->property("status").toInt() != 1; }, 5000))
      << "the player is still loading its sound";
}

// The sound and the HTTP client live in modules (platform/modules.h). Without them the program
// still runs: a GET fails later, as one without a server does, and a sound has no player.
TEST(AppServices, WithoutItsModulesAGetFailsLaterAndASoundStaysSilent) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EnvGuard guard("QUORVANE_MODULES");
  // Pointing the module folder at an empty directory means no module is found; the guard puts the
  // old value back.
  qputenv("QUORVANE_MODULES", empty.path().toLocal8Bit());

  std::optional<platform::HttpReply> reply;
  // Unlike httpGet, networkGet reports later: nothing arrives during the call, and qWaitFor runs
  // the event loop for up to 2000 ms until the callback does.
  platform::networkGet({"http://127.0.0.1:1/download/qv1mac.text"}, nullptr,
                       [&reply](const platform::HttpReply& r) { reply = r; });
  EXPECT_FALSE(reply.has_value()) << "never from inside the call";
  ASSERT_TRUE(QTest::qWaitFor([&reply] { return reply.has_value(); }, 2000));
  EXPECT_EQ(reply->status, 0);
  EXPECT_TRUE(reply->body.isEmpty());

  QFile wav(empty.filePath("click.wav"));
  ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
  // The same header as in the test above, written as one literal with its length of 16 given so
  // the zero bytes are kept.
  wav.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(32, '\0'));
  wav.close();
  auto sound = platform::Sound::open(wav.fileName());
  ASSERT_NE(sound, nullptr);
  // Without the module the file still opens as a sound, but it has no player.
  EXPECT_EQ(sound->player(), nullptr);
}

}  // namespace
