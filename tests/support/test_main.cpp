// The main of every native test program: the tests run on the headless
// message pump, installed before the first test as a program installs its
// window system's pump.
#include <gtest/gtest.h>

#include "components/application.h"
#include "platform/headless/headless_pump.h"

int main(int argc, char** argv) {
  orbel::platform::HeadlessPump pump;
  orbel::Application().SetPump(&pump);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
