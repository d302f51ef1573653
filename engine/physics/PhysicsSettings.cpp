/*
 * Carries physics settings from content into the running physics world, and checks them as
 * content. OnEnable pushes the scalar settings through Physics' own setters, then the layer names,
 * then the pairs that must not collide. The type check reports bad values inside one settings
 * asset, and the content check compares each CollisionLayer with all the settings found. Both use
 * Listed, so they agree on which names exist.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/Physics.h"

namespace engine {

void LayerPair::VisitFields(FieldVisitor& v) {
  v.Field("a", a);
  v.Field("b", b);
}

void PhysicsSettings::OnEnable() {
  Physics& physics = Physics::Get();
  // These setters refuse bad values with a warning, so a wrong stored number leaves the world's
  // current one in force.
  physics.setGravity(_gravity);
  physics.setStillnessTime(_stillnessTime);
  physics.setContactIterations(_contactIterations);
  physics.setJointIterations(_jointIterations);
  CollisionLayers& layers = physics.layers();
  // The names must be set before the loop below, which turns each pair's names into indices with
  // IndexOf.
  layers.SetNames(_layers);
  for (const LayerPair& pair : _ignoredLayerPairs) {
    int a = layers.IndexOf(pair.a), b = layers.IndexOf(pair.b);
    // A pair with an unknown name is dropped and the rest still apply. When both names are
    // unknown, the message gives only the first.
    if (a < 0 || b < 0) {
      PlatformLog::Error("PhysicsSettings '" + name() + "': ignoredLayerPairs names a layer that is not listed ('" +
                         (a < 0 ? pair.a : pair.b) + "')");
      continue;
    }
    layers.SetCollision(a, b, false);
  }
}

void PhysicsSettings::VisitFields(FieldVisitor& v) {
  v.Field("gravity", _gravity);
  v.Field("layers", _layers);
  v.Field("ignoredLayerPairs", _ignoredLayerPairs);
  v.Field("stillnessTime", _stillnessTime);
  v.Field("contactIterations", _contactIterations);
  v.Field("jointIterations", _jointIterations);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::PhysicsSettings)

namespace {
// Default counts as listed even when the asset leaves it out; other names must match exactly.
bool Listed(const engine::PhysicsSettings& s, const std::string& layer) {
  if (layer == engine::CollisionLayers::kDefault) return true;
  for (const std::string& n : s.layers())
    if (n == layer) return true;
  return false;
}
}  // namespace

ENGINE_REGISTER_TYPE_CHECK(engine::PhysicsSettings, [](engine::PhysicsSettings& s, engine::ContentCheckContext& ctx) {
  if (!(s.stillnessTime() > 0) || !std::isfinite(s.stillnessTime()))
    ctx.Fault(&s, "stillnessTime must be a positive number of seconds, got " + std::to_string(s.stillnessTime()));
  for (auto [field, n] :
       {std::pair{"contactIterations", s.contactIterations()}, std::pair{"jointIterations", s.jointIterations()}})
    if (n < 1 || n > engine::Physics::kMaxIterations)
      ctx.Fault(&s, std::string(field) + " must be 1 to " + std::to_string(engine::Physics::kMaxIterations) + ", got " +
                        std::to_string(n));
  // The + 1 is the place of Default, so the list itself may hold one fewer than kMaxLayers.
  if (s.layers().size() + 1 > static_cast<size_t>(engine::CollisionLayers::kMaxLayers))
    ctx.Fault(&s, "layers lists " + std::to_string(s.layers().size()) + " layers; at most 31 besides Default fit");
  for (size_t i = 0; i < s.ignoredLayerPairs().size(); ++i) {
    const engine::LayerPair& p = s.ignoredLayerPairs()[i];
    // Each side is tested by itself, so one pair can give two faults.
    for (const std::string* name : {&p.a, &p.b})
      if (!Listed(s, *name))
        ctx.Fault(&s, "ignoredLayerPairs[" + std::to_string(i) + "] names '" + *name + "', which layers does not list");
  }
})

// Every CollisionLayer must name a layer of the loaded physics settings.
ENGINE_REGISTER_CONTENT_CHECK(CollisionLayersListed, "collision layers are listed",
                              [](engine::ContentCheckContext& ctx) {
                                // The settings are gathered in a pass of their own, because a
                                // CollisionLayer may be visited before the settings that list its
                                // layer.
                                std::vector<engine::PhysicsSettings*> settings;
                                ctx.ForEachObject([&](engine::Object& o) {
                                  if (auto* s = dynamic_cast<engine::PhysicsSettings*>(&o)) settings.push_back(s);
                                });
                                ctx.ForEachObject([&](engine::Object& o) {
                                  auto* layer = dynamic_cast<engine::CollisionLayer*>(&o);
                                  if (!layer || layer->layer() == engine::CollisionLayers::kDefault) return;
                                  // One asset that lists the layer is enough. With no settings at
                                  // all the loop finds nothing, and every layer but Default is a
                                  // fault.
                                  for (auto* s : settings)
                                    if (Listed(*s, layer->layer())) return;
                                  ctx.Fault(layer, "layer '" + layer->layer() +
                                                       "' is not listed in the layers of any PhysicsSettings");
                                });
                              })
