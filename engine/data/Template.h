#pragma once
#include <memory>
#include <string>

namespace engine {

class AssetDatabase;
class GameObject;

// A stored object tree that Instantiate copies, loaded by an AssetDatabase from one file under
// templates/. The tree is built on first use and kept detached (outside every scene, so none
// of its components ever runs); Instantiate clones it. Templates live as long as their
// database.
class Template {
 public:
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& name() const { return _name; }
  // The file, relative to the content directory.
  const std::string& file() const { return _file; }
  // The stored tree, built on first use. Null when the file has faults (reported once to the
  // database, which logs them when it loads for a game).
  GameObject* prototype() const;
  bool built() const { return _state == State::Built; }
  bool failed() const { return _state == State::Failed; }
  bool building() const { return _state == State::Building; }
  // The first fault of a failed template ("file: path: message"); empty otherwise.
  const std::string& fault() const { return _fault; }

 private:
  friend class AssetDatabase;
  enum class State { Unbuilt, Building, Built, Failed };
  Template(AssetDatabase* db, std::string name, std::string file);

  AssetDatabase* _db;
  std::string _name;
  std::string _file;
  mutable State _state = State::Unbuilt;
  mutable std::unique_ptr<GameObject> _prototype;
  mutable std::string _fault;
};

}  // namespace engine
