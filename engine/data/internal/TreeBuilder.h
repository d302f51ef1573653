#pragma once
#ifndef ENGINE_MODULE_DATA
#error "engine/data/internal/ is private to the data module; use the headers in engine/data/"
#endif
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldJson.h"
#include "engine/data/internal/JsonMembers.h"

namespace engine {

// Builds the object trees of one template or scene file, detached; references between objects of
// the file are resolved once the whole file is built.
class TreeBuilder : public ReferenceResolver {
 public:
  TreeBuilder(AssetDatabase& db, DataErrors& errors) : _db(db), _errors(errors) {}

  // Builds one object node under `parent` (null: a detached root). Null on a fault that leaves
  // no object.
  GameObject* BuildNode(const Json& node, const std::string& path, Transform* parent, const std::string& defaultName);
  // Reads every stored field of the built objects.
  void ReadAllFields();
  // Records where each built object came from.
  void RecordLocations() {
    for (auto& [o, path] : _built) _db.RecordLocation(o, _errors.file(), path);
  }

  DataAsset* FindAsset(std::string_view name) const override {
    if (DataAsset* a = _db.FindAsset(name)) return a;
    return Runtime::HasCurrent() ? Runtime::Current().FindAsset(std::string(name)) : nullptr;
  }
  const Template* FindTemplate(std::string_view name) const override { return _db.FindTemplate(name); }
  std::string ExplainMissingAsset(std::string_view name) const override { return _db.ExplainMissingAsset(name); }
  Object* FindObject(std::string_view id) const override {
    auto it = _ids.find(std::string(id));
    return it == _ids.end() ? nullptr : it->second.first;
  }

 private:
  void RegisterId(const Json& owner, const std::string& path, Object* o) {
    std::optional<std::string> id;
    if (!OptString(owner, "id", path, _errors, id) || !id) return;
    if (id->empty()) {
      _errors.Add(JsonPathMember(path, "id"), "an id must not be empty");
      return;
    }
    auto [it, inserted] = _ids.emplace(*id, std::make_pair(o, path));
    if (!inserted)
      _errors.Add(JsonPathMember(path, "id"),
                  "duplicate id " + Quoted(*id) + " (first used at " + it->second.second + ")");
  }
  void ApplyCommon(GameObject* g, const Json& node, const std::string& path);
  GameObject* BuildInstance(const Json& node, const std::string& path);
  void BuildComponents(GameObject* g, const Json& list, const std::string& path);

  struct PendingFields {
    Component* component;
    const Json* fields;
    std::string path;
  };
  struct PendingTransform {
    Transform* transform;
    const Json* json;
    std::string path;
  };

  AssetDatabase& _db;
  DataErrors& _errors;
  std::unordered_map<std::string, std::pair<Object*, std::string>> _ids;
  std::vector<PendingFields> _fields;
  std::vector<PendingTransform> _transforms;
  std::vector<std::pair<Object*, std::string>> _built;
};

}  // namespace engine
