// The main of every GUI test program: the program's own application object (offscreen in the
// test runs) and the service recorders, so that no test shows a modal box, opens a browser or
// plays a sound.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/services.h"

namespace {

// Makes a folder of the run's own the run's TMPDIR, with its runtime folder inside
// (XDG_RUNTIME_DIR: Qt's and the sound system's sockets and locks). A death-test child ends
// without destructors: what it makes lies in its parent's folder (the child inherits TMPDIR),
// and goes with it.
void useAsTemporaryFolder(const QString& path) {
  // Passable by everyone: the preferences tests run cases as the user nobody, in a folder of
  // theirs inside this one.
  QFile::setPermissions(path,
                        QFile::permissions(path) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
  const QString runtime = QDir(path).filePath(QStringLiteral("runtime"));
  if (QDir().mkdir(runtime)) {
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  qputenv("TMPDIR", QFile::encodeName(path));
}

}  // namespace

int main(int argc, char** argv) {
  // Made first, so it goes last, with all it holds, after the application and every temporary
  // file.
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quorvane-test-XXXXXX"));
  if (folder.isValid()) useAsTemporaryFolder(folder.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Preferences go to a folder of the run's own, never the user's; an update check that a test
  // does not answer itself is refused at once.
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QUORVANE_UPDATE_HOST"))
    qputenv("QUORVANE_UPDATE_HOST", "127.0.0.1:1");
  // The program's own pictures, also when a test program is run by hand.
  if (qEnvironmentVariableIsEmpty("QUORVANE_RESOURCES"))
    qputenv("QUORVANE_RESOURCES", QUORVANE_SOURCE_RESOURCES);
  // The modules of the build, which the test programs do not have beside them.
  if (qEnvironmentVariableIsEmpty("QUORVANE_MODULES"))
    qputenv("QUORVANE_MODULES", QUORVANE_BUILD_MODULES);
  shell::App app(argc, argv);
  platform::installRecorders();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
