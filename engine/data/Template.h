#pragma once
#include <string>

namespace engine {

// A stored object tree that Instantiate copies. Templates are loaded by the asset database.
class Template {
 public:
  explicit Template(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }

 private:
  std::string _name;
};

}  // namespace engine
