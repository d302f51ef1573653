/*
 * Holds the process-wide registry, in which a content name and a C++ type lead to the same
 * TypeInfo. Add tests both keys before it stores anything, so a refused registration changes
 * nothing but the fault list. Display names come from the registry first, and from the shortened
 * C++ name for unregistered types.
 */
#include "engine/data/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/data/FieldVisitor.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

bool TypeRegistry::Add(TypeInfo info) {
  if (info.name.empty()) {
    _faults.emplace_back("a type was registered with an empty name");
    return false;
  }
  if (auto it = _byName.find(info.name); it != _byName.end()) {
    _faults.push_back("type name \"" + info.name + "\" is registered twice");
    return false;
  }
  if (auto it = _byType.find(info.type); it != _byType.end()) {
    _faults.push_back("type \"" + it->second->name + "\" is registered again as \"" + info.name + "\"");
    return false;
  }
  // Each TypeInfo has its own heap allocation, so the pointers in both maps stay valid when the
  // vector grows. `info` is moved from here; the lines below must read `added`.
  _types.push_back(std::make_unique<TypeInfo>(std::move(info)));
  const TypeInfo* added = _types.back().get();
  _byName.emplace(added->name, added);
  _byType.emplace(added->type, added);
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  auto it = _byType.find(std::type_index(type));
  return it == _byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameFromCpp(std::string_view qualified) {
  // Template arguments are set aside before the search for "::", which could otherwise cut inside
  // them: "engine::List<game::Item>" gives "List<game::Item>".
  size_t end = qualified.find('<');
  std::string_view head = qualified.substr(0, end);
  size_t cut = head.rfind("::");
  std::string_view name = cut == std::string_view::npos ? qualified : qualified.substr(cut + 2);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return std::string(name);
}

namespace field_detail {

std::string TypeDisplayName(const std::type_info& t) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(t)) return info->name;
  int status = 0;
  // The result is malloc'ed, or null on failure, so it is copied into `full` and then released
  // with free, which accepts null.
  char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : t.name();
  std::free(demangled);
  return TypeRegistry::NameFromCpp(full);
}

}  // namespace field_detail

}  // namespace engine
