// The main of every GUI test program: the program's own application object (offscreen in the
// test runs) and the service recorders, so that no test shows a modal box, opens a browser or
// plays a sound.
#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/services.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  shell::App app(argc, argv);
  platform::installRecorders();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
