/*
 * Registers the types, methods, animation events and content checks that the engine's tests rely
 * on, then the engine's own types. Types defined inside test files are only declared here, so the
 * lists refer to them by name without their definitions. A static flag lets the function be called
 * repeatedly while the work is done once.
 */
#include "tests/TestTypes.h"

#include "engine/EngineTypes.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/data/CallableMethods.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/data/data_test_types.h"

// Types defined inside the engine's test files.
namespace animation_event_test {
// The namespace has a name because a type in an anonymous one could not be reached from this file.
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
namespace persistent_call_test {
class Counter;
}  // namespace persistent_call_test

void RegisterTestTypes() {
  static bool registered = false;
  if (registered) return;
  // Set before the work, so a nested call would return at once.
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

  ENGINE_LIST_METHOD(persistent_call_test::Counter, Count);
  ENGINE_LIST_ANIMATION_EVENT(animation_event_test::EventProbe, Hit);
  ENGINE_LIST_ANIMATION_EVENT(animation_event_test::EventProbe, Done);

  ENGINE_LIST_TYPE_CHECK(datatest::Marker);

  RegisterEngineTypes();
}
