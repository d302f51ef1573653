/*
 * Holds the shared hook log and registers the test types under the names that the JSON content
 * uses.
 */
#include "data_test_types.h"

#include "engine/data/TypeRegistry.h"

namespace datatest {

// Created on first use and kept until the process ends.
std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

}  // namespace datatest

ENGINE_REGISTER_TYPE_AS(datatest::Counter, "TestCounter")
ENGINE_REGISTER_TYPE_AS(datatest::Spawner, "TestSpawner")
ENGINE_REGISTER_TYPE_AS(datatest::Probe, "TestProbe")
ENGINE_REGISTER_TYPE_AS(datatest::Marker, "TestMarker")
