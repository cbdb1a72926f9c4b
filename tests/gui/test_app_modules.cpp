// Damaged module files: the real modules cut short, a pipe, random bytes, a folder or a device
// in their place. Each is refused as a missing module is: the update check fails as without a
// server, the click has no player, a line goes to the log, and nothing crashes or hangs. Each
// case runs in a child process, so that a crash or a hang fails the case and not the program.
#include "app/application.h"
#include "app/updatecheck.h"
#include "child_process.h"
#include "platform/http.h"
#include "platform/pictures.h"
#include "platform/services.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kModules[] = {"libquorvane_network.so", "libquorvane_sound.so"};

// The build's own modules, as the test programs are given them.
QString builtModules() { return qEnvironmentVariable("QUORVANE_MODULES"); }

using childtest::finish;
using childtest::logged;
using pictures::click;

// In the child: the modules of `folder` for the menu's update check against a server that has an
// update, and for the click. `intact` says what the modules are; the child ends with code 0 when
// the program behaved as it should with them.
void childRun(const QString& folder, bool intact) {
  // A hang in the loader (a pipe) never returns to the event loop: the alarm ends the child.
  ::alarm(20);
  qputenv("QUORVANE_MODULES", folder.toLocal8Bit());
  childtest::recordTheLog();
  testserver::Server server;
  server.version("2.0");
  server.description("Faster tables");
  qputenv("QUORVANE_UPDATE_HOST", server.host().toUtf8());
  platform::installRecorders();
  platform::services().httpGet = platform::networkGet;
  platform::recorder().clear();

  const auto start = std::chrono::steady_clock::now();
  shell::app()->InternetCheckforUpdates_Action();
  if (!testserver::waitForChecks(10000)) finish(false, "the check never ended");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  platform::Sound* sound = click();
  if (!sound) finish(false, "the click sound is missing");
  const bool heard = sound->player() != nullptr;
  const QStringList messages = platform::recorder().messages;
  const QString log = logged().join(QLatin1String(" | "));

  if (intact) {
    finish(messages.isEmpty() && !server.paths().isEmpty() && heard &&
               updatewindow()->description().toPlainText() == QLatin1String("Faster tables") &&
               log.isEmpty(),
           "intact modules: " + messages.join(',').toStdString() + " log: " + log.toStdString());
  }
  finish(took < 2.0 && messages == QStringList{"Could not check for updates."} &&
             server.paths().isEmpty() && !heard && log.contains(QLatin1String("network")) &&
             log.contains(QLatin1String("sound")),
         "took " + std::to_string(took) + " s, messages: " + messages.join(',').toStdString() +
             ", heard: " + std::to_string(heard) + ", log: " + log.toStdString());
}

class DamagedModules : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  QString pathOf(const char* module) const { return QDir(folder.path()).filePath(module); }

  // Both modules, spoilt the same way.
  void spoil(const std::function<void(const QString& built, const QString& path)>& how) {
    for (const char* module : kModules) {
      const QString path = pathOf(module);
      QFile::remove(path);
      QDir(path).removeRecursively();
      how(QDir(builtModules()).filePath(module), path);
    }
  }

  QTemporaryDir folder;
};

void copyCut(const QString& from, const QString& to, qint64 size) {
  QFile in(from);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  ASSERT_LT(size, bytes.size()) << "the module is shorter than the cut";
  QFile out(to);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_EQ(out.write(bytes.left(size)), size);
}

TEST_F(DamagedModules, IntactCopiesLoadAndAnswer) {
  spoil([](const QString& built, const QString& path) { ASSERT_TRUE(QFile::copy(built, path)); });
  EXPECT_EXIT(childRun(folder.path(), true), ::testing::ExitedWithCode(0), "");
}

TEST_F(DamagedModules, AModuleCutShortIsRefused) {
  // Within the ELF header and program headers, within the first segment, later ones, half,
  // and the last byte missing (the section headers at the end of the file).
  const std::vector<std::function<qint64(qint64)>> cuts = {
      [](qint64) { return 100; },           [](qint64) { return 4 * 1024; },
      [](qint64) { return 16 * 1024; },     [](qint64) { return 30 * 1024; },
      [](qint64 size) { return size / 2; }, [](qint64 size) { return size - 1; },
  };
  for (size_t i = 0; i < cuts.size(); ++i) {
    qint64 shown = 0;
    spoil([&](const QString& built, const QString& path) {
      shown = cuts[i](QFileInfo(built).size());
      copyCut(built, path, shown);
    });
    SCOPED_TRACE(shown);
    EXPECT_EXIT(childRun(folder.path(), false), ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(DamagedModules, APipeRandomBytesAFolderOrADeviceIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const QString& built, const QString& path)> make;
  };
  const std::vector<Case> cases = {
      {"a pipe",
       [](const QString&, const QString& path) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
       }},
      {"random bytes",
       [](const QString&, const QString& path) {
         std::mt19937 random(7);
         QByteArray bytes(64 * 1024, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         QFile out(path);
         ASSERT_TRUE(out.open(QIODevice::WriteOnly));
         out.write(bytes);
       }},
      {"an ELF header and nothing else",
       [](const QString& built, const QString& path) { copyCut(built, path, 64); }},
      {"a folder", [](const QString&, const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"a link to a device",
       [](const QString&, const QString& path) {
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
       }},
      {"an empty file",
       [](const QString&, const QString& path) {
         QFile out(path);
         ASSERT_TRUE(out.open(QIODevice::WriteOnly));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spoil(c.make);
    EXPECT_EXIT(childRun(folder.path(), false), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
