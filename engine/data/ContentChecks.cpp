/*
 * Runs the registered checks over the content of an AssetDatabase and gathers the faults they
 * report. RunAll hands the same ContentCheckContext to each check, which reaches the objects
 * through ForEachObject and reports through Fault, where the database's recorded locations turn an
 * object into a file and a JSON path.
 */
#include "engine/data/ContentChecks.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"

namespace engine {

std::optional<std::filesystem::path> ContentCheckContext::MediaPath(const std::string& path) const {
  std::optional<std::filesystem::path> dir = _db.source().directory();
  if (!dir) return std::nullopt;
  std::filesystem::path p(path);
  return p.is_absolute() ? p : *dir / p;
}

void ContentCheckContext::Fault(const Object* where, std::string message) {
  const DataLocation* loc = _db.Locate(where);
  // Objects copied from a nested template were not defined in the file: report the nearest
  // enclosing object that was.
  const GameObject* g = nullptr;
  if (auto* c = dynamic_cast<const Component*>(where))
    g = c->gameObject();
  else
    g = dynamic_cast<const GameObject*>(where);
  // The climb starts at the object itself, or at the game object of a component. A data asset
  // leaves `g` null, so only its own location counts; with none, the fault gets an empty file
  // name.
  for (; !loc && g; g = g->parentObject()) loc = _db.Locate(g);
  if (loc)
    _faults.push_back(DataError{loc->file, loc->path, std::move(message)});
  else
    _faults.push_back(DataError{"", "$", std::move(message)});
}

void ContentCheckContext::Fault(std::string file, std::string path, std::string message) {
  _faults.push_back(DataError{std::move(file), std::move(path), std::move(message)});
}

namespace {
// Visits an object's own components before those of its children, depth first.
void VisitTree(GameObject& g, const std::function<void(Object&)>& visit) {
  for (auto& c : g.components()) visit(*c);
  for (Transform* child : g.transform()->children()) VisitTree(*child->gameObject(), visit);
}
}  // namespace

void ContentCheckContext::ForEachObject(const std::function<void(Object&)>& visit) const {
  for (DataAsset* a : _db.assets()) visit(*a);
  // Templates that are not built are skipped, since a failed one has no prototype to walk.
  for (auto& t : _db.templates())
    if (t->built()) VisitTree(*t->prototype(), visit);
  for (GameObject* root : _db.sceneRoots()) VisitTree(*root, visit);
}

ContentChecks& ContentChecks::Instance() {
  static ContentChecks checks;
  return checks;
}

bool ContentChecks::Add(std::string name, Check check) {
  _checks.emplace_back(std::move(name), std::move(check));
  return true;
}

void ContentChecks::RunAll(ContentCheckContext& ctx) const {
  for (auto& [name, check] : _checks) check(ctx);
}

}  // namespace engine
