#pragma once
// Loads a content directory: data assets, templates and the persistent scene.
//
//   assets/**/*.json     data assets: {"assets": [{"type": ..., "name": ..., "fields": {...}}]}
//   templates/**/*.json  one template per file, named after the file (templates/ui/Toast.json
//                        is the template "Toast"): an object tree
//   scene.json           the persistent scene: {"objects": [object trees]}
//
// Loading goes in phases. Every asset file is parsed and checked into a staging area first: the
// assets are created and their fields read, references resolved among the staged assets. A file
// with a fault is left out as a whole (and so is, in turn, every file that refers to an asset of
// a file left out); nothing of it reaches the runtime. A template name that names no template is
// the one fault that leaves its file in: the reference holds a stand-in that cannot be built
// (its fault names the file and the JSON path), as a template with faults cannot, so a level
// list goes on with its other levels. Then the assets of the remaining files are added to the
// runtime, which activates them (OnEnable) in this order: files by path in byte order, the
// assets of a file in their order in the file. Templates are built when first used.
// The scene is built detached, checked, and placed only when it has no fault.
//
// The format is described in docs/content-format.md.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"

namespace engine {

class DataAsset;
class GameObject;
class Object;
class Runtime;

// Where a loaded object was defined.
struct DataLocation {
  std::string file;
  std::string path;
};

class AssetDatabase {
 public:
  explicit AssetDatabase(std::unique_ptr<ContentSource> source);
  explicit AssetDatabase(const std::filesystem::path& contentDir);
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // Loads the assets into `rt` (see above). True when every asset file loaded; a name of no
  // template is still among errors().
  bool LoadAssets(Runtime& rt);
  // Builds scene.json into the runtime's active scene: Awake and OnEnable run root by root, in
  // hierarchy order. True when there is no scene file or it was placed without fault.
  // StageScene, then PlaceScene.
  bool LoadScene(Runtime& rt);
  // Builds scene.json detached and checks it; nothing of it runs yet. True when there is no
  // scene file or it has no fault (a faulty scene is not kept).
  bool StageScene();
  // Places the staged scene, if any, into the runtime's active scene as LoadScene does.
  void PlaceScene(Runtime& rt);
  // LoadAssets, then LoadScene.
  bool Load(Runtime& rt);
  // Builds every template not built yet, so that no Instantiate during play pays for reading
  // and parsing its file. True when every template built without fault.
  bool BuildTemplates();

  // Checks the whole content without running any of it: the assets are created and read but not
  // added to a runtime (no OnEnable), every template is built, the scene is built detached. The
  // checked objects stay available (assets(), templates(), sceneRoots()) for further checks.
  bool Check();

  const Template* FindTemplate(std::string_view name) const;
  // A template named `name` that cannot be built, with `fault` ("file: path: message") as its
  // fault: what a reference naming no template holds in an asset file. It lives as long as the
  // database; FindTemplate never finds it.
  const Template* MissingTemplate(std::string name, std::string fault);
  // An asset loaded (or checked) by this database.
  DataAsset* FindAsset(std::string_view name) const;
  const std::vector<std::unique_ptr<Template>>& templates() const { return _templates; }
  // Loaded or checked assets, in activation order.
  const std::vector<DataAsset*>& assets() const { return _assetOrder; }
  // Checked scene roots (Check) or placed ones (LoadScene).
  const std::vector<GameObject*>& sceneRoots() const { return _sceneRoots; }
  bool hasScene() const;

  // Every fault found so far, in the order found.
  const std::vector<DataError>& errors() const { return _errors; }
  // The first fault of the first asset file that has faults of its own (not only references to
  // files left out); else the first fault of all. Null when there is none.
  const DataError* firstCause() const {
    if (_firstCause) return &*_firstCause;
    return _errors.empty() ? nullptr : &_errors.front();
  }
  // Faults are also written to the platform log as errors (default on; validation turns it off).
  void setLogFaults(bool log) { _logFaults = log; }
  // Where a loaded asset, template object or component, or scene object was defined.
  const DataLocation* Locate(const Object* o) const;
  // Number of JSON files the database read from.
  size_t filesRead() const { return _filesRead; }
  const ContentSource& source() const { return *_source; }

  static constexpr const char* kAssetsDir = "assets/";
  static constexpr const char* kTemplatesDir = "templates/";
  static constexpr const char* kSceneFile = "scene.json";

 private:
  friend class Template;
  friend class TreeBuilder;
  void Scan();
  void AddErrors(const DataErrors& errors);
  bool StageAssets(Runtime* rt, std::vector<std::unique_ptr<DataAsset>>& out);
  bool BuildScene(std::vector<std::unique_ptr<GameObject>>& roots);
  GameObject* BuildTemplate(const Template& t);
  std::string CycleText(const Template& closing) const;
  std::string ExplainMissingAsset(std::string_view name) const;
  void RecordLocation(const Object* o, std::string file, std::string path);

  std::unique_ptr<ContentSource> _source;
  bool _scanned = false;
  std::vector<std::string> _assetFiles;
  bool _hasScene = false;
  std::vector<std::unique_ptr<Template>> _templates;
  std::unordered_map<std::string, Template*> _templatesByName;
  std::vector<const Template*> _building;            // templates being built, outermost first
  std::vector<std::unique_ptr<Template>> _standIns;  // for names of no template in asset files

  std::unordered_map<std::string, DataAsset*> _assetsByName;
  std::vector<DataAsset*> _assetOrder;
  std::unordered_map<std::string, std::string> _leftOut;   // asset name -> its faulty file
  std::vector<std::unique_ptr<DataAsset>> _checkedAssets;  // Check(): owned here
  std::vector<std::unique_ptr<GameObject>> _checkedScene;  // Check(): detached, owned here
  std::vector<std::unique_ptr<GameObject>> _stagedScene;   // StageScene(): detached until placed
  std::vector<GameObject*> _sceneRoots;
  std::unordered_map<uint64_t, DataLocation> _locations;  // by object id

  std::vector<DataError> _errors;
  std::optional<DataError> _firstCause;
  bool _logFaults = true;
  size_t _filesRead = 0;
};

}  // namespace engine
