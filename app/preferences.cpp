#include "app/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <ctime>
#include <optional>

#include "mainwindow/mainwindow.h"
#include "platform/logging.h"
#include "platform/services.h"

namespace {

forms::preferenceswindow& self(platform::Window& w) {
  return static_cast<forms::preferenceswindow&>(w);
}

std::vector<platform::Row> preferencesRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::CheckBox, "soundbox", 20, 14, 264, 20, "Sounds for changing tabs")
          .makeChecked()
          .action([](platform::Window& w) { self(w).soundbox_Action(); }),
      Row(1, Kind::CheckBox, "updatecheck", 21, 49, 263, 20, "Check for program updates on launch")
          .makeChecked(),
  };
}

void mirrorSound(forms::preferenceswindow& prefs) {
  ::mainwindow()->checkBox("soundbox2").setValue(prefs.checkBox("soundbox").value());
}

// Creates the missing file empty; an existing item (even one that cannot be read) is left alone.
void createEmpty(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

struct Switches {
  bool sound;
  bool update;
};

// The switches of the last write that failed, for the rest of the run.
std::optional<Switches>& unsavedSwitches() {
  static std::optional<Switches> kept;
  return kept;
}

// No item of that name at all; a link to nothing is an item, not a missing file.
bool isMissing(const QFileInfo& info) { return !info.exists() && !info.isSymLink(); }

// A save writes its temporary file and renames it within moments; one older than this was left
// by a save that ended half-way. A younger one may be another run's save in progress.
constexpr std::time_t kLeftoverAge = 60;

// Removes what saves ended half-way left beside the file `target`: the temporary files of a save,
// named as the save names them (the file's name, a dot and six letters), if they are regular
// files of the user's own with no more than the two bytes a save writes, last written over a
// minute ago.
void removeLeftovers(const QString& target) {
  const std::time_t before = std::time(nullptr) - kLeftoverAge;
  const QFileInfo info(target);
  const QRegularExpression leftover(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
  const QDir folder = info.absoluteDir();
  for (const QString& name :
       folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
    if (!leftover.match(name).hasMatch()) continue;
    const QByteArray path = QFile::encodeName(folder.filePath(name));
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_size <= 2 && st.st_mtime < before)
      ::unlink(path.constData());
  }
}

// Rewrites the existing regular file at `path` where it is: the two bytes over its first two,
// then its length set to two. Nothing is cut off first, so that a run ended at any moment
// leaves the old bytes or the new ones, never an empty file.
bool writeInPlace(const QString& path, const char (&bytes)[2]) {
  // Without waiting: a pipe put in the file's place since it was looked at is not written.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  const bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       ::pwrite(fd, bytes, 2, 0) == 2 && ::ftruncate(fd, 2) == 0 &&
                       ::fsync(fd) == 0;
  ::close(fd);
  return written;
}

bool writeSwitches(const Switches& now) {
  const QString path = shell::preferencesFilePath();
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // Only a regular file (itself or at the end of its links) or a missing one is written: a link
  // to a device, a pipe, a folder or nothing is left exactly as it is.
  if (!isMissing(info) && !info.isFile()) return false;
  QDir().mkpath(info.absolutePath());
  const char bytes[2] = {now.sound ? char(1) : char(0), now.update ? char(1) : char(0)};
  // A link is followed: its target is the file written, and the link stays.
  removeLeftovers(info.isSymLink() ? info.canonicalFilePath() : path);
  // Written beside the old file and renamed over it, so that a write that fails keeps the old
  // one; where the folder refuses the new file, the file itself is rewritten instead.
  QSaveFile file(path);
  // Unbuffered, so that a short write shows here and not as a silently short file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return !isMissing(info) && writeInPlace(path, bytes);
  if (file.write(bytes, 2) != 2) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

}  // namespace

namespace forms {

preferenceswindow::preferenceswindow()
    : Form("preferenceswindow", platform::gatheredDesign<preferencesRows>,
           {.title = QStringLiteral("Preferences"), .width = 304, .height = 89},
           platform::CloseWindow::Unbound) {}

void preferenceswindow::soundbox_Action() { mirrorSound(*this); }

void preferenceswindow::Event_Open() { shell::preferencesRead(); }

void preferenceswindow::Event_Close() {
  if (closed_) return;
  closed_ = true;
  shell::preferencesWrite();
  ::preferenceswindow()->hide();
}

}  // namespace forms

forms::preferenceswindow* preferenceswindow() { return forms::preferenceswindow::instance(); }

namespace shell {

forms::preferenceswindow* existingPreferencesWindow() {
  return forms::preferenceswindow::existing();
}

QString preferencesFilePath() {
  const QString folder = platform::preferencesFolder();
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath(QString::fromLatin1(kPreferencesFileName));
}

void preferencesRead() {
  if (const std::optional<Switches>& kept = unsavedSwitches()) {
    // The file could not take the user's last switches: they hold for the rest of the run.
    ::preferenceswindow()->checkBox("soundbox").setValue(kept->sound);
    mirrorSound(*::preferenceswindow());
    ::preferenceswindow()->checkBox("updatecheck").setValue(kept->update);
    return;
  }
  const QString path = preferencesFilePath();
  const QFileInfo info(path);
  if (path.isEmpty() || isMissing(info)) {
    if (!path.isEmpty()) createEmpty(path);
    // Nothing of the window is touched, but its sound switch still reaches soundbox2.
    if (forms::preferenceswindow* prefs = existingPreferencesWindow()) mirrorSound(*prefs);
    return;
  }
  QFile file(path);
  // Only a regular file is opened: a link to a device or a pipe could block or change something.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    // A file that cannot be read counts as missing; it is not replaced by an empty one.
    qCWarning(platform::lcQuorvane) << "preferences file not readable, defaults kept:" << path;
    if (forms::preferenceswindow* prefs = existingPreferencesWindow()) mirrorSound(*prefs);
    return;
  }
  const QByteArray bytes = file.read(2);
  // A switch read past the end of a short file is on.
  auto switchAt = [&bytes](int i) { return i < bytes.size() ? bytes[i] != 0 : true; };
  // Each switch through the accessor: the first call builds the window, which reads the same
  // file itself before these two reads set the same values again.
  ::preferenceswindow()->checkBox("soundbox").setValue(switchAt(0));
  mirrorSound(*::preferenceswindow());
  ::preferenceswindow()->checkBox("updatecheck").setValue(switchAt(1));
  file.close();
}

bool preferencesWrite() {
  forms::preferenceswindow* prefs = ::preferenceswindow();
  const Switches now{prefs->checkBox("soundbox").value(), prefs->checkBox("updatecheck").value()};
  const bool written = writeSwitches(now);
  // What the file could not keep, the run keeps; a later write that succeeds ends that.
  unsavedSwitches() = written ? std::nullopt : std::optional<Switches>(now);
  return written;
}

}  // namespace shell
