#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. Destroying the scene destroys them.
class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  bool isLoaded() const { return _loaded; }
  const std::vector<GameObject*>& rootObjects() const { return _roots; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Runtime;
  void AddRoot(GameObject* g, int index = -1);
  void RemoveRoot(GameObject* g);
  // Deactivates and destroys every root object now.
  void DestroyAll();

  std::string _name;
  std::vector<GameObject*> _roots;
  bool _loaded = true;
};

}  // namespace engine
