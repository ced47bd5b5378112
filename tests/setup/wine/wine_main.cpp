// Test main of the Wine end-to-end tests: one Xvfb display for the process;
// "--make-template" builds the Wine prefix the tests copy.
#include <gtest/gtest.h>

#include <cstring>

#include "wine/wine_harness.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--make-template") == 0) return setup::wine::MakeTemplate();
  ::testing::InitGoogleTest(&argc, argv);
  bool listing = ::testing::GTEST_FLAG(list_tests);
  if (!listing) setup::wine::StartDisplay();
  int result = RUN_ALL_TESTS();
  if (!listing) setup::wine::StopDisplay();
  return result;
}
