#pragma once
// Small component and asset types for the data layer's tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"

namespace datatest {

// Every hook call, as "Hook:objectName", in call order.
std::vector<std::string>& HookLog();

// A counter asset shaped like a reactive variable, with a reference to another counter.
class Counter : public engine::DataAsset {
 public:
  int32_t defaultValue = 0;
  int32_t val = 0;
  Counter* next = nullptr;
  void OnEnable() override { HookLog().push_back("OnEnable:" + name()); }
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("defaultValue", defaultValue);
    v.Field("val", val);
    v.Field("next", next);
  }
};

// An asset holding a template reference.
class Spawner : public engine::DataAsset {
 public:
  engine::TemplateRef prefab;
  std::vector<Counter*> counters;
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("prefab", prefab);
    v.Field("counters", counters);
  }
};

// A behaviour with references of every object kind and a record of its hooks.
class Probe : public engine::Behaviour {
 public:
  int32_t value = 0;
  engine::Handle<engine::GameObject> other;
  engine::Handle<engine::Transform> mark;
  engine::Handle<Probe> peer;
  std::vector<engine::Handle<Probe>> peers;
  Counter* counter = nullptr;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("value", value);
    v.Field("other", other);
    v.Field("mark", mark);
    v.Field("peer", peer);
    v.Field("peers", peers);
    v.Field("counter", counter);
  }
  void Awake() override { HookLog().push_back("Awake:" + gameObject()->name()); }
  void OnEnable() override { HookLog().push_back("OnEnable:" + gameObject()->name()); }
  void Start() override { HookLog().push_back("Start:" + gameObject()->name()); }
};

// A second component type, for references that name an object of the wrong kind.
class Marker : public engine::Component {
 public:
  std::string label;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("label", label); }
};

}  // namespace datatest
