#pragma once
// Checks of loaded content beyond what loading itself checks, run by `thudder validate`.
// Code registers a check for a type with a line where the type is defined, at global scope:
//
//   // Every level list must name at least one level.
//   ENGINE_REGISTER_TYPE_CHECK(LevelsManager, [](LevelsManager& m, engine::ContentCheckContext& ctx) {
//     if (m.levels().empty()) ctx.Fault(&m, "the level list is empty");
//   })
//
// and its layer's registration list names it (ENGINE_LIST_TYPE_CHECK), like a registered type.
// A check of the whole content has an identifier for the list and a name for messages:
//
//   ENGINE_REGISTER_CONTENT_CHECK(SceneHasCamera, "scene has a camera", [](engine::ContentCheckContext& ctx) { ... })
//   ENGINE_LIST_CONTENT_CHECK(SceneHasCamera);   // in the list
// A type check runs for every checked asset of the type and every component of the type in the
// templates and the scene. Checks run in registration order.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

class AssetDatabase;
class GameObject;

class ContentCheckContext {
 public:
  explicit ContentCheckContext(const AssetDatabase& db) : _db(db) {}

  const AssetDatabase& database() const { return _db; }
  // Where a media path of the content (a sound, a video) is read from: under the content
  // directory, or as it is when absolute. Nothing for content held in memory, which has no
  // media beside it.
  std::optional<std::filesystem::path> MediaPath(const std::string& path) const;
  // A fault at the place where `where` was defined (for objects copied from a nested template,
  // the nearest enclosing object defined in the file).
  void Fault(const Object* where, std::string message);
  void Fault(std::string file, std::string path, std::string message);
  const std::vector<DataError>& faults() const { return _faults; }

  // The checked assets, then every component of the templates and of the scene, in file order.
  void ForEachObject(const std::function<void(Object&)>& visit) const;

 private:
  const AssetDatabase& _db;
  std::vector<DataError> _faults;
};

class ContentChecks {
 public:
  using Check = std::function<void(ContentCheckContext&)>;
  static ContentChecks& Instance();

  bool Add(std::string name, Check check);
  template <class T>
  bool AddFor(std::string name, std::function<void(T&, ContentCheckContext&)> check) {
    return Add(std::move(name), [check = std::move(check)](ContentCheckContext& ctx) {
      ctx.ForEachObject([&](Object& o) {
        if (auto* t = dynamic_cast<T*>(&o)) check(*t, ctx);
      });
    });
  }
  // Runs every registered check, in registration order.
  void RunAll(ContentCheckContext& ctx) const;
  size_t size() const { return _checks.size(); }

 private:
  std::vector<std::pair<std::string, Check>> _checks;
};

}  // namespace engine

// The check line of a type: defines the function its list calls.
#define ENGINE_REGISTER_TYPE_CHECK(Type, ...)                                              \
  void EngineRegisterTypeCheck(::engine::TypeTag<Type>, ::engine::ContentChecks& checks) { \
    checks.AddFor<Type>(#Type, __VA_ARGS__);                                               \
  }

// One entry of a registration list: adds the check of `Type`. Used in a list function at
// global scope that names its ContentChecks `checks`.
#define ENGINE_LIST_TYPE_CHECK(Type)                                                 \
  do {                                                                               \
    void EngineRegisterTypeCheck(::engine::TypeTag<Type>, ::engine::ContentChecks&); \
    EngineRegisterTypeCheck(::engine::TypeTag<Type>{}, checks);                      \
  } while (false)

// The line of a check of the whole content: `Id` names it in the list, `Name` in messages.
#define ENGINE_REGISTER_CONTENT_CHECK(Id, Name, ...) \
  void EngineRegisterContentCheck_##Id(::engine::ContentChecks& checks) { checks.Add(Name, __VA_ARGS__); }

// One entry of a registration list: adds the whole-content check `Id`. Used like ENGINE_LIST_TYPE_CHECK.
#define ENGINE_LIST_CONTENT_CHECK(Id)                               \
  do {                                                              \
    void EngineRegisterContentCheck_##Id(::engine::ContentChecks&); \
    EngineRegisterContentCheck_##Id(checks);                        \
  } while (false)
