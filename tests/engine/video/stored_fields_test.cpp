// The stored fields and content names of the video, feedback and facade settings types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/feedback/FeedbackSet.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

using Fields = std::vector<std::pair<std::string, FieldKind>>;

// Keeps names and kinds in the order they are visited, so comparing two lists checks the order of
// the fields as well as their presence.
struct Collector : FieldVisitor {
  Fields seen;
  void Visit(std::string_view name, FieldRef f) override { seen.emplace_back(std::string(name), f.kind()); }
};

// Builds a fresh instance through whichever factory the type has, the asset one first, and lists
// what it visits. An unregistered name gives an empty list, so the caller's comparison fails
// instead of dereferencing null.
Fields FieldsOf(const std::string& typeName) {
  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  if (!info) return {};
  Collector c;
  if (info->createAsset) {
    info->createAsset()->VisitFields(c);
  } else {
    info->createComponent()->VisitFields(c);
  }
  return c.seen;
}

TEST(StoredFieldsTest, TypesAreRegisteredWithTheirFields) {
  using K = FieldKind;
  struct Case {
    std::string type;
    Fields fields;
  } cases[] = {
      {"VideoClip", {{"path", K::String}}},
      {"VideoPlayer", {{"clip", K::Asset}, {"isLooping", K::Bool}}},
      {"FeedbackSet",
       {{"shake", K::Record},
        {"flash", K::Record},
        {"punch", K::Record},
        {"intensityMultiplier", K::Float},
        {"maxIntensity", K::Float},
        {"unscaledTime", K::Bool}}},
      {"AnalyticsSettings", {{"applicationId", K::String}, {"buildVersion", K::String}}},
      {"SocialSettings", {{"applicationId", K::String}}},
  };
  Runtime rt;
  for (const Case& c : cases) EXPECT_EQ(FieldsOf(c.type), c.fields) << c.type;

  // FeedbackSet shows its punch as one Record, so the fields inside that record have to be
  // collected from a ScalePunch directly.
  Collector punch;
  ScalePunch().VisitFields(punch);
  EXPECT_EQ(punch.seen,
            (Fields{{"enabled", K::Bool}, {"duration", K::Float}, {"amount", K::Float}, {"target", K::Object}}));
}

// Writes a string into the field of that name, as the data layer's overwrite does.
struct StringWriter : FieldVisitor {
  std::string field, value;
  void Visit(std::string_view name, FieldRef f) override {
    // The kind is checked before the cast: the value pointer is untyped and may be read as a
    // string for a String field alone.
    if (name == field && f.kind() == FieldKind::String) *static_cast<std::string*>(f.value) = value;
  }
};

// The write goes straight into the stored string and not through setPath, so the clip has to
// notice by itself that its figures are stale. Asking for the 24 frames first makes sure there are
// old figures to drop.
TEST(StoredFieldsTest, AClipPathOverwrittenFromDataIsReadAnew) {
  Runtime rt;
  VideoClip clip("Clip", std::string(THUDDER_SOURCE_DIR) + "/content/clips/arm_1.webm");
  EXPECT_EQ(clip.frameCount(), 24);
  StringWriter w;
  w.field = "path";
  w.value = std::string(THUDDER_TEST_DATA) + "/video/counter.webm";
  clip.VisitFields(w);
  EXPECT_FALSE(clip.isLoaded());
  EXPECT_EQ(clip.frameCount(), 12);
  EXPECT_EQ(clip.width(), 64);
}

}  // namespace
