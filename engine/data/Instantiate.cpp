#include "engine/data/Instantiate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCopy.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {

// The exact dynamic type decides: a plain Transform is made directly, a subclass through its
// registered factory.
std::unique_ptr<Transform> NewTransformLike(const Transform& t) {
  if (typeid(t) == typeid(Transform)) return std::make_unique<Transform>();
  const TypeInfo* info = TypeRegistry::Instance().Find(typeid(t));
  if (info && info->category == TypeCategory::Transform)
    return std::unique_ptr<Transform>(static_cast<Transform*>(info->createComponent().release()));
  PlatformLog::Error("Cannot copy the transform of '" + t.gameObject()->name() + "': its type " +
                     field_detail::TypeDisplayName(typeid(t)) + " is not registered; a plain Transform is used");
  return std::make_unique<Transform>();
}

using ComponentPairs = std::vector<std::pair<Component*, Component*>>;

GameObject* CloneObjects(GameObject& src, ObjectRemap& map, ComponentPairs& pairs) {
  GameObject* copy = GameObject::CreateDetached(src.name(), NewTransformLike(*src.transform()));
  copy->setTag(src.tag());
  copy->SetActive(src.activeSelf());
  map.Set(&src, copy);
  map.Set(src.transform(), copy->transform());
  pairs.emplace_back(src.transform(), copy->transform());
  for (auto& c : src.components()) {
    if (c.get() == src.transform()) continue;
    const Component& component = *c;
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(component));
    if (!info || !info->createComponent || info->category != TypeCategory::Component) {
      PlatformLog::Error("Cannot copy a component of '" + src.name() + "': its type " +
                         field_detail::TypeDisplayName(typeid(component)) + " is not registered");
      continue;
    }
    std::unique_ptr<Component> made = info->createComponent();
    made->setName(c->name());
    made->setEnabled(c->enabled());
    Component* added = copy->AddComponent(std::move(made));
    map.Set(c.get(), added);
    pairs.emplace_back(c.get(), added);
  }
  for (Transform* child : src.transform()->children()) {
    GameObject* childCopy = CloneObjects(*child->gameObject(), map, pairs);
    childCopy->transform()->SetParent(copy->transform(), false);
  }
  return copy;
}

// The copy of `original` and its descendants, detached, with `map` and `pairs` filled.
GameObject* CloneInto(GameObject& original, ObjectRemap& map, ComponentPairs& pairs) {
  GameObject* root = CloneObjects(original, map, pairs);
  for (auto& [src, dst] : pairs) {
    if (auto* st = dynamic_cast<Transform*>(src)) {
      auto* dt = static_cast<Transform*>(dst);
      dt->setLocalRotation(st->localRotation());
      dt->setLocalScale(st->localScale());
      dt->setLocalPosition(st->localPosition());
    }
    CopyFields(FieldsOf(*dst), FieldsOf(*src), &map);
  }
  return root;
}

// What a clone works with, kept from one Instantiate to the next: the map keeps its nodes and
// the lists keep their capacity, so a clone in the steady state allocates none of them.
// Used until the copy is placed, before any hook of the copy runs (a hook may instantiate).
struct CloneScratch {
  ObjectRemap map;
  ComponentPairs pairs;
};

CloneScratch& Scratch() {
  static thread_local CloneScratch scratch;
  scratch.map.Clear();
  scratch.pairs.clear();
  return scratch;
}

bool CheckOriginal(const GameObject* original) {
  if (IsAlive(original)) return true;
  PlatformLog::Error("Instantiate: the original is null or destroyed");
  return false;
}

// A null parent is valid and means the copy gets no parent; only a destroyed one is refused.
bool CheckParent(const Transform* parent) {
  if (!parent || IsAlive(parent)) return true;
  PlatformLog::Error("Instantiate: the parent is destroyed");
  return false;
}

// Where a copy goes. Without `world` the copy keeps the local values it was cloned with.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  bool withScale = false;
};

// Attaches the copy inactive, so that its pose is set against its final parent (a rectangle's
// anchored position depends on the parent's rectangle), then restores its active flag: Awake
// and OnEnable of the active copies run inside that call, in hierarchy order.
GameObject* Place(std::unique_ptr<GameObject> copy, const Pose* world, Transform* parent) {
  GameObject* root = copy.release();
  bool active = root->activeSelf();
  root->SetActive(false);
  Transform* t = root->transform();
  t->SetParent(parent, false);
  if (world) {
    t->setRotation(world->rotation);
    if (world->withScale) t->setLocalScale(world->scale);
    t->setPosition(world->position);
  }
  root->SetActive(active);
  return root;
}

// The copy of `original` placed; `find`, when given, is an object of the original's tree whose
// copy is returned in `found`.
GameObject* InstantiateImpl(GameObject* original, const Vector3* position, const Quaternion* rotation,
                            Transform* parent, const Object* find = nullptr, Object** found = nullptr) {
  if (!CheckOriginal(original) || !CheckParent(parent)) return nullptr;
  CloneScratch& scratch = Scratch();
  std::unique_ptr<GameObject> copy(CloneInto(*original, scratch.map, scratch.pairs));
  if (find) *found = scratch.map.Find(find);
  Transform* src = original->transform();
  if (position && rotation) {
    Pose pose{*position, *rotation, {}, false};
    return Place(std::move(copy), &pose, parent);
  }
  if (parent) return Place(std::move(copy), nullptr, parent);
  Pose pose{src->position(), src->rotation(), src->lossyScale(), true};
  return Place(std::move(copy), &pose, nullptr);
}

GameObject* TemplateRoot(const Template& t) {
  GameObject* proto = t.prototype();
  if (!proto)
    PlatformLog::Error("Instantiate: template '" + t.name() + "' cannot be instantiated" +
                       (t.fault().empty() ? std::string(": it has faults") : " (" + t.fault() + ")"));
  return proto;
}

}  // namespace

ClonedTree CloneDetached(GameObject& original) {
  ClonedTree tree;
  ComponentPairs pairs;
  tree.root.reset(CloneInto(original, tree.map, pairs));
  return tree;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return InstantiateImpl(original, nullptr, nullptr, parent);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(original, &position, &rotation, parent);
}

GameObject* Instantiate(const Template& original, Transform* parent) {
  GameObject* proto = TemplateRoot(original);
  return proto ? InstantiateImpl(proto, nullptr, nullptr, parent) : nullptr;
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* proto = TemplateRoot(original);
  return proto ? InstantiateImpl(proto, &position, &rotation, parent) : nullptr;
}

// The reference is tested before it is dereferenced for the Template overload.
GameObject* Instantiate(TemplateRef original, Transform* parent) {
  if (!original) {
    PlatformLog::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  return Instantiate(*original.get(), parent);
}

GameObject* Instantiate(TemplateRef original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original) {
    PlatformLog::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  return Instantiate(*original.get(), position, rotation, parent);
}

namespace instantiate_detail {

Component* InstantiateComponent(Component* original, const Vector3* position, const Quaternion* rotation,
                                Transform* parent) {
  if (!IsAlive(original) || !original->gameObject()) {
    PlatformLog::Error("Instantiate: the original is null or destroyed");
    return nullptr;
  }
  Object* copy = nullptr;
  if (!InstantiateImpl(original->gameObject(), position, rotation, parent, original, &copy)) return nullptr;
  return static_cast<Component*>(copy);
}

}  // namespace instantiate_detail

}  // namespace engine
