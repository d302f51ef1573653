#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/TestTypes.h"

// Undefined-behaviour reports name where they came from. (Set here: the test properties hand
// each discovered test one environment entry only.)
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
  // Mesa's software renderer draws on the test's own thread: its worker threads, still parked
  // when the process ends, now and then crashed the leak checker's scan at exit after a
  // drawing test had passed. (An explicit setting in the environment wins.)
  setenv("LP_NUM_THREADS", "0", 0);
  // Nor does it keep a shader cache on disk, whose writer thread likewise outlived a test that
  // drew every level and crashed that scan (two drawing tests on a two-core run).
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  testing::InitGoogleTest(&argc, argv);
  // The types this executable's layer defines for its tests, then the layers' it links.
  RegisterTestTypes();
  return RUN_ALL_TESTS();
}
