// The preferences file and the Preferences window: reading every kind of file (missing, empty,
// short, long, odd bytes, unusable), the two-byte write on close, a failed write keeping the old
// file, writes killed at any moment, the old leftovers of such writes removed (and no other run's
// write in progress), several runs writing at once, the sound switch reaching soundbox2 at once,
// and the menu command showing the window.
#include "app/application.h"
#include "app/preferences.h"
#include "mainwindow/mainwindow.h"
#include "platform/menubar.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "test_app_preferences_helpers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

using prefstest::ConfigFolder;

bool soundSwitch() { return preferenceswindow()->checkBox("soundbox").value(); }
bool updateSwitch() { return preferenceswindow()->checkBox("updatecheck").value(); }
platform::CheckBox& soundbox2() { return mainwindow()->checkBox("soundbox2"); }

// Switches that a failed write left to the run are forgotten after a write that succeeds: one
// into a fresh folder of its own.
void forgetKeptSwitches() {
  const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
  {
    ConfigFolder fresh;
    EXPECT_TRUE(shell::preferencesWrite());
    prefstest::dropPreferencesWindow();
  }
  qputenv("XDG_CONFIG_HOME", previous);
}

// Whether `folder` and every folder above it let every user through.
bool everyoneCanPass(const QString& folder) {
  for (QDir dir(folder);; dir.cdUp()) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir.path()).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
      return false;
    if (dir.isRoot()) return true;
  }
}

// The superuser may read and write every file, so cases about permissions run as the user
// nobody: as root, this process runs the current case again in a child of the same program
// under setpriv, and checks only that it passed there. Returns true in the process that did so.
// The `helpers` the case starts go beside the copy of the program.
bool ranAsNobody(const QStringList& helpers = {}) {
  if (geteuid() != 0) return false;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
  // The checkout may sit in a folder nobody cannot enter (root's home): run a copy of this
  // program from a folder of its own that everyone may read. It lies in the temporary folder
  // (TMPDIR) where every user may pass through the folders above it, and in /tmp where not (a
  // private TMPDIR made by mktemp is open to its owner alone).
  const QString shared =
      everyoneCanPass(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
  QTemporaryDir home(shared + QStringLiteral("/quorvane-nobody-XXXXXX"));
  EXPECT_TRUE(home.isValid());
  if (!everyoneCanPass(shared)) {
    ADD_FAILURE() << "nobody cannot reach " << home.path().toStdString()
                  << ": neither the temporary folder (TMPDIR) nor /tmp lies in folders that "
                     "every user may pass through";
    return true;
  }
  // The child's temporary files go in a folder that nobody owns, whoever may write to TMPDIR.
  const QString tmp = home.filePath(QStringLiteral("tmp"));
  EXPECT_TRUE(QDir().mkdir(tmp));
  const passwd* nobody = ::getpwnam("nobody");
  const group* nogroup = ::getgrnam("nogroup");
  EXPECT_TRUE(nobody && nogroup);
  if (nobody && nogroup) {
    EXPECT_EQ(::chown(QFile::encodeName(tmp).constData(), nobody->pw_uid, nogroup->gr_gid), 0);
  }
  const QString copy = home.filePath(QStringLiteral("prefs_test"));
  EXPECT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
  const auto readAndRun = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
  EXPECT_TRUE(QFile::setPermissions(home.path(), readAndRun));
  EXPECT_TRUE(QFile::setPermissions(copy, readAndRun));
  for (const QString& helper : helpers) {
    SCOPED_TRACE(helper.toStdString());
    const QString beside = home.filePath(QFileInfo(helper).fileName());
    EXPECT_TRUE(QFile::copy(helper, beside));
    EXPECT_TRUE(QFile::setPermissions(beside, readAndRun));
  }
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.setWorkingDirectory(home.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TMPDIR"), tmp);
  child.setProcessEnvironment(environment);
  child.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
               QStringLiteral("--clear-groups"), QStringLiteral("--"), copy,
               QStringLiteral("--gtest_filter=") + name});
  EXPECT_TRUE(child.waitForFinished(120000));
  const std::string out = child.readAll().toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out;
  EXPECT_EQ(child.exitCode(), 0) << out;
  EXPECT_NE(out.find("[       OK ] " + name.toStdString()), std::string::npos) << out;
  return true;
}

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installRecorders();
    folder = std::make_unique<ConfigFolder>();
    mainwindow();
    prefstest::dropPreferencesWindow();
    platform::recorder().clear();
  }
  void TearDown() override {
    prefstest::dropPreferencesWindow();
    forgetKeptSwitches();
  }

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
       [notAFolder] {
         return QFileInfo(notAFolder).isFile() && QFileInfo(notAFolder).size() == 4;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    forms::preferenceswindow* w = preferenceswindow();
    EXPECT_TRUE(soundSwitch());
    EXPECT_TRUE(updateSwitch());
    EXPECT_TRUE(soundbox2().value());
    QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
    QTest::mouseClick(&w->checkBox("updatecheck"), Qt::LeftButton);
    EXPECT_FALSE(shell::preferencesWrite());
    prefstest::closeWithBox(w);  // writes, fails, says nothing
    EXPECT_TRUE(c.unchanged());
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    // The switches the user set hold for the rest of the run, and the tab click with them.
    preferenceswindow();
    EXPECT_FALSE(soundSwitch());
    EXPECT_FALSE(updateSwitch());
    EXPECT_FALSE(soundbox2().value());
    shell::preferencesRead();
    EXPECT_FALSE(soundbox2().value()) << "the launch's read too";
    EXPECT_TRUE(c.unchanged());
    prefstest::dropPreferencesWindow();
    qputenv("XDG_CONFIG_HOME", folder->path().toUtf8());
    QDir(file).removeRecursively();
    forgetKeptSwitches();
  }
}

TEST_F(Preferences, AnUnreadableFileIsLeftAloneAndReadsAsMissing) {
  if (ranAsNobody()) return;
  ASSERT_NE(geteuid(), 0u);
  folder->write(QByteArray("\0\0", 2));
  QFile::setPermissions(folder->file(), QFileDevice::WriteOwner);
  preferenceswindow();
  EXPECT_TRUE(soundSwitch());
  EXPECT_TRUE(updateSwitch());
  EXPECT_EQ(QFileInfo(folder->file()).size(), 2) << "not replaced by an empty file";
  QFile::setPermissions(folder->file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(folder->read(), QByteArray("\0\0", 2));
}

// A folder the user may read but not write to.
struct ReadOnlyFolder {
  explicit ReadOnlyFolder(const QString& p) : path(p) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ~ReadOnlyFolder() {
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString path;
};

TEST_F(Preferences, InAReadOnlyFolderTheFileIsRewrittenInPlace) {
  if (ranAsNobody()) return;
  ASSERT_NE(geteuid(), 0u);
  folder->write(QByteArray("\0\1", 2));
  ReadOnlyFolder readOnly(folder->path());
  forms::preferenceswindow* w = preferenceswindow();
  EXPECT_FALSE(soundSwitch());
  EXPECT_TRUE(updateSwitch());
  QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
  QTest::mouseClick(&w->checkBox("updatecheck"), Qt::LeftButton);
  EXPECT_TRUE(shell::preferencesWrite());
  prefstest::closeWithBox(w);
  EXPECT_EQ(folder->read(), QByteArray("\1\0", 2));
  EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"QuorvanePrefs"});
  preferenceswindow();
  EXPECT_TRUE(soundSwitch());
  EXPECT_FALSE(updateSwitch());
}

// Sets the time `path` (not a link's target) was last written to `age` seconds ago.
void lastWritten(const QString& path, int age) {
  timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = std::time(nullptr) - age;
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0)
      << path.toStdString();
}

// The writer program: beside this program when ranAsNobody put it there, else in the build.
QString preferencesWriter() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("prefs_writer");
  return QFileInfo::exists(beside) ? beside : QStringLiteral(QUORVANE_PREFS_WRITER);
}

TEST_F(Preferences, AWriteKilledAtAnyMomentLeavesTheOldSwitchesOrTheNew) {
  if (ranAsNobody({QStringLiteral(QUORVANE_PREFS_WRITER)})) return;
  ASSERT_NE(geteuid(), 0u);
  struct Case {
    const char* what;
    bool readOnlyFolder;
  };
  const std::vector<Case> cases = {
      {"in a folder that refuses new files: the file rewritten in place", true},
      {"a new file renamed over the old one", false},
  };
  const QByteArray oneWay("\1\0", 2), otherWay("\0\1", 2);
  std::mt19937 random(23);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder->write(oneWay);
    std::optional<ReadOnlyFolder> readOnly;
    if (c.readOnlyFolder) readOnly.emplace(folder->path());
    int killedWriting = 0;
    for (int kill = 0; kill < 100; ++kill) {
      QProcess writer;
      writer.start(preferencesWriter(), {});
      ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
      // A moment into its writes, which alternate between the two ways.
      QThread::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
      ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
      ASSERT_TRUE(writer.waitForFinished(10000));
      killedWriting += writer.exitStatus() == QProcess::CrashExit;
      const std::optional<QByteArray> bytes = folder->read();
      ASSERT_TRUE(bytes == oneWay || bytes == otherWay)
          << "kill " << kill << ": " << bytes.value_or("(none)").toHex().toStdString();
    }
    EXPECT_EQ(killedWriting, 100) << "every writer was still writing when killed";
    // Whatever the kills left beside the file goes at a write once it is old.
    readOnly.reset();
    for (const QString& name : QDir(folder->path()).entryList(QDir::Files | QDir::Hidden))
      lastWritten(QDir(folder->path()).filePath(name), 120);
    EXPECT_TRUE(shell::preferencesWrite());
    EXPECT_EQ(
        QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"QuorvanePrefs"});
  }
}

TEST_F(Preferences, TheNextWriteRemovesTheOldLeftoversOfAnInterruptedOne) {
  // A write ended half-way leaves its temporary file, "QuorvanePrefs." and six letters, beside
  // the file. A young one may be another run's write in progress; anything else is the user's.
  struct Item {
    const char* name;
    QByteArray bytes;
    int age;  // seconds since it was last written
    bool goes;
  };
  const QByteArray save("\1\1", 2);
  const std::vector<Item> items = {
      {"QuorvanePrefs.aBcDeF", save, 120, true},
      {"QuorvanePrefs.ZqKmXy", QByteArray("\1", 1), 86400, true},
      {"QuorvanePrefs.qWeRty", QByteArray(), 61, true},
      {"QuorvanePrefs.NowOne", save, 0, false},
      {"QuorvanePrefs.AlmOst", save, 50, false},
      {"QuorvanePrefs.abcde", save, 120, false},
      {"QuorvanePrefs.abcdefg", save, 120, false},
      {"QuorvanePrefs.ab-def", save, 120, false},
      {"QuorvanePrefs.ab1def", save, 120, false},
      {"QuorvanePrefsXabcdef", save, 120, false},
      {"Other.abcdef", save, 120, false},
      {"quorvaneprefs.abcdef", save, 120, false},
      {"QuorvanePrefs.myNote", "a note of the user's, longer than a save writes", 120, false},
  };
  const QDir dir(folder->path());
  QStringList expected = {"QuorvanePrefs", "QuorvanePrefs.folder", "QuorvanePrefs.linked"};
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    QFile f(dir.filePath(item.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(item.bytes);
    f.close();
    lastWritten(f.fileName(), item.age);
    if (!item.goes) expected << item.name;
  }
  ASSERT_TRUE(dir.mkdir("QuorvanePrefs.folder"));
  ASSERT_TRUE(QFile::link(dir.filePath("Other.abcdef"), dir.filePath("QuorvanePrefs.linked")));
  lastWritten(dir.filePath("QuorvanePrefs.folder"), 120);
  lastWritten(dir.filePath("QuorvanePrefs.linked"), 120);
  folder->write(QByteArray("\0\0", 2));

  EXPECT_TRUE(shell::preferencesWrite());
  expected.sort();
  EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name)
                .join(' ')
                .toStdString(),
            expected.join(' ').toStdString());
  EXPECT_EQ(folder->read(), QByteArray("\0\0", 2)) << "and the switches are written";
}

TEST_F(Preferences, WritesOfSeveralRunsAtOnceAllSucceed) {
  // Each run's write puts a temporary file beside the file and renames it over the file; no run
  // takes another's away half-way as a leftover.
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int i = 0; i < 3; ++i) {
    writers.push_back(std::make_unique<QProcess>());
    writers.back()->start(preferencesWriter(), {});
  }
  for (const auto& writer : writers)
    ASSERT_TRUE(writer->waitForReadyRead(30000)) << writer->readAllStandardError().toStdString();
  // All three writing over and over, side by side.
  QThread::msleep(2000);
  for (size_t i = 0; i < writers.size(); ++i) {
    QProcess& writer = *writers[i];
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(10000));
    // A writer that ended by itself had a write fail.
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit)
        << "writer " << i << " ended with code " << writer.exitCode();
  }
  const std::optional<QByteArray> bytes = folder->read();
  EXPECT_TRUE(bytes == QByteArray("\1\0", 2) || bytes == QByteArray("\0\1", 2))
      << bytes.value_or("(none)").toHex().toStdString();
}

TEST_F(Preferences, SwitchesTheFileCannotTakeHoldForTheRun) {
  if (ranAsNobody()) return;
  ASSERT_NE(geteuid(), 0u);
  struct Case {
    const char* what;
    std::function<void()> spoil;  // the file or folder as the case has it
    std::function<void()> mend;
  };
  const QString file = folder->file();
  const QString path = folder->path();
  const std::vector<Case> cases = {
      {"a read-only folder without the file",
       [path] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
       [path] {
         QFile::setPermissions(
             path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
       }},
      {"a file without any permission",
       [this, file] {
         folder->write(QByteArray("\1\1", 2));
         QFile::setPermissions(file, {});
       },
       [file] {
         EXPECT_EQ(QFileInfo(file).size(), 2) << "left as it was";
         QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         QFile::remove(file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    forms::preferenceswindow* w = preferenceswindow();
    EXPECT_TRUE(soundSwitch());
    EXPECT_TRUE(updateSwitch());
    QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
    QTest::mouseClick(&w->checkBox("updatecheck"), Qt::LeftButton);
    prefstest::closeWithBox(w);  // the write fails; the user is not told
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
    for (int reopen = 0; reopen < 2; ++reopen) {
      w = preferenceswindow();
      EXPECT_FALSE(soundSwitch()) << "reopened " << reopen + 1;
      EXPECT_FALSE(updateSwitch());
      EXPECT_FALSE(soundbox2().value());
      // A click back on is kept too.
      if (reopen == 0) {
        QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
        EXPECT_TRUE(soundbox2().value());
        QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
      }
      prefstest::closeWithBox(w);
    }
    c.mend();
    forgetKeptSwitches();
  }
}

TEST_F(Preferences, OnlyARegularFileIsEverReadOrWritten) {
  struct Case {
    const char* what;
    std::function<void(const QString& file, const QString& elsewhere)> make;
  };
  const std::vector<Case> cases = {
      {"a pipe",
       [](const QString& file, const QString&) {
         ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
       }},
      {"a link to a pipe",
       [](const QString& file, const QString& elsewhere) {
         const QString pipe = QDir(elsewhere).filePath("pipe");
         ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
         ASSERT_TRUE(QFile::link(pipe, file));
       }},
      {"a link to a folder",
       [](const QString& file, const QString& elsewhere) {
         ASSERT_TRUE(QDir(elsewhere).mkdir("sub"));
         ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath("sub"), file));
       }},
      {"a link to nothing",
       [](const QString& file, const QString& elsewhere) {
         ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath("none"), file));
       }},
  };
  // What is at a path, without following a link: its type, its link's target, what is there.
  const auto describe = [](const QString& p) {
    struct stat st {};
    if (lstat(QFile::encodeName(p).constData(), &st) != 0) return QStringLiteral("missing");
    const QFileInfo info(p);
    return QStringLiteral("%1 %2 %3")
        .arg(st.st_mode & S_IFMT)
        .arg(info.symLinkTarget())
        .arg(info.exists() ? info.isFile() ? "file" : "other" : "nothing");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir elsewhere;
    QFile::remove(folder->file());
    c.make(folder->file(), elsewhere.path());
    const QString before = describe(folder->file());
    const QStringList around = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::System);

    forms::preferenceswindow* w = preferenceswindow();  // must not block on the pipe
    EXPECT_TRUE(soundSwitch());
    EXPECT_TRUE(updateSwitch());
    QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
    EXPECT_FALSE(shell::preferencesWrite());
    prefstest::closeWithBox(w);
    EXPECT_EQ(describe(folder->file()), before) << "left exactly as it was";
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::System), around);
    EXPECT_EQ(QDir(folder->path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"QuorvanePrefs"})
        << "no file written beside it";
    preferenceswindow();
    EXPECT_FALSE(soundSwitch()) << "kept for the run";
    prefstest::dropPreferencesWindow();
    QFile::remove(folder->file());
    forgetKeptSwitches();
  }
}

TEST_F(Preferences, ALinkToARegularFileIsReadAndWrittenThroughAndStaysALink) {
  QTemporaryDir dotfiles;
  const QString target = QDir(dotfiles.path()).filePath("QuorvanePrefs");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\0\1", 2);
  }
  QFile::remove(folder->file());
  ASSERT_TRUE(QFile::link(target, folder->file()));
  forms::preferenceswindow* w = preferenceswindow();
  EXPECT_FALSE(soundSwitch());
  EXPECT_TRUE(updateSwitch());
  QTest::mouseClick(&w->checkBox("soundbox"), Qt::LeftButton);
  QTest::mouseClick(&w->checkBox("updatecheck"), Qt::LeftButton);
  prefstest::closeWithBox(w);
  EXPECT_TRUE(QFileInfo(folder->file()).isSymLink());
  EXPECT_EQ(QFileInfo(folder->file()).symLinkTarget(), target);
  EXPECT_EQ(folder->read(), QByteArray("\1\0", 2));
  EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"QuorvanePrefs"});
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
  EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"QuorvanePrefs"})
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
  const std::vector<Step> steps = {
      {false, 2, true}, {true, 3, false}, {false, 4, false}, {true, 5, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tab);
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

  shell::app()->FilePreferences_Action();
  EXPECT_EQ(preferenceswindow(), w) << "the same window, not a fresh one";
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(soundSwitch()) << "not read again";
  EXPECT_FALSE(updateSwitch());

  // No "Close Window" of its own: Ctrl+W leaves it open.
  QApplication::setActiveWindow(w);
  EXPECT_FALSE(platform::hasMenuHandler(QStringLiteral("FileCloseWindow"), w));
  platform::chooseMenuItem(QStringLiteral("FileCloseWindow"));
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
  // Its two switches' captions; that each control is its design row is checked for every
  // window in test_app_windows.cpp.
  EXPECT_EQ(w->checkBox("soundbox").caption(), "Sounds for changing tabs");
  EXPECT_EQ(w->checkBox("updatecheck").caption(), "Check for program updates on launch");
}

}  // namespace
