#pragma once
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"

class ParticleSystemPool;
namespace engine {
class MeshRenderer;
}
namespace Orvane::Systems::Audio {
class AudioData;
}

// One balloon on a string. When it is created it takes a random bright colour (hue in [0, 1],
// saturation in [0.5, 0.7], value in [0.8, 1]) that every mesh renderer of its object and its
// children shows through one property block ("_Color"); the shared material is left alone.
//
// An overlap with an object tagged "Balls" pops it, once: the pop sound ("Balloon" of
// `_popSound`), a pooled particle burst 0.25 units up the balloon's own vertical axis in the
// balloon's colour, returned to the pool after the effect's duration (game time, tied to no
// object), OnExplode with the balloon's world position, and the balloon's object is destroyed.
class Balloon : public engine::Behaviour {
 public:
  // The shader property identifier of "_Color".
  static const int Color;

  engine::Color color;
  engine::CallbackList<engine::Vector3> OnExplode;

  void Pop();
  bool popped() const { return _popped; }
  const engine::MaterialPropertyBlock& propertyBlock() const { return _mpb; }

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  ParticleSystemPool* _particlesPool = nullptr;
  Orvane::Systems::Audio::AudioData* _popSound = nullptr;
  std::vector<engine::Handle<engine::MeshRenderer>> _meshes;
  engine::MaterialPropertyBlock _mpb;
  bool _popped = false;
};
