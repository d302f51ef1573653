/*
 * Keeps a scene's ordered root list and tears the scene down by destroying its roots.
 */
#include "engine/core/Scene.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

void Scene::AddRoot(GameObject* g, int index) {
  if (index < 0 || index >= static_cast<int>(_roots.size()))
    _roots.push_back(g);
  else
    _roots.insert(_roots.begin() + index, g);
}

void Scene::RemoveRoot(GameObject* g) { std::erase(_roots, g); }

// Ends only because ExecuteDestroy takes the object out of _roots; front() is read afresh each
// pass.
void Scene::DestroyAll() {
  while (!_roots.empty()) _roots.front()->ExecuteDestroy();
  _loaded = false;
}

}  // namespace engine
