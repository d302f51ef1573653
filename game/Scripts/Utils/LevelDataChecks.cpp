// Content checks of the level and scene data that loading alone does not catch: references the
// game reads without a fallback must be set, and tags must be spelled as the game compares them
// (exactly, case-sensitive), on objects and in the fields that name a tag.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeRegistry.h"

namespace {

// The stored references each type reads without a fallback, by content type name. A field that
// the type's own check already names is left to that check, so each empty field is one fault.
const std::unordered_map<std::string_view, std::vector<std::string_view>>& RequiredReferences() {
  static const std::unordered_map<std::string_view, std::vector<std::string_view>> table = {
      {"LevelsManager", {"_onSaveEvent", "_playerHitGround"}},
      {"UITapToKick", {"_promptText", "_icon"}},
      {"PlayerKickReceiver", {"_animator", "_timeScalingSystem"}},
      {"PlayerImpactReceiver",
       {"_obstacleThrowPower", "_hitFeedbacks", "_audioData", "_timeScalingSystem", "_playerHitGround", "_scoreManager",
        "_scoreFeedback"}},
      {"GroundHitDetection", {"_playerHitGround"}},
      {"PlayerMoveCheck", {"_playerHitGround", "_rb"}},
      {"DistanceChecker", {"_playerProgression", "_currentDistance", "_playerHitGround"}},
      {"FinishLine", {"_renderer", "_transparentMaterial"}},
      {"PlayerFlagHandler", {"_playerHitGround", "_flagTemplate", "_rb"}},
      {"Flag", {"_distanceText", "_distance", "_audioData", "_playerTransform"}},
      {"PlayerAnimationsHandler", {"_playerHitGround", "_hips"}},
      {"UIUpgradeSystem", {"_textValue", "_textPrice", "_textLevel", "_currencyIcon", "_arrowIcon"}},
      {"CameraManager", {"_kickCamera", "_gameplayCamera", "_finishCamera", "_playerHitGround"}},
      {"CameraFollower", {"_target"}},
      {"CinematicCamera", {"_camera"}},
      {"ObjectFollower", {"_target"}},
      {"TimeScalingSystem", {"_onRestart"}},
      {"OnHitParticle", {"_particlePosition"}},
      {"Balloon", {"_particlesPool", "_popSound"}},
      {"BalloonRope", {"_balloon"}},
      {"FlyTextHandler", {"_target"}},
      {"PlayerImpactVideoTrigger", {"_onBodyVideoTriggered", "_playerHitGround"}},
      {"HitVideoPlayer", {"_onBodyVideoTriggered", "_parent", "_uiHitVideoPool"}},
      {"UiHitVideo", {"_image", "_videoPlayer", "_uiHitVideoPool"}},
      {"FadeObjectOnFinish", {"_transparentMaterial"}},
      {"PlayerSoundsHandler", {"_playerHitGround", "_levelEndAudio", "_ballsHitAudio"}},
      {"OnCollisionSound", {"_audioData"}},
      {"OnTriggerSound", {"_audioData"}},
      {"CreationSound", {"_audioData"}},
      {"ParticlesTrigger", {"_particleSystem"}},
      {"AddForceOnEvent", {"_whenToAddForce", "_animationCurve"}},
      {"ActivateParticleOnEvent", {"_whenToActivate", "_particleSystem"}},
      {"ActivateParticleOnValueChange", {"_variable"}},
  };
  return table;
}

// Reports every listed reference field that is empty.
class EmptyReferenceFinder : public engine::FieldVisitor {
 public:
  explicit EmptyReferenceFinder(const std::vector<std::string_view>& required) : _required(required) {}
  std::vector<std::string> empty;

  void Visit(std::string_view name, engine::FieldRef field) override {
    if (std::find(_required.begin(), _required.end(), name) == _required.end()) return;
    bool set = true;
    switch (field.kind()) {
      case engine::FieldKind::Asset:
        set = field.type->getAsset(field.value) != nullptr;
        break;
      case engine::FieldKind::Object:
        set = field.type->getObject(field.value) != nullptr;
        break;
      case engine::FieldKind::Template:
        set = static_cast<bool>(*static_cast<engine::TemplateRef*>(field.value));
        break;
      default:
        return;
    }
    if (!set) empty.emplace_back(name);
  }

 private:
  const std::vector<std::string_view>& _required;
};

// The tags the game compares against; a tag or tag field that matches one of them only when
// case and surrounding blanks are ignored is a misspelling the game would never match.
constexpr std::string_view kGameTags[] = {"Player", "Balls", "Obstacle", "Ground", "Untagged"};

std::string Folded(std::string_view s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  std::string out = b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The game tag `tag` was meant to be, or "" when it is spelled right or is no game tag.
std::string_view Misspelt(std::string_view tag) {
  for (std::string_view known : kGameTags)
    if (tag != known && Folded(tag) == Folded(known)) return known;
  return "";
}

// String fields that name a tag: their stored names end in "Tag" (`_onCollisionTag`,
// `_collideWithTag`, ...).
class TagFieldFinder : public engine::FieldVisitor {
 public:
  std::vector<std::pair<std::string, std::string>> tags;  // field, value
  void Visit(std::string_view name, engine::FieldRef field) override {
    if (field.kind() != engine::FieldKind::String) return;
    if (name.size() >= 3 && name.substr(name.size() - 3) == "Tag")
      tags.emplace_back(std::string(name), *static_cast<std::string*>(field.value));
  }
};

// Components and data assets declare stored fields; game objects have none of their own.
void VisitStoredFields(engine::Object& o, engine::FieldVisitor& v) {
  if (auto* c = dynamic_cast<engine::Component*>(&o))
    c->VisitFields(v);
  else if (auto* a = dynamic_cast<engine::DataAsset*>(&o))
    a->VisitFields(v);
}

}  // namespace

ENGINE_REGISTER_CONTENT_CHECK(ReferencesSetInData, "references set in data", [](engine::ContentCheckContext& ctx) {
  ctx.ForEachObject([&](engine::Object& o) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeid(o));
    if (!info) return;
    auto it = RequiredReferences().find(info->name);
    if (it == RequiredReferences().end()) return;
    EmptyReferenceFinder finder(it->second);
    VisitStoredFields(o, finder);
    for (const std::string& field : finder.empty)
      ctx.Fault(&o, info->name + "." + field + " is not set; the game reads it without a fallback");
  });
})

ENGINE_REGISTER_CONTENT_CHECK(
    TagsSpelledAsCompared, "tags spelled as the game compares them", [](engine::ContentCheckContext& ctx) {
      std::set<const engine::GameObject*> seen;
      ctx.ForEachObject([&](engine::Object& o) {
        const engine::GameObject* g = dynamic_cast<const engine::GameObject*>(&o);
        if (auto* c = dynamic_cast<const engine::Component*>(&o)) g = c->gameObject();
        if (g && seen.insert(g).second) {
          if (std::string_view meant = Misspelt(g->tag()); !meant.empty())
            ctx.Fault(&o, "tag \"" + g->tag() + "\" of '" + g->name() + "' is not spelled as the game compares it: \"" +
                              std::string(meant) + "\"");
        }
        TagFieldFinder finder;
        VisitStoredFields(o, finder);
        for (auto& [field, value] : finder.tags)
          if (std::string_view meant = Misspelt(value); !meant.empty())
            ctx.Fault(&o, field + " \"" + value + "\" is not spelled as the game compares tags: \"" +
                              std::string(meant) + "\"");
      });
    })
