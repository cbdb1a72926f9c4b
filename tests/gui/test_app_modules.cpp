// Damaged module files: the real modules cut short, a pipe, random bytes, a folder, a device or
// a huge file in their place. Each is refused as a missing module is: the update check fails as
// without a server, the click has no player, a line goes to the log, and nothing crashes or
// hangs. A module rewritten on disk once loaded runs on as loaded. Each case runs in a child
// process, so that a crash or a hang fails the case and not the program.
#include "app/application.h"
#include "app/updatecheck.h"
#include "child_process.h"
#include "platform/http.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "update_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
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
using platform::clickSound;

// What the menu's update check (against a server that has an update) and the click came to.
struct Outcome {
  double took = 0;
  QStringList messages;
  QStringList asked;  // the paths the server was asked for
  bool heard = false;
  QString log;
};

Outcome checkAndClick(testserver::Server& server) {
  platform::recorder().clear();
  server.forget();
  logged().clear();
  Outcome o;
  const auto start = std::chrono::steady_clock::now();
  shell::app()->InternetCheckforUpdates_Action();
  if (!testserver::waitForChecks(10000)) finish(false, "the check never ended");
  o.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  platform::Sound* sound = clickSound();
  if (!sound) finish(false, "the click sound is missing");
  o.heard = sound->player() != nullptr;
  o.messages = platform::recorder().messages;
  o.asked = server.paths();
  o.log = logged().join(QLatin1String(" | "));
  return o;
}

// Ends the child with code 1 and what was wrong unless the outcome is that of intact modules
// (the update shown, the click playable, nothing logged) or, when not `intact`, that of missing
// ones (a failure that waits for no request: under 5 s, half the 10 s to connect, the shortest of
// a request's time limits; the server never asked, no player, both modules named in the log).
void judge(const Outcome& o, bool intact, const char* when) {
  const std::string seen = std::string(when) + ": took " + std::to_string(o.took) +
                           " s, messages: " + o.messages.join(',').toStdString() +
                           ", asked: " + o.asked.join(',').toStdString() +
                           ", heard: " + std::to_string(o.heard) + ", log: " + o.log.toStdString();
  if (intact) {
    if (!(o.messages.isEmpty() && !o.asked.isEmpty() && o.heard &&
          updatewindow()->description().toPlainText() == QLatin1String("Faster tables") &&
          o.log.isEmpty()))
      finish(false, "intact modules, " + seen);
    return;
  }
  if (!(o.took < 5.0 && o.messages == QStringList{"Could not check for updates."} &&
        o.asked.isEmpty() && !o.heard && o.log.contains(QLatin1String("network")) &&
        o.log.contains(QLatin1String("sound"))))
    finish(false, "damaged modules, " + seen);
}

// In the child: the modules of `folder` for the menu's update check and the click. `intact`
// says what the modules are; with `afterLoading`, the check runs once, then `afterLoading`, then
// again. The child ends with code 0 when the program behaved as it should every time.
void childRun(const QString& folder, bool intact, const std::function<void()>& afterLoading = {}) {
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
  if (afterLoading) {
    judge(checkAndClick(server), intact, "first check");
    afterLoading();
  }
  judge(checkAndClick(server), intact, afterLoading ? "after the change" : "check");
  finish(true, "");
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

// The middle of a loadable segment of a module's bytes: the first one, or the first whose flags
// include `flags`, or the last one.
qint64 inSegment(const QByteArray& bytes, Elf64_Word flags, bool last) {
  Elf64_Ehdr header{};
  std::memcpy(&header, bytes.constData(), sizeof header);
  qint64 found = -1;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    std::memcpy(&segment, bytes.constData() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type != PT_LOAD || segment.p_filesz < 2 || (segment.p_flags & flags) != flags)
      continue;
    found = static_cast<qint64>(segment.p_offset + segment.p_filesz / 2);
    if (!last) break;
  }
  return found;
}

TEST_F(DamagedModules, AModuleCutShortIsRefused) {
  // Where each module is cut, from its own layout, which differs between builds.
  struct Cut {
    const char* what;
    std::function<qint64(const QByteArray& bytes)> at;
  };
  const std::vector<Cut> cuts = {
      {"within the ELF header and program headers", [](const QByteArray&) { return 100; }},
      {"within the first segment", [](const QByteArray& b) { return inSegment(b, 0, false); }},
      {"within the code", [](const QByteArray& b) { return inSegment(b, PF_X, false); }},
      {"within the last segment", [](const QByteArray& b) { return inSegment(b, 0, true); }},
      {"half", [](const QByteArray& b) { return b.size() / 2; }},
      {"the last byte missing (in the section headers)",
       [](const QByteArray& b) { return b.size() - 1; }},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    spoil([&](const QString& built, const QString& path) {
      QFile in(built);
      ASSERT_TRUE(in.open(QIODevice::ReadOnly));
      const qint64 at = cut.at(in.readAll());
      SCOPED_TRACE(built.toStdString() + " cut at " + std::to_string(at));
      ASSERT_GT(at, 0) << "no such place in the module";
      copyCut(built, path, at);
    });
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
      {"a module grown to 16 GiB (a sparse file)",
       [](const QString& built, const QString& path) {
         ASSERT_TRUE(QFile::copy(built, path));
         ASSERT_TRUE(QFile(path).resize(qint64{16} << 30));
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

TEST_F(DamagedModules, AModuleRewrittenInPlaceOnceLoadedKeepsRunningAsLoaded) {
  // The file on disk changed under the running program, through the same file (not a new file
  // renamed over it): what runs is what was loaded.
  struct Case {
    const char* what;
    std::function<void(const QString& path)> rewrite;
  };
  const auto overwrite = [](const QString& path, const QByteArray& bytes, bool cutFirst) {
    QFile file(path);
    if (!file.open(cutFirst ? QIODevice::WriteOnly : QIODevice::ReadWrite))
      finish(false, "cannot rewrite " + path.toStdString());
    if (file.write(bytes) != bytes.size()) finish(false, "short rewrite");
  };
  const std::vector<Case> cases = {
      {"emptied", [&](const QString& path) { overwrite(path, {}, true); }},
      {"cut to half its size",
       [](const QString& path) { QFile(path).resize(QFileInfo(path).size() / 2); }},
      {"random bytes over the whole of it",
       [&](const QString& path) {
         std::mt19937 random(11);
         QByteArray bytes(QFileInfo(path).size(), '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         overwrite(path, bytes, false);
       }},
      {"the other module copied over it",
       [&](const QString& path) {
         QFile other(QDir(builtModules()).filePath("libquorvane_sound.so"));
         if (!other.open(QIODevice::ReadOnly)) finish(false, "no sound module");
         overwrite(path, other.readAll(), true);
       }},
  };
  spoil([](const QString& built, const QString& path) { ASSERT_TRUE(QFile::copy(built, path)); });
  const QString network = pathOf("libquorvane_network.so");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(childRun(folder.path(), true, [&] { c.rewrite(network); }),
                ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
