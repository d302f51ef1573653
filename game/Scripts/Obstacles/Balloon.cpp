/*
 * Gives a balloon its colour and carries out its pop. Awake puts a random colour into one property
 * block and hands it to the meshes; Pop later gives the same block to the pooled burst, so both
 * match. A pop can come from a trigger overlap or from a direct call, and both go through the same
 * once-only flag.
 */
#include "game/Scripts/Obstacles/Balloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"

const int Balloon::Color = engine::Shader::PropertyToID("_Color");

void Balloon::Awake() {
  _meshes.clear();
  for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) _meshes.emplace_back(r);
  _mpb = engine::MaterialPropertyBlock();
  color = engine::Color::HSVToRGB(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.5f, 0.7f),
                                  engine::Random::Range(0.8f, 1.0f), 1.0f);
  _mpb.SetColor(Color, color);
  for (auto& mesh : _meshes)
    if (engine::MeshRenderer* r = mesh.get()) r->SetPropertyBlock(_mpb);
}

void Balloon::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject() && other.gameObject()->CompareTag("Balls")) Pop();
}

void Balloon::Pop() {
  // The flag is set before anything else runs, so a second overlap, or an OnExplode listener that
  // calls Pop again, returns here.
  if (_popped) return;
  _popped = true;
  if (_popSound) _popSound->Play("Balloon");
  // Without a burst the balloon still pops. An unset pool is logged as an error, while a pool that
  // returns null is passed over silently.
  if (engine::ParticleSystem* burst = _particlesPool ? _particlesPool->GetObject() : nullptr) {
    burst->transform()->setPosition(transform()->TransformPoint({0, 0.25f, 0}));
    burst->Play();
    if (engine::ParticleSystemRenderer* r = burst->particleRenderer()) r->SetPropertyBlock(_mpb);
    engine::Handle<engine::ParticleSystem> handle = burst;
    ParticleSystemPool* pool = _particlesPool;
    // The callback captures the pool and a handle, not `this`, because the balloon is destroyed
    // below while the delay is still running. The handle is tested again in case the particle
    // system is gone by then.
    engine::Scheduler::Get().Delay(burst->duration(), [pool, handle] {
      if (engine::ParticleSystem* p = handle.get()) pool->InsertObject(p);
    });
  } else if (!_particlesPool) {
    Orvane::Systems::Utility::Log::Error("Balloon '" + gameObject()->name() + "': _particlesPool is not set");
  }
  // Listeners are told before the destruction is requested, while the transform can still be read.
  OnExplode.Fire(transform()->position());
  engine::Object::Destroy(gameObject());
}

void Balloon::VisitFields(engine::FieldVisitor& v) {
  v.Field("_particlesPool", _particlesPool);
  v.Field("_popSound", _popSound);
}

ENGINE_REGISTER_TYPE(Balloon)
