/*
 * Keeps one process-wide list of the methods content may call by name and picks those that a given
 * object accepts.
 */
#include "engine/data/CallableMethods.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

CallableMethods& CallableMethods::Instance() {
  static CallableMethods instance;
  return instance;
}

void CallableMethods::Add(Method m) { _methods.push_back(std::move(m)); }

// If a base and a derived type both offer the name, the one registered first wins. A later Add may
// invalidate the returned pointer.
const CallableMethods::Method* CallableMethods::Find(Object& target, std::string_view name) const {
  for (const Method& m : _methods)
    if (m.name == name && m.accepts(target)) return &m;
  return nullptr;
}

std::vector<std::string> CallableMethods::NamesFor(Object& target) const {
  std::vector<std::string> names;
  for (const Method& m : _methods)
    if (m.accepts(target)) names.push_back(m.name);
  return names;
}

}  // namespace engine
