/*
 * Lists the test-only types with the engine's registry in one place, plus one content check. Types
 * that live inside test source files are only declared here, so each namespace and name must match
 * its definition. A static flag lets several tests call the function, with just the first call
 * doing the listing.
 */
#include "TestTypes.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/data_test_types.h"

// Types defined inside test files.
namespace animation_event_test {
struct EventProbe;
}  // namespace animation_event_test
namespace field_json_test {
class JsonTarget;
class Kitchen;
}  // namespace field_json_test
namespace field_types_test {
class SampleAsset;
class SampleComponent;
}  // namespace field_types_test
namespace pools_test {
struct PoolProbe;
}  // namespace pools_test

void RegisterTestTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  engine::ContentChecks& checks = engine::ContentChecks::Instance();

  ENGINE_LIST_TYPE(animation_event_test::EventProbe);
  ENGINE_LIST_TYPE(datatest::Counter);
  ENGINE_LIST_TYPE(datatest::Spawner);
  ENGINE_LIST_TYPE(datatest::Probe);
  ENGINE_LIST_TYPE(datatest::Marker);
  ENGINE_LIST_TYPE(field_json_test::Kitchen);
  ENGINE_LIST_TYPE(field_json_test::JsonTarget);
  ENGINE_LIST_TYPE(field_types_test::SampleComponent);
  ENGINE_LIST_TYPE(field_types_test::SampleAsset);
  ENGINE_LIST_TYPE(pools_test::PoolProbe);

  // Marker is listed a second time because its content check is registered separately from the
  // type.
  ENGINE_LIST_TYPE_CHECK(datatest::Marker);
}
