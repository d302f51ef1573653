/*
 * Interns shader property names as dense integers: one mutex-guarded table maps a name to its
 * identifier and, by index, back to the name.
 */
#include "engine/render/Shader.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct PropertyTable {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  // Each string has its own allocation, so the reference PropertyName returns stays valid after
  // unlocking, even when the vector grows.
  std::vector<std::unique_ptr<std::string>> names;
};
// Built on first use: classes may ask from their static initialisers.
PropertyTable& Table() {
  static PropertyTable table;
  return table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // The identifier is the index the name is about to take: the first name gets 0, the next 1.
  int id = static_cast<int>(t.names.size());
  t.names.push_back(std::make_unique<std::string>(name));
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string empty;
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return empty;
  return *t.names[static_cast<size_t>(id)];
}

}  // namespace engine
