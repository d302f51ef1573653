/*
 * Handles hits on obstacles, passes them on to dependents, and validates the level data behind
 * them. A contact is filtered by tag and CanReact before it reaches OnHit, while a hit passed on
 * by another obstacle enters OnHit directly, without that filter. `_wasHit` records that a hit has
 * happened and stays set; `_hitting` covers only the time one is running. The content checks at
 * the end report missing fields, missing colliders and loops among plain obstacles.
 */
#include "game/Scripts/Obstacles/BaseObstacle.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Systems::Utility::Log;

void BaseObstacle::Awake() { _collider = GetComponent<engine::Collider>(); }

// An unset ground flag counts as "not on the ground", so such an obstacle can still react once.
bool BaseObstacle::CanReact() const { return !(_playerHitGround && _playerHitGround->Value()) && !_wasHit; }

void BaseObstacle::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Player") && CanReact()) OnHit();
}

void BaseObstacle::OnHit() {
  // With A and B listing each other, a hit on A reaches B, B calls A again, and that inner call
  // stops here. Without this test the two would call each other until the stack ran out.
  if (_hitting) {
    Log::Warning("Obstacle '" + gameObject()->name() +
                 "' is reached again through its own dependents; the repeated hit is skipped");
    return;
  }
  _hitting = true;
  IHitable::OnHit();
  if (_onObstacleHit) _onObstacleHit->Invoke();
  // Set before the dependents are hit, so a derived obstacle reached again through them is already
  // refused by CanReact. Listeners of the two notifications above still see the old value on a
  // first hit.
  _wasHit = true;
  // By index: a dependent's reaction may not change this list, but copying it would allocate.
  for (size_t i = 0; i < _dependentObstacles.size(); ++i)
    if (IHitable* dependent = _dependentObstacles[i].get()) dependent->OnHit();
  // Cleared so that a later, separate hit from another obstacle runs in full; every path that sets
  // the flag must reach this line.
  _hitting = false;
}

void BaseObstacle::SwitchColliderOff() {
  if (engine::Collider* c = _collider.get()) c->setEnabled(false);
}

void BaseObstacle::VisitFields(engine::FieldVisitor& v) {
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_onObstacleHit", _onObstacleHit);
  v.Field("_dependentObstacles", _dependentObstacles);
}

ENGINE_REGISTER_TYPE(BaseObstacle)

// Every obstacle kind needs the ground flag, the notification and a collider of its own.
ENGINE_REGISTER_TYPE_CHECK(BaseObstacle, [](BaseObstacle& o, engine::ContentCheckContext& ctx) {
  if (!o.playerHitGround()) ctx.Fault(&o, "_playerHitGround is not set");
  if (!o.onObstacleHit()) ctx.Fault(&o, "_onObstacleHit is not set");
  if (o.gameObject() && !o.gameObject()->GetComponent<engine::Collider>())
    ctx.Fault(&o, "the obstacle's object has no collider");
})

// Plain obstacles hit their dependents unguarded: a cycle made of them only would never end.
ENGINE_REGISTER_CONTENT_CHECK(ObstacleDependentCycles, "plain obstacles in a cycle of dependents",
                              [](engine::ContentCheckContext& ctx) {
                                std::vector<BaseObstacle*> plain;
                                ctx.ForEachObject([&](engine::Object& o) {
                                  // The exact type is compared, so derived kinds are left out.
                                  if (typeid(o) == typeid(BaseObstacle))
                                    plain.push_back(static_cast<BaseObstacle*>(&o));
                                });
                                // Depth-first search states: OnPath means the obstacle is on the
                                // chain being followed, Done means all it leads to has been
                                // explored. Unseen must stay the first enumerator, because
                                // `marks[...]` creates absent entries with the value zero.
                                enum class Mark { Unseen, OnPath, Done };
                                std::unordered_map<const BaseObstacle*, Mark> marks;
                                std::vector<BaseObstacle*> path;
                                auto plainOf = [](ov_thudder::Scripts::Obstacles::IHitable* h) -> BaseObstacle* {
                                  // The null test has to come first: `typeid` of a dereferenced
                                  // null pointer throws.
                                  return h && typeid(*h) == typeid(BaseObstacle) ? static_cast<BaseObstacle*>(h)
                                                                                 : nullptr;
                                };
                                std::function<void(BaseObstacle*)> visit = [&](BaseObstacle* o) {
                                  marks[o] = Mark::OnPath;
                                  path.push_back(o);
                                  for (auto& dependent : o->dependentObstacles()) {
                                    BaseObstacle* next = plainOf(dependent.get());
                                    if (!next) continue;
                                    Mark m = marks[next];
                                    if (m == Mark::OnPath) {
                                      std::string cycle;
                                      // The cycle begins where `next` stands on the path, not at
                                      // the path's start. With path A, B, C and C listing B, the
                                      // message reads 'B' -> 'C' -> 'B' and leaves A out.
                                      auto start = std::find(path.begin(), path.end(), next);
                                      for (auto it = start; it != path.end(); ++it)
                                        cycle += "'" + (*it)->gameObject()->name() + "' -> ";
                                      ctx.Fault(next, "plain obstacles depend on each other in a cycle (" + cycle +
                                                          "'" + next->gameObject()->name() +
                                                          "'): each hit would start the next without end");
                                    } else if (m == Mark::Unseen) {
                                      visit(next);
                                    }
                                  }
                                  path.pop_back();
                                  // Done instead of Unseen: if A lists B and C and both list D, D
                                  // is visited once and the second way to it is not taken for a
                                  // cycle.
                                  marks[o] = Mark::Done;
                                };
                                // Each unseen obstacle starts a search, so separate groups are
                                // covered too.
                                for (BaseObstacle* o : plain)
                                  if (marks[o] == Mark::Unseen) visit(o);
                              })
