/*
 * Turns JSON content into engine objects along three paths: asset files, templates and the scene.
 * Scan sorts the source's file list once, and StageAssets, BuildScene and the template lookup call
 * it before they use the result. Asset files pass together through StageFile, ReadStagedFields and
 * LeaveOutDependants, so an asset may refer to one in a later file; only then does StageAssets
 * hand over the assets of files that did not fail. Templates and the scene go through a
 * TreeBuilder, which builds the nodes first and reads their fields afterwards. All paths collect
 * their faults in _errors and the origin of kept objects in _locations.
 */
#include "engine/data/AssetDatabase.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/FieldWalk.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/internal/JsonMembers.h"
#include "engine/data/internal/TreeBuilder.h"
#include "engine/data/internal/UnknownType.h"

namespace engine {

namespace {

// The index fills the high 32 bits and the generation the low ones: index 3, generation 2 gives
// 0x300000002. Two objects that share an index but differ in generation therefore have separate
// locations.
uint64_t Key(const Object* o) { return (uint64_t(o->id().index) << 32) | o->id().generation; }

// substr cuts its count to the length of `s`, so a string shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// For "templates/ui/Toast.json" the last slash is at 12, the base is "Toast.json" with 10
// characters, and the first 5 remain: "Toast". Relies on the path ending in the five characters of
// ".json".
std::string StemOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.substr(0, base.size() - 5);  // ".json"
}

}  // namespace

AssetDatabase::AssetDatabase(std::unique_ptr<ContentSource> source) : _source(std::move(source)) {}
AssetDatabase::AssetDatabase(const std::filesystem::path& contentDir)
    : AssetDatabase(ContentSource::Directory(contentDir)) {}

AssetDatabase::~AssetDatabase() {
  // Template prototypes and checked scene objects are detached trees: deleting them runs no
  // hooks. Checked assets were never enabled.
  _checkedScene.clear();
  _templates.clear();
  _standIns.clear();
  _checkedAssets.clear();
}

// Logging happens as a fault is added, so setLogFaults affects only later ones. The order of
// adding matters: firstCause() falls back to the front of _errors.
void AssetDatabase::AddErrors(const DataErrors& errors) {
  for (auto& e : errors.errors()) {
    if (_logFaults) PlatformLog::Error(e.ToString());
    _errors.push_back(e);
  }
}

void AssetDatabase::RecordLocation(const Object* o, std::string file, std::string path) {
  _locations[Key(o)] = DataLocation{std::move(file), std::move(path)};
}

// The pointer leads into the map. Recording other objects does not move it, because unordered_map
// keeps its elements in place when it grows.
const DataLocation* AssetDatabase::Locate(const Object* o) const {
  if (!o) return nullptr;
  auto it = _locations.find(Key(o));
  return it == _locations.end() ? nullptr : &it->second;
}

void AssetDatabase::Scan() {
  if (_scanned) return;
  _scanned = true;
  // The list is read once per database, so files that appear later are not picked up. Paths that
  // match none of the three cases are ignored.
  for (const std::string& path : _source->ListJsonFiles()) {
    if (path == kSceneFile) {
      _hasScene = true;
    } else if (StartsWith(path, kAssetsDir)) {
      _assetFiles.push_back(path);
    } else if (StartsWith(path, kTemplatesDir)) {
      std::string name = StemOf(path);
      // Only the stem counts, so templates/a/Toast.json and templates/b/Toast.json clash. The one
      // listed first keeps the name; the other is reported and gets no Template.
      if (auto it = _templatesByName.find(name); it != _templatesByName.end()) {
        DataErrors e(path);
        e.Add("$", "duplicate template name " + Quoted(name) + " (also " + it->second->file() + ")");
        AddErrors(e);
        continue;
      }
      _templates.push_back(std::unique_ptr<Template>(new Template(this, name, path)));
      // The map borrows what _templates owns. Growing the vector moves the unique_ptrs but not the
      // templates they point to.
      _templatesByName.emplace(name, _templates.back().get());
    }
  }
}

bool AssetDatabase::hasScene() const {
  // The scan is lazy, so even this const query may fill the file lists and add faults for
  // duplicate template names.
  const_cast<AssetDatabase*>(this)->Scan();
  return _hasScene;
}

const Template* AssetDatabase::FindTemplate(std::string_view name) const {
  const_cast<AssetDatabase*>(this)->Scan();
  auto it = _templatesByName.find(std::string(name));
  return it == _templatesByName.end() ? nullptr : it->second;
}

const Template* AssetDatabase::MissingTemplate(std::string name, std::string fault) {
  auto& t = _standIns.emplace_back(new Template(this, std::move(name), std::string()));
  t->_state = Template::State::Failed;
  t->_fault = std::move(fault);
  return t.get();
}

// Staged assets are not found here until StageAssets has accepted their file, which is why
// StagingResolver looks in its own map first.
DataAsset* AssetDatabase::FindAsset(std::string_view name) const {
  auto it = _assetsByName.find(std::string(name));
  return it == _assetsByName.end() ? nullptr : it->second;
}

// An empty result means the name was not left out. _leftOut is filled at the end of StageAssets,
// so there is nothing to explain before that.
std::string AssetDatabase::ExplainMissingAsset(std::string_view name) const {
  auto it = _leftOut.find(std::string(name));
  if (it == _leftOut.end()) return {};
  return "asset " + Quoted(name) + " is left out: its file " + it->second + " has faults";
}

// With A, B and C being built and B closing the cycle, the text is "B -> C -> B". A is dropped
// because it only leads into the cycle.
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
  // Points into the `json` of the owning StagedFile, which must stay unchanged while the asset is
  // staged. Null when the entry has no "fields".
  const Json* fields = nullptr;
  std::string path;
};
struct StagedFile {
  std::string path;
  Json json;
  std::vector<StagedAsset> assets;
  DataErrors errors;
  DataErrors missingTemplates;  // names of no template: faults that leave the file in
  bool failed = false;
  bool leftOutForOthers = false;  // failed only for referring to a file left out
};

// Looks for an asset among the staged ones, then in the database, then in the runtime, if there is
// one. It borrows the map, so it must not outlive the ReadStagedFields call that makes it.
class StagingResolver : public ReferenceResolver {
 public:
  StagingResolver(const std::unordered_map<std::string, DataAsset*>& staged, AssetDatabase& db, Runtime* rt)
      : _staged(staged), _db(db), _rt(rt) {}
  DataAsset* FindAsset(std::string_view name) const override {
    auto it = _staged.find(std::string(name));
    if (it != _staged.end()) return it->second;
    if (DataAsset* a = _db.FindAsset(name)) return a;
    return _rt ? _rt->FindAsset(std::string(name)) : nullptr;
  }
  const Template* FindTemplate(std::string_view name) const override { return _db.FindTemplate(name); }
  const Template* MissingTemplate(std::string_view name, const std::string& fault) const override {
    return _db.MissingTemplate(std::string(name), fault);
  }

 private:
  const std::unordered_map<std::string, DataAsset*>& _staged;
  AssetDatabase& _db;
  Runtime* _rt;
};

using FirstDefined = std::unordered_map<std::string, std::string>;  // asset name -> "file at path"

// Creates the asset that one entry of a file's "assets" describes (its fields are read later),
// or notes in the file's faults why it cannot.
void StageEntry(StagedFile& f, const Json& e, const std::string& ePath, const AssetDatabase& db, Runtime* rt,
                FirstDefined& firstDefined) {
  if (!e.is_object()) {
    f.errors.Add(ePath, std::string("expected an object (an asset), found ") + e.type_name());
    return;
  }
  CheckMembers(e, {"type", "name", "fields"}, ePath, "an asset", f.errors);
  std::optional<std::string> type, name;
  // An absent member is not a failure here: it leaves the optional empty, and the checks below
  // report it.
  if (!OptString(e, "type", ePath, f.errors, type) || !OptString(e, "name", ePath, f.errors, name)) return;
  if (!type) {
    f.errors.Add(ePath, "missing member \"type\" (the asset's type name)");
    return;
  }
  if (!name || name->empty()) {
    // The fault points at the "name" member when it is there but empty, and at the whole entry
    // when it is absent.
    f.errors.Add(name ? JsonPathMember(ePath, "name") : ePath, "missing member \"name\" (the asset's unique name)");
    return;
  }
  std::string where = f.path + " at " + ePath;
  // The name is claimed before the type is checked, so a second entry with it is a duplicate even
  // if the first turns out to have an unknown type. The map is shared by all files of one staging
  // run.
  if (auto [it, inserted] = firstDefined.emplace(*name, where); !inserted) {
    f.errors.Add(JsonPathMember(ePath, "name"),
                 "duplicate asset name " + Quoted(*name) + " (first defined in " + it->second + ")");
    return;
  }
  // Catches names taken by an earlier load, which firstDefined does not know.
  if (db.FindAsset(*name) || (rt && rt->FindAsset(*name))) {
    f.errors.Add(JsonPathMember(ePath, "name"), "duplicate asset name " + Quoted(*name) + " (already loaded)");
    return;
  }
  const TypeInfo* info = TypeRegistry::Instance().Find(*type);
  if (!info) {
    f.errors.Add(JsonPathMember(ePath, "type"), UnknownType(*type, TypeCategory::DataAsset));
    return;
  }
  if (info->category != TypeCategory::DataAsset) {
    f.errors.Add(JsonPathMember(ePath, "type"), Quoted(info->name) + " is a component type, not a data asset type");
    return;
  }
  StagedAsset& s = f.assets.emplace_back();
  s.asset = info->createAsset();
  s.asset->setName(*name);
  s.path = ePath;
  // Without "fields" the pointer stays null, ReadStagedFields skips the asset, and it keeps the
  // values createAsset gave it.
  if (auto fields = e.find("fields"); fields != e.end()) s.fields = &*fields;
}

// Reads and parses one asset file and creates the assets it lists.
void StageFile(StagedFile& f, const ContentSource& source, const AssetDatabase& db, Runtime* rt,
               FirstDefined& firstDefined) {
  Result<std::string> text = source.Read(f.path);
  if (!text) {
    f.errors.Add("$", text.error());
    f.failed = true;
    return;
  }
  std::optional<Json> json = ParseJson(*text, f.errors);
  if (!json) {
    f.failed = true;
    return;
  }
  // Moved to its final place before StageEntry takes pointers into it.
  f.json = std::move(*json);
  if (!f.json.is_object()) {
    f.errors.Add("$", std::string("expected an object with the member \"assets\", found ") + f.json.type_name());
    f.failed = true;
    return;
  }
  CheckMembers(f.json, {"assets"}, "$", "an asset file", f.errors);
  auto list = f.json.find("assets");
  if (list == f.json.end() || !list->is_array()) {
    f.errors.Add("$.assets", "expected an array of assets");
    f.failed = true;
    return;
  }
  // A faulty entry does not stop the loop, so one run reports the faults of every entry. The file
  // as a whole fails afterwards.
  for (size_t i = 0; i < list->size(); ++i)
    StageEntry(f, (*list)[i], JsonPathIndex("$.assets", i), db, rt, firstDefined);
  if (!f.errors.empty()) f.failed = true;
}

// Reads every created asset's fields, references resolved among all created assets, so that
// each fault is reported where it is.
void ReadStagedFields(std::vector<StagedFile>& files, AssetDatabase& db, Runtime* rt) {
  std::unordered_map<std::string, DataAsset*> all;
  // Assets of failed files are included on purpose: a reference to one still resolves, and
  // LeaveOutDependants can then name the faulty file instead of the name being reported as
  // unknown.
  for (auto& f : files)
    for (auto& s : f.assets) all.emplace(s.asset->name(), s.asset.get());
  StagingResolver resolver(all, db, rt);
  ReadOptions options;
  options.resolver = &resolver;
  for (auto& f : files) {
    // Unknown template names go to a list of their own, which the failure test below does not look
    // at.
    options.missingTemplates = &f.missingTemplates;
    for (auto& s : f.assets)
      if (s.fields) ReadFields(FieldsOf(*s.asset), *s.fields, f.errors, JsonPathMember(s.path, "fields"), options);
    if (!f.errors.empty()) f.failed = true;
  }
}

// A file that fails takes its assets out; files referring to them are left out in turn.
void LeaveOutDependants(std::vector<StagedFile>& files) {
  std::unordered_map<const DataAsset*, const StagedFile*> owner;
  for (auto& f : files)
    for (auto& s : f.assets) owner.emplace(s.asset.get(), &f);
  // Repeats until a pass marks no file. If A refers to B, B to C, and C has failed, the first pass
  // in the order A, B, C marks only B, the second marks A, and the third changes nothing and ends
  // the loop.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& f : files) {
      if (f.failed) continue;
      for (auto& s : f.assets) {
        VisitValues(FieldsOf(*s.asset), JsonPathMember(s.path, "fields"),
                    [&](const std::string& path, const FieldType& type, void* value) {
                      if (type.kind != FieldKind::Asset) return;
                      auto it = owner.find(type.getAsset(value));
                      // Null references and assets from the runtime or an earlier load have no
                      // owner here, so they cannot fail a file.
                      if (it == owner.end() || !it->second->failed) return;
                      f.errors.Add(path, "asset " + Quoted(type.getAsset(value)->name()) + " is left out: its file " +
                                             it->second->path + " has faults");
                    });
      }
      // Files that already had faults were skipped above, so any fault found here came from this
      // visit.
      if (!f.errors.empty()) {
        f.failed = true;
        f.leftOutForOthers = true;
        changed = true;
      }
    }
  }
}

}  // namespace

bool AssetDatabase::StageAssets(Runtime* rt, std::vector<std::unique_ptr<DataAsset>>& out) {
  Scan();
  // Sized once and never grown, so pointers to the files and into their JSON stay valid through
  // all stages.
  std::vector<StagedFile> files(_assetFiles.size());
  FirstDefined firstDefined;
  for (size_t i = 0; i < files.size(); ++i) {
    files[i].path = _assetFiles[i];
    files[i].errors = DataErrors(_assetFiles[i]);
    files[i].missingTemplates = DataErrors(_assetFiles[i]);
    StageFile(files[i], *_source, *this, rt, firstDefined);
    ++_filesRead;
  }
  ReadStagedFields(files, *this, rt);
  LeaveOutDependants(files);

  bool clean = true;
  for (auto& f : files) {
    // If a.json only refers to an asset of b.json, and b.json has a typing error, a.json's fault
    // comes first in _errors but b.json's becomes the first cause.
    if (!f.leftOutForOthers && !f.errors.empty() && !_firstCause) _firstCause = f.errors.errors().front();
    AddErrors(f.errors);
    AddErrors(f.missingTemplates);
    if (f.failed) {
      clean = false;
      for (auto& s : f.assets) _leftOut.emplace(s.asset->name(), f.path);
      // The assets of a failed file are destroyed with `files` on return. LeaveOutDependants must
      // have run by then, so that files referring to them are not kept.
      continue;
    }
    for (auto& s : f.assets) {
      // The plain pointers are taken before the move, which empties s.asset but leaves the asset
      // at its address.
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
  // Runs after all staging, so FindAsset already knows every accepted asset when the first one is
  // activated. Accepted assets are added even when other files failed.
  for (auto& a : staged) rt.AddAsset(std::move(a));
  return clean;
}

GameObject* AssetDatabase::BuildTemplate(const Template& t) {
  // Built returns the prototype and Failed returns null. Building also returns null, since the
  // prototype is set only at the end, so a template that contains itself stops here instead of
  // recursing without end.
  if (t._state != Template::State::Unbuilt) return t._prototype.get();
  t._state = Template::State::Building;
  // Kept as a stack for CycleText. Both returns below come after the matching pop.
  _building.push_back(&t);
  DataErrors errors(t.file());
  std::unique_ptr<GameObject> root;
  Result<std::string> text = _source->Read(t.file());
  ++_filesRead;
  std::optional<Json> json;
  if (!text)
    errors.Add("$", text.error());
  else
    json = ParseJson(*text, errors);
  TreeBuilder builder(*this, errors);
  if (json) {
    root.reset(builder.BuildNode(*json, "$", nullptr, t.name()));
    if (root) builder.ReadAllFields();
  }
  _building.pop_back();
  // A null root without any fault counts as a failure too, and gets a text of its own because a
  // failed template must be able to say why. _fault keeps the first fault, _errors gets all of
  // them.
  if (!errors.empty() || !root) {
    t._state = Template::State::Failed;
    t._fault = errors.empty() ? t.file() + ": $: the template holds no object" : errors.errors().front().ToString();
    AddErrors(errors);
    return nullptr;
  }
  // Done only on success, so no locations are kept for objects that are destroyed with a faulty
  // tree.
  builder.RecordLocations();
  t._prototype = std::move(root);
  t._state = Template::State::Built;
  return t._prototype.get();
}

bool AssetDatabase::BuildScene(std::vector<std::unique_ptr<GameObject>>& roots) {
  Scan();
  // A missing scene file is a success with no roots.
  if (!_hasScene) return true;
  DataErrors errors(kSceneFile);
  Result<std::string> text = _source->Read(kSceneFile);
  ++_filesRead;
  std::optional<Json> json;
  if (!text)
    errors.Add("$", text.error());
  else
    json = ParseJson(*text, errors);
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
        // An object that yields null is passed over and the loop goes on, so faults of later
        // objects are found too. Fields are read once all roots exist.
        for (size_t i = 0; i < objects->size(); ++i)
          if (GameObject* g = builder.BuildNode((*objects)[i], JsonPathIndex("$.objects", i), nullptr, "GameObject"))
            roots.emplace_back(g);
        builder.ReadAllFields();
      }
    }
  }
  if (!errors.empty()) {
    // The scene is all or nothing: a single fault destroys the roots that were built well.
    roots.clear();
    AddErrors(errors);
    return false;
  }
  builder.RecordLocations();
  return true;
}

bool AssetDatabase::StageScene() {
  // A local vector, because BuildScene clears the one it is given on a fault; scenes staged
  // earlier are left alone.
  std::vector<std::unique_ptr<GameObject>> roots;
  if (!BuildScene(roots)) return false;
  for (auto& r : roots) _stagedScene.push_back(std::move(r));
  return true;
}

void AssetDatabase::PlaceScene(Runtime&) {
  for (auto& r : _stagedScene) {
    // From here on the database no longer owns the object and keeps only a plain pointer in
    // _sceneRoots. It is listed before SetParent places it, so sceneRoots() already contains it
    // when its hooks run.
    GameObject* g = r.release();
    _sceneRoots.push_back(g);
    g->transform()->SetParent(nullptr, false);
  }
  // Only null pointers are left by now; clearing them makes a second PlaceScene do nothing.
  _stagedScene.clear();
}

bool AssetDatabase::LoadScene(Runtime& rt) {
  if (!StageScene()) return false;
  PlaceScene(rt);
  return true;
}

bool AssetDatabase::Load(Runtime& rt) {
  // Assets come first so that the scene can refer to them. Both results are stored before being
  // combined, so the scene is tried even if an asset file failed.
  bool assets = LoadAssets(rt);
  bool scene = LoadScene(rt);
  return assets && scene;
}

bool AssetDatabase::BuildTemplates() {
  Scan();
  bool clean = true;
  // prototype() stands left of && so that it is called for every template, even after one has
  // failed.
  for (auto& t : _templates) clean = t->prototype() != nullptr && clean;
  return clean;
}

bool AssetDatabase::Check() {
  size_t before = _errors.size();
  // Without a runtime, names are checked only against this database and nothing is activated.
  StageAssets(nullptr, _checkedAssets);
  BuildTemplates();
  BuildScene(_checkedScene);
  for (auto& r : _checkedScene) _sceneRoots.push_back(r.get());
  // Counting faults instead of combining the results also catches unknown template names, for
  // which StageAssets still returns true.
  return _errors.size() == before;
}

}  // namespace engine
