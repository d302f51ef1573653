/*
 * Guards the names and categories that stored content is matched against. One test looks up a
 * table of type names in the registry and compares each entry's category; the other runs a visitor
 * over default-constructed objects and compares the field names it collects, order included.
 * Neither test registers a type itself, so the lookups rely on registration having happened before
 * the test body runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"

namespace {

struct Names : engine::FieldVisitor {
  std::vector<std::string> names;
  // The view may not outlive the call, so each name is copied into a string. The field reference
  // goes unused: only names and their order are recorded, never values.
  void Visit(std::string_view name, engine::FieldRef) override { names.emplace_back(name); }
};

// Content files and the save name the framework's types and fields; a missing registration
// or a renamed field would break loading silently.
TEST(StoredFields, FrameworkTypesAreRegisteredUnderTheirContentNames) {
  struct Case {
    const char* name;
    engine::TypeCategory category;
  };
  using C = engine::TypeCategory;
  for (Case c : {Case{"SimpleEvent", C::DataAsset},
                 Case{"BoolEvent", C::DataAsset},
                 Case{"FloatEvent", C::DataAsset},
                 Case{"IntEvent", C::DataAsset},
                 Case{"StringEvent", C::DataAsset},
                 Case{"SceneObjectEvent", C::DataAsset},
                 Case{"TransformEvent", C::DataAsset},
                 Case{"Vector3Event", C::DataAsset},
                 Case{"BodyPartEvent", C::DataAsset},
                 Case{"TransformBoolEvent", C::DataAsset},
                 Case{"TransformFloatEvent", C::DataAsset},
                 Case{"PopupEvent", C::DataAsset},
                 Case{"BoolVariable", C::DataAsset},
                 Case{"FloatVariable", C::DataAsset},
                 Case{"IntVariable", C::DataAsset},
                 Case{"StringVariable", C::DataAsset},
                 Case{"Vector2Variable", C::DataAsset},
                 Case{"Vector3Variable", C::DataAsset},
                 Case{"SystemsHandlingSequence", C::DataAsset},
                 Case{"SystemsHandler", C::DataAsset},
                 Case{"TransformReference", C::DataAsset},
                 Case{"TransformReferenceSetter", C::Component},
                 Case{"LifecycleEvents", C::Component},
                 Case{"Dispatcher", C::Component},
                 Case{"AssetListReferencer", C::Component},
                 Case{"TransformPool", C::DataAsset},
                 Case{"MilestoneSystem", C::DataAsset},
                 Case{"ParticleSystemPool", C::DataAsset},
                 Case{"VirtualCameraReference", C::DataAsset},
                 Case{"VirtualCameraReferenceSetter", C::Component}}) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.name);
    // A null entry would be dereferenced on the next line, so a missing name ends the test here,
    // whereas a wrong category is recorded and the loop goes on.
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->category, c.category) << c.name;
  }
}

TEST(StoredFields, VariablesStoreTheDefaultThenTheValue) {
  Names ints, vectors;
  Orvane::Systems::Core::ReactiveVariables::IntVariable i;
  Orvane::Systems::Core::ReactiveVariables::Vector3Variable v;
  i.VisitFields(ints);
  v.VisitFields(vectors);
  // Vector equality compares position by position, so swapping the two fields fails as surely as
  // renaming one. The visitor only appends, which is why each object gets a collector of its own.
  EXPECT_EQ(ints.names, (std::vector<std::string>{"defaultValue", "val"}));
  EXPECT_EQ(vectors.names, (std::vector<std::string>{"defaultValue", "val"}));

  Names entry;
  Orvane::Systems::Core::Handler::SystemsHandlingSequence::SystemData data;
  data.VisitFields(entry);
  EXPECT_EQ(entry.names, (std::vector<std::string>{"system", "dependentSystems", "handled"}));
}

}  // namespace
