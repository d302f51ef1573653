#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldJson.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

uint64_t Key(const Object* o) { return (uint64_t(o->id().index) << 32) | o->id().generation; }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string StemOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.substr(0, base.size() - 5);  // ".json"
}

// The fault for a type name that no type is registered under: what kind of type was expected
// and, when one is close (a typo, a case slip), the registered name meant.
std::string UnknownType(const std::string& name, TypeCategory wanted) {
  const char* what = wanted == TypeCategory::DataAsset   ? "a registered data asset type"
                     : wanted == TypeCategory::Transform ? "a registered transform type"
                                                         : "a registered component type";
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string a = lower(name);
  std::vector<size_t> row(a.size() + 1);
  auto distance = [&](const std::string& b) {
    for (size_t i = 0; i <= a.size(); ++i) row[i] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t diagonal = row[0];
      row[0] = j;
      for (size_t i = 1; i <= a.size(); ++i) {
        size_t up = row[i];
        row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[a.size()];
  };
  const TypeInfo* best = nullptr;
  size_t bestDistance = std::max<size_t>(2, name.size() / 4) + 1;
  for (const auto& info : TypeRegistry::Instance().types()) {
    if (info->category != wanted) continue;
    size_t d = distance(lower(info->name));
    if (d < bestDistance) {
      best = info.get();
      bestDistance = d;
    }
  }
  std::string message = "unknown type " + Quoted(name) + " (expected " + what;
  if (best) message += "; did you mean " + Quoted(best->name) + "?";
  return message + ")";
}

// Reports members of `obj` that are not in `allowed`.
void CheckMembers(const Json& obj, std::initializer_list<const char*> allowed, const std::string& path,
                  const char* what, DataErrors& errors) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (ok) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    errors.Add(JsonPathMember(path, it.key()),
               "unknown member " + Quoted(it.key()) + " of " + what + "; expected one of: " + list);
  }
}

// An optional string member; false (with a fault) when present but not a string.
bool OptString(const Json& obj, const char* key, const std::string& path, DataErrors& errors,
               std::optional<std::string>& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_string()) {
    errors.Add(JsonPathMember(path, key), std::string("expected a string, found ") +
                                              (it->is_null() ? "null" : it->type_name()));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool OptBool(const Json& obj, const char* key, const std::string& path, DataErrors& errors, std::optional<bool>& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) {
    errors.Add(JsonPathMember(path, key), std::string("expected true or false, found ") + it->type_name());
    return false;
  }
  out = it->get<bool>();
  return true;
}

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
      _errors.Add(JsonPathMember(path, "id"), "duplicate id " + Quoted(*id) + " (first used at " + it->second.second + ")");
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

void TreeBuilder::ApplyCommon(GameObject* g, const Json& node, const std::string& path) {
  std::optional<std::string> name, tag;
  std::optional<bool> active;
  if (OptString(node, "name", path, _errors, name) && name) g->setName(*name);
  if (OptString(node, "tag", path, _errors, tag) && tag) g->setTag(*tag);
  if (OptBool(node, "active", path, _errors, active) && active) g->SetActive(*active);
  if (auto it = node.find("transform"); it != node.end()) {
    if (!it->is_object()) {
      _errors.Add(JsonPathMember(path, "transform"), std::string("expected an object, found ") + it->type_name());
    } else {
      _transforms.push_back({g->transform(), &*it, JsonPathMember(path, "transform")});
    }
  }
  RegisterId(node, path, g);
  _built.emplace_back(g, path);
}

GameObject* TreeBuilder::BuildInstance(const Json& node, const std::string& path) {
  CheckMembers(node, {"template", "name", "id", "tag", "active", "transform"}, path, "a template instance", _errors);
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
  if (t->building()) {
    _errors.Add(refPath, "templates nest in a cycle: " + _db.CycleText(*t));
    return nullptr;
  }
  GameObject* proto = t->prototype();
  if (!proto) {
    _errors.Add(refPath, "template " + Quoted(name) + " has faults (see " + t->file() + ")");
    return nullptr;
  }
  if (auto it = node.find("transform"); it != node.end() && it->is_object() && it->contains("type"))
    _errors.Add(JsonPathMember(JsonPathMember(path, "transform"), "type"),
                "the transform type of a template instance comes from its template");
  ClonedTree tree = CloneDetached(*proto);
  GameObject* g = tree.root.release();
  ApplyCommon(g, node, path);
  return g;
}

GameObject* TreeBuilder::BuildNode(const Json& node, const std::string& path, Transform* parent,
                                   const std::string& defaultName) {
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
    std::unique_ptr<Transform> transform;
    auto t = node.find("transform");
    if (t != node.end() && t->is_object()) {
      std::string typePath = JsonPathMember(JsonPathMember(path, "transform"), "type");
      if (auto type = t->find("type"); type != t->end()) {
        const TypeInfo* info = type->is_string() ? TypeRegistry::Instance().Find(type->get<std::string>()) : nullptr;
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
        for (size_t i = 0; i < ch->size(); ++i) BuildNode((*ch)[i], JsonPathIndex(chPath, i), g->transform(), "GameObject");
      }
    }
  }
  if (parent) g->transform()->SetParent(parent, false);
  return g;
}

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
    if (info->category == TypeCategory::DataAsset) {
      _errors.Add(typePath, Quoted(info->name) + " is a data asset type, not a component type");
      continue;
    }
    if (info->category == TypeCategory::Transform) {
      _errors.Add(typePath, Quoted(info->name) + " is a transform type: give it as the object's \"transform\" type");
      continue;
    }
    std::unique_ptr<Component> made = info->createComponent();
    std::optional<bool> enabled;
    if (OptBool(c, "enabled", cPath, _errors, enabled) && enabled) made->setEnabled(*enabled);
    Component* added = g->AddComponent(std::move(made));
    RegisterId(c, cPath, added);
    _built.emplace_back(added, cPath);
    if (auto f = c.find("fields"); f != c.end()) _fields.push_back({added, &*f, JsonPathMember(cPath, "fields")});
  }
}

void TreeBuilder::ReadAllFields() {
  ReadOptions options;
  options.resolver = this;
  for (auto& p : _transforms) {
    TransformBase base;
    Transform* t = p.transform;
    base.localPosition = t->localPosition();
    base.localRotation = t->localRotation();
    base.localEulerAngles = t->localEulerAngles();
    base.localScale = t->localScale();
    Json fields = *p.json;
    fields.erase("type");
    bool euler = fields.contains("localEulerAngles");
    if (euler && fields.contains("localRotation")) {
      _errors.Add(JsonPathMember(p.path, "localEulerAngles"), "give either localRotation or localEulerAngles, not both");
      continue;
    }
    TransformFields combined{&base, t};
    if (!ReadFields(FieldSet{&combined, &TransformFields::Visit}, fields, _errors, p.path, options)) continue;
    if (fields.contains("localScale")) t->setLocalScale(base.localScale);
    if (fields.contains("localRotation")) t->setLocalRotation(base.localRotation);
    if (euler) t->setLocalEulerAngles(base.localEulerAngles);
    if (fields.contains("localPosition")) t->setLocalPosition(base.localPosition);
  }
  for (auto& p : _fields) ReadFields(FieldsOf(*p.component), *p.fields, _errors, p.path, options);
}

// ---- Template ----

Template::Template(AssetDatabase* db, std::string name, std::string file)
    : _db(db), _name(std::move(name)), _file(std::move(file)) {}

Template::~Template() = default;

GameObject* Template::prototype() const {
  if (_state == State::Unbuilt) _db->BuildTemplate(*this);
  return _state == State::Built ? _prototype.get() : nullptr;
}

// ---- AssetDatabase ----

AssetDatabase::AssetDatabase(std::unique_ptr<ContentSource> source) : _source(std::move(source)) {}
AssetDatabase::AssetDatabase(const std::filesystem::path& contentDir)
    : AssetDatabase(ContentSource::Directory(contentDir)) {}

AssetDatabase::~AssetDatabase() {
  // Template prototypes and checked scene objects are detached trees: deleting them runs no
  // hooks. Checked assets were never enabled.
  _checkedScene.clear();
  _templates.clear();
  _checkedAssets.clear();
}

void AssetDatabase::AddErrors(const DataErrors& errors) {
  for (auto& e : errors.errors()) {
    if (_logFaults) PlatformLog::Error(e.ToString());
    _errors.push_back(e);
  }
}

void AssetDatabase::RecordLocation(const Object* o, std::string file, std::string path) {
  _locations[Key(o)] = DataLocation{std::move(file), std::move(path)};
}

const DataLocation* AssetDatabase::Locate(const Object* o) const {
  if (!o) return nullptr;
  auto it = _locations.find(Key(o));
  return it == _locations.end() ? nullptr : &it->second;
}

void AssetDatabase::Scan() {
  if (_scanned) return;
  _scanned = true;
  for (const std::string& path : _source->ListJsonFiles()) {
    if (path == kSceneFile) {
      _hasScene = true;
    } else if (StartsWith(path, kAssetsDir)) {
      _assetFiles.push_back(path);
    } else if (StartsWith(path, kTemplatesDir)) {
      std::string name = StemOf(path);
      if (auto it = _templatesByName.find(name); it != _templatesByName.end()) {
        DataErrors e(path);
        e.Add("$", "duplicate template name " + Quoted(name) + " (also " + it->second->file() + ")");
        AddErrors(e);
        continue;
      }
      _templates.push_back(std::unique_ptr<Template>(new Template(this, name, path)));
      _templatesByName.emplace(name, _templates.back().get());
    }
  }
}

bool AssetDatabase::hasScene() const {
  const_cast<AssetDatabase*>(this)->Scan();
  return _hasScene;
}

const Template* AssetDatabase::FindTemplate(std::string_view name) const {
  const_cast<AssetDatabase*>(this)->Scan();
  auto it = _templatesByName.find(std::string(name));
  return it == _templatesByName.end() ? nullptr : it->second;
}

DataAsset* AssetDatabase::FindAsset(std::string_view name) const {
  auto it = _assetsByName.find(std::string(name));
  return it == _assetsByName.end() ? nullptr : it->second;
}

std::string AssetDatabase::ExplainMissingAsset(std::string_view name) const {
  auto it = _leftOut.find(std::string(name));
  if (it == _leftOut.end()) return {};
  return "asset " + Quoted(name) + " is left out: its file " + it->second + " has faults";
}

std::string AssetDatabase::CycleText(const Template& closing) const {
  std::string s;
  bool in = false;
  for (const Template* t : _building) {
    in = in || t == &closing;
    if (in) s += t->name() + " -> ";
  }
  return s + closing.name();
}

namespace {

struct StagedAsset {
  std::unique_ptr<DataAsset> asset;
  const Json* fields = nullptr;
  std::string path;
};
struct StagedFile {
  std::string path;
  Json json;
  std::vector<StagedAsset> assets;
  DataErrors errors;
  bool failed = false;
};

class StagingResolver : public ReferenceResolver {
 public:
  StagingResolver(const std::unordered_map<std::string, DataAsset*>& staged, const AssetDatabase& db, Runtime* rt)
      : _staged(staged), _db(db), _rt(rt) {}
  DataAsset* FindAsset(std::string_view name) const override {
    auto it = _staged.find(std::string(name));
    if (it != _staged.end()) return it->second;
    if (DataAsset* a = _db.FindAsset(name)) return a;
    return _rt ? _rt->FindAsset(std::string(name)) : nullptr;
  }
  const Template* FindTemplate(std::string_view name) const override { return _db.FindTemplate(name); }

 private:
  const std::unordered_map<std::string, DataAsset*>& _staged;
  const AssetDatabase& _db;
  Runtime* _rt;
};

}  // namespace

bool AssetDatabase::StageAssets(Runtime* rt, std::vector<std::unique_ptr<DataAsset>>& out) {
  Scan();
  std::vector<StagedFile> files;
  std::unordered_map<std::string, std::string> firstDefined;  // name -> "file at path"
  for (const std::string& path : _assetFiles) {
    StagedFile& f = files.emplace_back();
    f.path = path;
    f.errors = DataErrors(path);
    std::string readError;
    std::optional<std::string> text = _source->Read(path, readError);
    ++_filesRead;
    if (!text) {
      f.errors.Add("$", readError);
      f.failed = true;
      continue;
    }
    std::optional<Json> json = ParseJson(*text, f.errors);
    if (!json) {
      f.failed = true;
      continue;
    }
    f.json = std::move(*json);
    if (!f.json.is_object()) {
      f.errors.Add("$", std::string("expected an object with the member \"assets\", found ") + f.json.type_name());
      f.failed = true;
      continue;
    }
    CheckMembers(f.json, {"assets"}, "$", "an asset file", f.errors);
    auto list = f.json.find("assets");
    if (list == f.json.end() || !list->is_array()) {
      f.errors.Add("$.assets", "expected an array of assets");
      f.failed = true;
      continue;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& e = (*list)[i];
      std::string ePath = JsonPathIndex("$.assets", i);
      if (!e.is_object()) {
        f.errors.Add(ePath, std::string("expected an object (an asset), found ") + e.type_name());
        continue;
      }
      CheckMembers(e, {"type", "name", "fields"}, ePath, "an asset", f.errors);
      std::optional<std::string> type, name;
      if (!OptString(e, "type", ePath, f.errors, type) || !OptString(e, "name", ePath, f.errors, name)) continue;
      if (!type) {
        f.errors.Add(ePath, "missing member \"type\" (the asset's type name)");
        continue;
      }
      if (!name || name->empty()) {
        f.errors.Add(name ? JsonPathMember(ePath, "name") : ePath, "missing member \"name\" (the asset's unique name)");
        continue;
      }
      std::string where = path + " at " + ePath;
      if (auto [it, inserted] = firstDefined.emplace(*name, where); !inserted) {
        f.errors.Add(JsonPathMember(ePath, "name"), "duplicate asset name " + Quoted(*name) + " (first defined in " +
                                                         it->second + ")");
        continue;
      }
      if (FindAsset(*name) || (rt && rt->FindAsset(*name))) {
        f.errors.Add(JsonPathMember(ePath, "name"), "duplicate asset name " + Quoted(*name) + " (already loaded)");
        continue;
      }
      const TypeInfo* info = TypeRegistry::Instance().Find(*type);
      if (!info) {
        f.errors.Add(JsonPathMember(ePath, "type"), UnknownType(*type, TypeCategory::DataAsset));
        continue;
      }
      if (info->category != TypeCategory::DataAsset) {
        f.errors.Add(JsonPathMember(ePath, "type"), Quoted(info->name) + " is a component type, not a data asset type");
        continue;
      }
      StagedAsset& s = f.assets.emplace_back();
      s.asset = info->createAsset();
      s.asset->setName(*name);
      s.path = ePath;
      if (auto fields = e.find("fields"); fields != e.end()) s.fields = &*fields;
    }
    if (!f.errors.empty()) f.failed = true;
  }

  // Read every created asset's fields, references resolved among all created assets, so that
  // each fault is reported where it is.
  {
    std::unordered_map<std::string, DataAsset*> all;
    for (auto& f : files)
      for (auto& s : f.assets) all.emplace(s.asset->name(), s.asset.get());
    StagingResolver resolver(all, *this, rt);
    ReadOptions options;
    options.resolver = &resolver;
    for (auto& f : files) {
      for (auto& s : f.assets)
        if (s.fields) ReadFields(FieldsOf(*s.asset), *s.fields, f.errors, JsonPathMember(s.path, "fields"), options);
      if (!f.errors.empty()) f.failed = true;
    }
  }

  // A file that fails takes its assets out; files referring to them are left out in turn.
  std::unordered_map<const DataAsset*, const StagedFile*> owner;
  for (auto& f : files)
    for (auto& s : f.assets) owner.emplace(s.asset.get(), &f);
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& f : files) {
      if (f.failed) continue;
      for (auto& s : f.assets) {
        VisitValues(FieldsOf(*s.asset), JsonPathMember(s.path, "fields"),
                    [&](const std::string& path, const FieldType& type, void* value) {
                      if (type.kind != FieldKind::Asset) return;
                      auto it = owner.find(type.getAsset(value));
                      if (it == owner.end() || !it->second->failed) return;
                      f.errors.Add(path, "asset " + Quoted(type.getAsset(value)->name()) + " is left out: its file " +
                                             it->second->path + " has faults");
                    });
      }
      if (!f.errors.empty()) {
        f.failed = true;
        changed = true;
      }
    }
  }

  bool clean = true;
  for (auto& f : files) {
    AddErrors(f.errors);
    if (f.failed) {
      clean = false;
      for (auto& s : f.assets) _leftOut.emplace(s.asset->name(), f.path);
      continue;
    }
    for (auto& s : f.assets) {
      RecordLocation(s.asset.get(), f.path, s.path);
      _assetsByName.emplace(s.asset->name(), s.asset.get());
      _assetOrder.push_back(s.asset.get());
      out.push_back(std::move(s.asset));
    }
  }
  return clean;
}

bool AssetDatabase::LoadAssets(Runtime& rt) {
  std::vector<std::unique_ptr<DataAsset>> staged;
  bool clean = StageAssets(&rt, staged);
  for (auto& a : staged) rt.AddAsset(std::move(a));
  return clean;
}

GameObject* AssetDatabase::BuildTemplate(const Template& t) {
  if (t._state != Template::State::Unbuilt) return t._prototype.get();
  t._state = Template::State::Building;
  _building.push_back(&t);
  DataErrors errors(t.file());
  std::unique_ptr<GameObject> root;
  std::string readError;
  std::optional<std::string> text = _source->Read(t.file(), readError);
  ++_filesRead;
  std::optional<Json> json;
  if (!text) errors.Add("$", readError);
  else json = ParseJson(*text, errors);
  TreeBuilder builder(*this, errors);
  if (json) {
    root.reset(builder.BuildNode(*json, "$", nullptr, t.name()));
    if (root) builder.ReadAllFields();
  }
  _building.pop_back();
  if (!errors.empty() || !root) {
    t._state = Template::State::Failed;
    AddErrors(errors);
    return nullptr;
  }
  builder.RecordLocations();
  t._prototype = std::move(root);
  t._state = Template::State::Built;
  return t._prototype.get();
}

bool AssetDatabase::BuildScene(std::vector<std::unique_ptr<GameObject>>& roots) {
  Scan();
  if (!_hasScene) return true;
  DataErrors errors(kSceneFile);
  std::string readError;
  std::optional<std::string> text = _source->Read(kSceneFile, readError);
  ++_filesRead;
  std::optional<Json> json;
  if (!text) errors.Add("$", readError);
  else json = ParseJson(*text, errors);
  TreeBuilder builder(*this, errors);
  if (json) {
    if (!json->is_object()) {
      errors.Add("$", std::string("expected an object with the member \"objects\", found ") + json->type_name());
    } else {
      CheckMembers(*json, {"objects"}, "$", "the scene file", errors);
      auto objects = json->find("objects");
      if (objects == json->end() || !objects->is_array()) {
        errors.Add("$.objects", "expected an array of game objects");
      } else {
        for (size_t i = 0; i < objects->size(); ++i)
          if (GameObject* g = builder.BuildNode((*objects)[i], JsonPathIndex("$.objects", i), nullptr, "GameObject"))
            roots.emplace_back(g);
        builder.ReadAllFields();
      }
    }
  }
  if (!errors.empty()) {
    roots.clear();
    AddErrors(errors);
    return false;
  }
  builder.RecordLocations();
  return true;
}

bool AssetDatabase::LoadScene(Runtime&) {
  std::vector<std::unique_ptr<GameObject>> roots;
  if (!BuildScene(roots)) return false;
  for (auto& r : roots) {
    GameObject* g = r.release();
    _sceneRoots.push_back(g);
    g->transform()->SetParent(nullptr, false);
  }
  return true;
}

bool AssetDatabase::Load(Runtime& rt) {
  bool assets = LoadAssets(rt);
  bool scene = LoadScene(rt);
  return assets && scene;
}

bool AssetDatabase::Check() {
  size_t before = _errors.size();
  StageAssets(nullptr, _checkedAssets);
  for (auto& t : _templates) t->prototype();
  BuildScene(_checkedScene);
  for (auto& r : _checkedScene) _sceneRoots.push_back(r.get());
  return _errors.size() == before;
}

}  // namespace engine
