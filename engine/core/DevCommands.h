#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

// Developer entries by name ("TEST Short"): components offer them while they are active, and
// the headless app (--dev NAME) or a debug key runs them. An entry belongs to an owner and
// goes when the owner removes it or is destroyed; one added without an owner stays.
class DevCommands {
 public:
  static void Add(std::string name, const Object* owner, std::function<void()> run);
  static void RemoveAll(const Object* owner);
  // Removes the entries of that name and owner (null: the entries added without an owner).
  static void Remove(const std::string& name, const Object* owner);
  // Runs the newest live entry of that name; false when there is none.
  static bool Run(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace engine
