#pragma once
// A level's shared pieces for the tests of level objects: the ground flag, the obstacle-hit
// notification (counted), a body part tagged "Player", contacts and overlaps injected as the
// physics would report them, and sound assets whose plays are counted per group.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "tests/engine/data/SetField.h"

namespace leveltest {

using Orvane::Systems::Audio::AudioData;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;

class LevelFixture : public ::testing::Test {
 protected:
  // `files`: content files of the case: templates by their path under templates/, asset files by
  // their full path ("assets/...", loaded into the runtime by LoadAssets).
  explicit LevelFixture(const std::map<std::string, std::string>& templates = {}) {
    std::map<std::string, std::string> files = {
        {"templates/AudioSourceTemplate.json", R"({"components": [{"type": "AudioSource"}]})"}};
    for (auto& [path, text] : templates) files[path.rfind("assets/", 0) == 0 ? path : "templates/" + path] = text;
    db = std::make_unique<engine::AssetDatabase>(engine::ContentSource::Memory(files));
    engine::Random::InitState(11);
    ground = Asset<BoolVariable>("PlayerHitGround");
    obstacleHit = Asset<SimpleEvent>("OnObstacleHit");
    obstacleHit->Subscribe(engine::Delegate<>::Function([this] { ++notifications; }));
    body = Solid("Torso", "Player");
  }

  // A sound asset with one single-clip group per key (the first is the group played without a key).
  AudioData* Sound(const std::string& name, const std::vector<std::string>& keys) {
    if (!audio) {
      audio = Asset<Quintel::Systems::Audio::AudioSystem>("AudioSystem");
      audio->audioSourceTemplate = engine::TemplateRef(db->FindTemplate("AudioSourceTemplate"));
      audio->Initialize();
      blip = rt.AddAsset(engine::AudioClip::Create("Blip", std::vector<float>(100, 0.0f), 1, 1000));
    }
    AudioData* data = Asset<AudioData>(name);
    data->audioSystem = audio;
    for (auto& key : keys) {
      Orvane::Systems::Audio::Sounds group;
      group.langKey = key;
      group.clips.push_back({blip, {1, 1}, {1, 1}});
      data->sounds.push_back(group);
    }
    return data;
  }
  // How often the group of `key` was played.
  static int Plays(const AudioData* data, const std::string& key) {
    for (auto& group : data->sounds)
      if (group.langKey == key) return group.lastPlayed;
    return -1;
  }
  void LoadAssets() {
    bool loaded = db->LoadAssets(rt);
    for (auto& e : db->errors()) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(loaded);
  }
  engine::TemplateRef Template(const std::string& name) const { return engine::TemplateRef(db->FindTemplate(name)); }

  template <class T>
  T* Asset(const std::string& name) {
    auto a = std::make_unique<T>();
    a->setName(name);
    return rt.AddAsset(std::move(a));
  }
  // An object with a solid box collider.
  engine::GameObject* Solid(const std::string& name, const std::string& tag = "Untagged",
                            engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->setTag(tag);
    g->AddComponent<engine::BoxCollider>();
    return g;
  }
  engine::GameObject* Trigger(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject* g = Solid(name, tag);
    g->GetComponent<engine::Collider>()->setIsTrigger(true);
    return g;
  }
  // A collision-begin report between the two objects' colliders, to both sides.
  static void Contact(engine::GameObject* a, engine::GameObject* b, engine::Vector3 point = {}) {
    engine::InjectedContact c;
    c.point = point;
    engine::Physics::InjectCollision(*a->GetComponent<engine::Collider>(), *b->GetComponent<engine::Collider>(), c);
  }
  static void Overlap(engine::GameObject* a, engine::GameObject* b) {
    engine::Physics::InjectTrigger(*a->GetComponent<engine::Collider>(), *b->GetComponent<engine::Collider>());
  }
  void Frames(int n, double step = 0.1) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }

  engine::Runtime rt;
  std::unique_ptr<engine::AssetDatabase> db;
  Quintel::Systems::Audio::AudioSystem* audio = nullptr;
  engine::AudioClip* blip = nullptr;
  BoolVariable* ground = nullptr;
  SimpleEvent* obstacleHit = nullptr;
  int notifications = 0;
  engine::GameObject* body = nullptr;
};

}  // namespace leveltest
