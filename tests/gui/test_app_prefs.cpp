// The preferences file and the Preferences window: reading every kind of file (missing, empty,
// short, long, odd bytes, unusable), the two-byte write on close, a failed write keeping the old
// file, the sound switch reaching soundbox2 at once, and the menu command showing the window.
#include "app/application.h"
#include "app/menubar.h"
#include "app/preferences.h"
#include "mainwindow/mainwindow.h"
#include "platform/services.h"
#include "test_app_preferences_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using prefstest::ConfigFolder;

bool soundSwitch() { return preferenceswindow()->checkBox("soundbox").value(); }
bool updateSwitch() { return preferenceswindow()->checkBox("updatecheck").value(); }
platform::CheckBox& soundbox2() { return mainwindow()->checkBox("soundbox2"); }

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installRecorders();
    folder = std::make_unique<ConfigFolder>();
    mainwindow();
    prefstest::dropPreferencesWindow();
    platform::recorder().clear();
  }
  void TearDown() override { prefstest::dropPreferencesWindow(); }

  std::unique_ptr<ConfigFolder> folder;
};

TEST_F(Preferences, TheWindowReadsBothSwitchesFromTheFile) {
  struct Case {
    const char* what;
    std::optional<QByteArray> file;  // none: no file
    bool sound;
    bool update;
  };
  const std::vector<Case> cases = {
      {"missing: created empty, design values", std::nullopt, true, true},
      {"empty: design values", QByteArray(), true, true},
      {"one byte: the update switch keeps its design value", QByteArray("\0", 1), false, true},
      {"both off", QByteArray("\0\0", 2), false, false},
      {"sound on, update off", QByteArray("\1\0", 2), true, false},
      {"any non-zero byte is on", QByteArray("\7\xff", 2), true, true},
      {"bytes past the second are not read", QByteArray("\0\1\0\0\0", 5), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefstest::dropPreferencesWindow();
    QFile::remove(folder->file());
    if (c.file) folder->write(*c.file);
    // The opposite first: the window must carry its switch over whether it changes or not.
    soundbox2().setValue(!c.sound);

    forms::preferenceswindow* w = preferenceswindow();
    EXPECT_TRUE(w->isVisible()) << "creating the window shows it";
    EXPECT_EQ(soundSwitch(), c.sound);
    EXPECT_EQ(updateSwitch(), c.update);
    EXPECT_EQ(soundbox2().value(), c.sound);
    EXPECT_EQ(folder->read(), c.file.value_or(QByteArray())) << "reading changes no file";
  }
}

TEST_F(Preferences, ASwitchReadPastTheEndOfAShortFileIsOnEvenInAWindowThatHasItOff) {
  struct Case {
    const char* what;
    QByteArray file;
    bool sound;
    bool update;
  };
  const std::vector<Case> cases = {
      {"empty file", QByteArray(), true, true},
      {"one byte, off", QByteArray("\0", 1), false, true},
      {"one byte, on", QByteArray("\1", 1), true, true},
  };
  forms::preferenceswindow* w = preferenceswindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w->checkBox("soundbox").setValue(false);
    w->checkBox("updatecheck").setValue(false);
    soundbox2().setValue(false);
    folder->write(c.file);
    shell::preferencesRead();
    EXPECT_EQ(preferenceswindow(), w);
    EXPECT_EQ(soundSwitch(), c.sound);
    EXPECT_EQ(updateSwitch(), c.update);
    EXPECT_EQ(soundbox2().value(), c.sound);
  }
}

TEST_F(Preferences, AFileOrFolderThatCannotBeUsedCountsAsMissing) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::function<bool()> unchanged;
  };
  const QString file = folder->file();
  const QString notAFolder = QDir(folder->path()).filePath("plain-file");
  const std::vector<Case> cases = {
      {"a folder where the file should be",
       [file] {
         QFile::remove(file);
         QDir().mkpath(file);
       },
       [file] { return QFileInfo(file).isDir(); }},
      {"the preferences folder is a file",
       [notAFolder] {
         QFile f(notAFolder);
         f.open(QIODevice::WriteOnly);
         f.write("text");
         f.close();
         qputenv("XDG_CONFIG_HOME", notAFolder.toUtf8());
       },
       [notAFolder] { return QFileInfo(notAFolder).isFile() && QFileInfo(notAFolder).size() == 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    forms::preferenceswindow* w = preferenceswindow();
    EXPECT_TRUE(soundSwitch());
    EXPECT_TRUE(updateSwitch());
    EXPECT_TRUE(soundbox2().value());
    w->checkBox("soundbox").setValue(false);
    EXPECT_FALSE(shell::preferencesWrite());
    prefstest::closeWithBox(w);  // writes, fails, says nothing
    EXPECT_TRUE(c.unchanged());
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    qputenv("XDG_CONFIG_HOME", folder->path().toUtf8());
    QDir(file).removeRecursively();
  }
}

TEST_F(Preferences, AnUnreadableFileIsLeftAloneAndReadsAsMissing) {
  if (geteuid() == 0) GTEST_SKIP() << "every file is readable for the superuser";
  folder->write(QByteArray("\0\0", 2));
  QFile::setPermissions(folder->file(), QFileDevice::WriteOwner);
  preferenceswindow();
  EXPECT_TRUE(soundSwitch());
  EXPECT_TRUE(updateSwitch());
  EXPECT_EQ(QFileInfo(folder->file()).size(), 2) << "not replaced by an empty file";
  QFile::setPermissions(folder->file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Preferences, ClosingTheWindowWritesExactlyTwoBytes) {
  struct Case {
    const char* what;
    QByteArray before;
    bool clickSound;
    bool clickUpdate;
    QByteArray after;
  };
  const std::vector<Case> cases = {
      {"nothing changed still writes", QByteArray(), false, false, QByteArray("\1\1", 2)},
      {"both switches clicked off", QByteArray("\1\1", 2), true, true, QByteArray("\0\0", 2)},
      {"update off only", QByteArray("\1\1", 2), false, true, QByteArray("\1\0", 2)},
      {"sound back on", QByteArray("\0\0", 2), true, false, QByteArray("\1\0", 2)},
      {"a long file shrinks to two bytes", QByteArray("\0\1\1\1\1", 5), false, false,
       QByteArray("\0\1", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefstest::dropPreferencesWindow();
    folder->write(c.before);
    forms::preferenceswindow* w = preferenceswindow();
    if (c.clickSound) QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
    if (c.clickUpdate) QTest::mouseClick(&w->checkBox("updatecheck"), Qt::LeftButton);
    EXPECT_EQ(folder->read(), c.before) << "a click writes nothing";

    QPointer<forms::preferenceswindow> watch(w);
    prefstest::closeWithBox(w);
    EXPECT_TRUE(watch.isNull()) << "the close box ends the window";
    EXPECT_EQ(folder->read(), c.after);

    // The next window reads what was written.
    preferenceswindow();
    EXPECT_EQ(soundSwitch(), c.after[0] != 0);
    EXPECT_EQ(updateSwitch(), c.after[1] != 0);
  }
}

TEST_F(Preferences, AFailedWriteKeepsTheOldFile) {
  folder->write(QByteArray("\0\1", 2));
  forms::preferenceswindow* w = preferenceswindow();
  w->checkBox("soundbox").setValue(true);
  w->checkBox("updatecheck").setValue(false);

  // No file of this process may grow beyond one byte: the two-byte write fails half-way.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  tiny.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool written = shell::preferencesWrite();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_EQ(folder->read(), QByteArray("\0\1", 2));
  EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QuorvanePrefs"})
      << "no half-written file is left behind";

  EXPECT_TRUE(shell::preferencesWrite());
  EXPECT_EQ(folder->read(), QByteArray("\1\0", 2));
}

TEST_F(Preferences, TheSoundSwitchReachesTheTabClickAtOnce) {
  forms::preferenceswindow* w = preferenceswindow();
  ASSERT_TRUE(soundSwitch());
  platform::TabPanel& tabs = mainwindow()->tabPanel("TabPanel1");
  QTabBar* bar = tabs.tabBar();
  struct Step {
    bool clickSwitch;
    int tab;
    bool heard;
  };
  const std::vector<Step> steps = {{false, 2, true}, {true, 3, false}, {false, 4, false},
                                   {true, 5, true}};
  for (const Step& s : steps) {
    if (s.clickSwitch) QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
    EXPECT_EQ(soundbox2().value(), soundSwitch());
    platform::recorder().clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(s.tab).center());
    EXPECT_EQ(tabs.value(), s.tab);
    EXPECT_EQ(platform::recorder().sounds.size(), s.heard ? 1 : 0) << "tab " << s.tab;
  }
  tabs.setValue(0);
  EXPECT_EQ(folder->read(), QByteArray()) << "the file made empty at the start; clicks write none";
}

TEST_F(Preferences, TheMenuCommandShowsTheWindowAsItWasLeft) {
  folder->write(QByteArray("\1\1", 2));
  forms::preferenceswindow* w = preferenceswindow();
  w->checkBox("updatecheck").setValue(false);
  w->hide();
  folder->write(QByteArray("\0\0", 2));

  ::App()->_FilePreferences_Action();
  EXPECT_EQ(preferenceswindow(), w) << "the same window, not a fresh one";
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(soundSwitch()) << "not read again";
  EXPECT_FALSE(updateSwitch());

  // No "Close Window" of its own: Cmd+W leaves it open.
  QApplication::setActiveWindow(w);
  EXPECT_FALSE(shell::hasMenuHandler(QStringLiteral("FileCloseWindow"), w));
  shell::chooseMenuItem(QStringLiteral("FileCloseWindow"));
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Preferences, TheWindowsDesign) {
  forms::preferenceswindow* w = preferenceswindow();
  EXPECT_EQ(w->objectName(), "preferenceswindow");
  EXPECT_EQ(w->windowTitle(), "Preferences");
  EXPECT_EQ(w->content()->size(), QSize(304, 89));
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  ASSERT_EQ(w->controls().size(), 2u);
  EXPECT_EQ(w->controls()[0]->name(), "soundbox");
  EXPECT_EQ(w->checkBox("soundbox").caption(), "Sounds for changing tabs");
  EXPECT_EQ(w->checkBox("soundbox").geometry(), QRect(20, 14, 264, 20));
  EXPECT_EQ(w->checkBox("updatecheck").caption(), "Check for program updates on launch");
  EXPECT_EQ(w->checkBox("updatecheck").geometry(), QRect(21, 49, 263, 20));
}

}  // namespace
