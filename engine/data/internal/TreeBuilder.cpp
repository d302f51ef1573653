/*
 * Builds detached object trees from the JSON of content files in two passes. BuildNode creates
 * objects and components recursively, registers their ids and queues their transform and field
 * JSON. ReadAllFields then reads the queued values with the builder as resolver, so it must run
 * once the objects that references may name exist. The queues point into the JSON document, which
 * has to stay alive and unchanged until then. Faults are collected along the way, and building
 * goes on where it can.
 */
#include "engine/data/internal/TreeBuilder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/internal/JsonMembers.h"
#include "engine/data/internal/UnknownType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {

// The base values of a transform, read beside the transform type's own stored fields.
struct TransformBase {
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localEulerAngles;
  Vector3 localScale{1, 1, 1};
  void VisitFields(FieldVisitor& v) {
    v.Field("localPosition", localPosition);
    v.Field("localRotation", localRotation);
    v.Field("localEulerAngles", localEulerAngles);
    v.Field("localScale", localScale);
  }
};
// Presents the base values and the transform type's own fields as one field set, so a single
// ReadFields call covers the one JSON object that holds both.
struct TransformFields {
  TransformBase* base;
  Transform* transform;
  static void Visit(void* p, FieldVisitor& v) {
    auto* self = static_cast<TransformFields*>(p);
    self->base->VisitFields(v);
    self->transform->VisitFields(v);
  }
};

}  // namespace

void TreeBuilder::ApplyCommon(GameObject* g, const Json& node, const std::string& path) {
  std::optional<std::string> name, tag;
  std::optional<bool> active;
  // Set only when present and a string. An instance that leaves the name out keeps the one copied
  // from its template; tag and active work the same way.
  if (OptString(node, "name", path, _errors, name) && name) g->setName(*name);
  if (OptString(node, "tag", path, _errors, tag) && tag) g->setTag(*tag);
  if (OptBool(node, "active", path, _errors, active) && active) g->SetActive(*active);
  if (auto it = node.find("transform"); it != node.end()) {
    if (!it->is_object()) {
      _errors.Add(JsonPathMember(path, "transform"), std::string("expected an object, found ") + it->type_name());
    } else {
      // Queued, not read: its fields may refer to objects that are not built yet.
      _transforms.push_back({g->transform(), &*it, JsonPathMember(path, "transform")});
    }
  }
  RegisterId(node, path, g);
  _built.emplace_back(g, path);
}

GameObject* TreeBuilder::BuildInstance(const Json& node, const std::string& path) {
  CheckMembers(node, {"template", "name", "id", "tag", "active", "transform"}, path, "a template instance", _errors);
  // The const operator[] needs the member to exist; BuildNode calls this only after finding
  // "template".
  const Json& ref = node["template"];
  std::string refPath = JsonPathMember(path, "template");
  if (!ref.is_string()) {
    _errors.Add(refPath, std::string("expected a template name, found ") + ref.type_name());
    return nullptr;
  }
  const std::string& name = ref.get_ref<const std::string&>();
  const Template* t = _db.FindTemplate(name);
  if (!t) {
    _errors.Add(refPath, "no template named " + Quoted(name));
    return nullptr;
  }
  // Tested before prototype(), which returns null for a template still being built. A cycle, such
  // as A nesting B and B nesting A, would otherwise be reported as a template with faults.
  if (t->building()) {
    _errors.Add(refPath, "templates nest in a cycle: " + _db.CycleText(*t));
    return nullptr;
  }
  GameObject* proto = t->prototype();
  if (!proto) {
    _errors.Add(refPath, "template " + Quoted(name) + " has faults (see " + t->file() + ")");
    return nullptr;
  }
  // Adds a fault but still builds the instance; ReadAllFields drops the member before it reads the
  // transform.
  if (auto it = node.find("transform"); it != node.end() && it->is_object() && it->contains("type"))
    _errors.Add(JsonPathMember(JsonPathMember(path, "transform"), "type"),
                "the transform type of a template instance comes from its template");
  // Changes made by this node go to the copy, so the shared prototype stays as its file describes
  // it.
  ClonedTree tree = CloneDetached(*proto);
  // Ownership leaves the ClonedTree here and passes on with the raw pointer.
  GameObject* g = tree.root.release();
  ApplyCommon(g, node, path);
  return g;
}

GameObject* TreeBuilder::BuildNode(const Json& node, const std::string& path, Transform* parent,
                                   const std::string& defaultName) {
  // A node that is no object, or an instance whose template cannot be used, gives null. Lesser
  // faults are recorded and the object is still returned.
  if (!node.is_object()) {
    _errors.Add(path, std::string("expected an object (a game object), found ") + node.type_name());
    return nullptr;
  }
  GameObject* g = nullptr;
  if (node.contains("template")) {
    g = BuildInstance(node, path);
    if (!g) return nullptr;
  } else {
    CheckMembers(node, {"name", "id", "tag", "active", "transform", "components", "children"}, path, "a game object",
                 _errors);
    // Stays null when no type is given or the type has a fault. The object is built regardless, so
    // faults in its components and children are found in the same run.
    std::unique_ptr<Transform> transform;
    auto t = node.find("transform");
    if (t != node.end() && t->is_object()) {
      std::string typePath = JsonPathMember(JsonPathMember(path, "transform"), "type");
      if (auto type = t->find("type"); type != t->end()) {
        const TypeInfo* info = type->is_string() ? TypeRegistry::Instance().Find(type->get<std::string>()) : nullptr;
        // Must come first, because `info` is also null for a type that is not a string.
        if (!type->is_string())
          _errors.Add(typePath, std::string("expected a type name, found ") + type->type_name());
        else if (!info)
          _errors.Add(typePath, UnknownType(type->get<std::string>(), TypeCategory::Transform));
        else if (info->category != TypeCategory::Transform)
          _errors.Add(typePath, Quoted(info->name) + " is not a transform type");
        else
          transform.reset(static_cast<Transform*>(info->createComponent().release()));
      }
    }
    g = GameObject::CreateDetached(defaultName, std::move(transform));
    ApplyCommon(g, node, path);
    if (auto c = node.find("components"); c != node.end()) BuildComponents(g, *c, JsonPathMember(path, "components"));
    if (auto ch = node.find("children"); ch != node.end()) {
      std::string chPath = JsonPathMember(path, "children");
      if (!ch->is_array()) {
        _errors.Add(chPath, std::string("expected an array of game objects, found ") + ch->type_name());
      } else {
        // The result is not needed, as a child attaches itself to the parent passed in. A child
        // that fails is left out and its siblings are still built.
        for (size_t i = 0; i < ch->size(); ++i)
          BuildNode((*ch)[i], JsonPathIndex(chPath, i), g->transform(), "GameObject");
      }
    }
  }
  // Runs after the node's own children are attached, so a subtree is complete before it joins its
  // parent.
  if (parent) g->transform()->SetParent(parent, false);
  return g;
}

// An entry with no usable type is reported and skipped, and the rest of the list is still built.
void TreeBuilder::BuildComponents(GameObject* g, const Json& list, const std::string& path) {
  if (!list.is_array()) {
    _errors.Add(path, std::string("expected an array of components, found ") + list.type_name());
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string cPath = JsonPathIndex(path, i);
    if (!c.is_object()) {
      _errors.Add(cPath, std::string("expected an object (a component), found ") + c.type_name());
      continue;
    }
    CheckMembers(c, {"type", "id", "enabled", "fields"}, cPath, "a component", _errors);
    std::string typePath = JsonPathMember(cPath, "type");
    auto type = c.find("type");
    if (type == c.end()) {
      _errors.Add(cPath, "missing member \"type\" (the component's type name)");
      continue;
    }
    if (!type->is_string()) {
      _errors.Add(typePath, std::string("expected a type name, found ") + type->type_name());
      continue;
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(type->get<std::string>());
    if (!info) {
      _errors.Add(typePath, UnknownType(type->get<std::string>(), TypeCategory::Component));
      continue;
    }
    // Data asset types have a null createComponent, so this test has to precede the call below.
    if (info->category == TypeCategory::DataAsset) {
      _errors.Add(typePath, Quoted(info->name) + " is a data asset type, not a component type");
      continue;
    }
    // A transform type could be created here, but the object already received its transform in
    // BuildNode.
    if (info->category == TypeCategory::Transform) {
      _errors.Add(typePath, Quoted(info->name) + " is a transform type: give it as the object's \"transform\" type");
      continue;
    }
    std::unique_ptr<Component> made = info->createComponent();
    std::optional<bool> enabled;
    // Set before AddComponent, so the component is attached with its final flag.
    if (OptBool(c, "enabled", cPath, _errors, enabled) && enabled) made->setEnabled(*enabled);
    Component* added = g->AddComponent(std::move(made));
    RegisterId(c, cPath, added);
    _built.emplace_back(added, cPath);
    // Left for ReadAllFields for the same reason as the transforms.
    if (auto f = c.find("fields"); f != c.end()) _fields.push_back({added, &*f, JsonPathMember(cPath, "fields")});
  }
}

void TreeBuilder::ReadAllFields() {
  ReadOptions options;
  options.resolver = this;
  for (auto& p : _transforms) {
    TransformBase base;
    Transform* t = p.transform;
    // Starting from the transform's current values gives ReadFields the template's values as
    // defaults in an instance.
    base.localPosition = t->localPosition();
    base.localRotation = t->localRotation();
    base.localEulerAngles = t->localEulerAngles();
    base.localScale = t->localScale();
    // A copy, so that erasing "type" leaves the document intact. BuildNode has already used that
    // member and it is not a field.
    Json fields = *p.json;
    fields.erase("type");
    bool euler = fields.contains("localEulerAngles");
    // Both members set the same rotation. If both were let through, the Euler angles, applied
    // later, would silently win.
    if (euler && fields.contains("localRotation")) {
      _errors.Add(JsonPathMember(p.path, "localEulerAngles"),
                  "give either localRotation or localEulerAngles, not both");
      continue;
    }
    TransformFields combined{&base, t};
    // On a failed read the four base values of the transform are not touched.
    if (!ReadFields(FieldSet{&combined, &TransformFields::Visit}, fields, _errors, p.path, options)) continue;
    // The setters run just for members the JSON gives. With {"localPosition": ...} alone, rotation
    // and scale are never written back, so they cannot drift through a conversion.
    if (fields.contains("localScale")) t->setLocalScale(base.localScale);
    if (fields.contains("localRotation")) t->setLocalRotation(base.localRotation);
    if (euler) t->setLocalEulerAngles(base.localEulerAngles);
    if (fields.contains("localPosition")) t->setLocalPosition(base.localPosition);
  }
  // Component fields are read straight into the components, after the transforms. The result is
  // ignored because faults are already in _errors and the next component should still be read.
  for (auto& p : _fields) ReadFields(FieldsOf(*p.component), *p.fields, _errors, p.path, options);
}

}  // namespace engine
