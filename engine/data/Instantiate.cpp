#include "engine/data/Instantiate.h"

#include <memory>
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

std::unique_ptr<Transform> NewTransformLike(const Transform& t) {
  if (typeid(t) == typeid(Transform)) return std::make_unique<Transform>();
  const TypeInfo* info = TypeRegistry::Instance().Find(typeid(t));
  if (info && info->category == TypeCategory::Transform)
    return std::unique_ptr<Transform>(static_cast<Transform*>(info->createComponent().release()));
  PlatformLog::Error("Cannot copy the transform of '" + t.gameObject()->name() + "': its type " +
                     field_detail::TypeDisplayName(typeid(t)) + " is not registered; a plain Transform is used");
  return std::make_unique<Transform>();
}

GameObject* CloneObjects(GameObject& src, ObjectRemap& map, std::vector<std::pair<Component*, Component*>>& pairs) {
  GameObject* copy = GameObject::CreateDetached(src.name(), NewTransformLike(*src.transform()));
  copy->setTag(src.tag());
  copy->SetActive(src.activeSelf());
  map[&src] = copy;
  map[src.transform()] = copy->transform();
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
    map[c.get()] = added;
    pairs.emplace_back(c.get(), added);
  }
  for (Transform* child : src.transform()->children()) {
    GameObject* childCopy = CloneObjects(*child->gameObject(), map, pairs);
    childCopy->transform()->SetParent(copy->transform(), false);
  }
  return copy;
}

bool CheckOriginal(const GameObject* original) {
  if (IsAlive(original)) return true;
  PlatformLog::Error("Instantiate: the original is null or destroyed");
  return false;
}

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
GameObject* Place(ClonedTree&& tree, const Pose* world, Transform* parent) {
  GameObject* root = tree.root.release();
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

GameObject* InstantiateImpl(GameObject* original, const Vector3* position, const Quaternion* rotation,
                            Transform* parent, ObjectRemap* mapOut) {
  if (!CheckOriginal(original) || !CheckParent(parent)) return nullptr;
  ClonedTree tree = CloneDetached(*original);
  if (mapOut) *mapOut = tree.map;
  Transform* src = original->transform();
  if (position && rotation) {
    Pose pose{*position, *rotation, {}, false};
    return Place(std::move(tree), &pose, parent);
  }
  if (parent) return Place(std::move(tree), nullptr, parent);
  Pose pose{src->position(), src->rotation(), src->lossyScale(), true};
  return Place(std::move(tree), &pose, nullptr);
}

GameObject* TemplateRoot(const Template& t) {
  GameObject* proto = t.prototype();
  if (!proto) PlatformLog::Error("Instantiate: template '" + t.name() + "' has faults and cannot be instantiated");
  return proto;
}

}  // namespace

ClonedTree CloneDetached(GameObject& original) {
  ClonedTree tree;
  std::vector<std::pair<Component*, Component*>> pairs;
  tree.root.reset(CloneObjects(original, tree.map, pairs));
  for (auto& [src, dst] : pairs) {
    if (auto* st = dynamic_cast<Transform*>(src)) {
      auto* dt = static_cast<Transform*>(dst);
      dt->setLocalRotation(st->localRotation());
      dt->setLocalScale(st->localScale());
      dt->setLocalPosition(st->localPosition());
    }
    CopyFields(FieldsOf(*dst), FieldsOf(*src), &tree.map);
  }
  return tree;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return InstantiateImpl(original, nullptr, nullptr, parent, nullptr);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(original, &position, &rotation, parent, nullptr);
}

GameObject* Instantiate(const Template& original, Transform* parent) {
  GameObject* proto = TemplateRoot(original);
  return proto ? InstantiateImpl(proto, nullptr, nullptr, parent, nullptr) : nullptr;
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* proto = TemplateRoot(original);
  return proto ? InstantiateImpl(proto, &position, &rotation, parent, nullptr) : nullptr;
}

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
  ObjectRemap map;
  GameObject* root = InstantiateImpl(original->gameObject(), position, rotation, parent, &map);
  if (!root) return nullptr;
  auto it = map.find(original);
  return it == map.end() ? nullptr : static_cast<Component*>(it->second);
}

}  // namespace instantiate_detail

}  // namespace engine
