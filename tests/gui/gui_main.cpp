// The main of every GUI test program: the program's own application object (offscreen in the
// test runs) and the service recorders, so that no test shows a modal box, opens a browser or
// plays a sound.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/services.h"

int main(int argc, char** argv) {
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
