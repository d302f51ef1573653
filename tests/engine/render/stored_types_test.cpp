/*
 * Holds a table of type names with their category and stored field names, and compares it with
 * what the type registry reports. For each row it looks the type up, creates an instance and lets
 * a visitor collect the field names that the instance presents. Adding, renaming or reordering a
 * stored field of a listed type therefore means changing its row here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace {

// Keeps its own copies of the names, so that the list does not depend on the visited object, and
// ignores the values.
struct NameCollector : engine::FieldVisitor {
  std::vector<std::string> names;
  void Visit(std::string_view name, engine::FieldRef) override { names.emplace_back(name); }
};

// Content files name these types and fields; a type that is not registered, or a renamed field,
// would only show when content fails to load.
TEST(PresentationTypes, RegisteredWithTheirStoredFields) {
  struct Case {
    const char* type;
    engine::TypeCategory category;
    // In the order in which the object visits them: comparing vectors is sensitive to order as
    // well as content.
    std::vector<std::string> fields;
  };
  using C = engine::TypeCategory;
  const Case cases[] = {
      {"Material", C::DataAsset, {"shader", "floats", "colors"}},
      {"Mesh",
       C::DataAsset,
       {"shape", "size", "radius", "height", "segments", "rings", "subdivisions", "vertices", "normals", "uv",
        "triangles", "blendShapes"}},
      {"MeshRenderer", C::Component, {"material", "mesh"}},
      {"SkinnedMeshRenderer", C::Component, {"material", "mesh", "blendShapeWeights"}},
      {"LineRenderer", C::Component, {"material", "positions", "width", "color", "useWorldSpace"}},
      {"ParticleSystemRenderer", C::Component, {"material"}},
      {"ParticleSystem",
       C::Component,
       {"duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize", "startColor",
        "gravityModifier", "maxParticles", "simulationSpace", "rateOverTime", "bursts", "shape", "shapeAngle",
        "shapeRadius", "stopAction", "useUnscaledTime", "randomSeed"}},
      {"AnimationClip", C::DataAsset, {"length", "loop", "curves", "events"}},
      {"AnimatorController", C::DataAsset, {"states", "defaultState"}},
      {"Animator", C::Component, {"controller", "speed", "updateMode"}},
      {"Camera",
       C::Component,
       {"fieldOfView", "holdWidthBelowAspect", "nearClipPlane", "farClipPlane", "backgroundColor"}},
      {"VirtualCamera",
       C::Component,
       {"priority", "follow", "lookAt", "followOffset", "damping", "lookAtDamping", "lens"}},
      {"FollowZoom", C::Component, {"width", "damping", "minFOV", "maxFOV"}},
      {"CameraBrain", C::Component, {"defaultBlend", "customBlends", "ignoreTimeScale"}},
  };
  auto& reg = engine::TypeRegistry::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* info = reg.Find(c.type);
    // Asserted because info is dereferenced below; the first unregistered type therefore ends the
    // test and later rows are not looked at.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->category, c.category);
    NameCollector names;
    // The branch follows the factory the type has, not its category: without an asset factory it
    // is created as a component.
    if (info->createAsset)
      info->createAsset()->VisitFields(names);
    else
      info->createComponent()->VisitFields(names);
    EXPECT_EQ(names.names, c.fields);
  }
}

}  // namespace
