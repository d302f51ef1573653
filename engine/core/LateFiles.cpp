/*
 * Holds one process-wide list of awaited files and a count of those reported. Paths are normalised
 * both when stored and when looked up, so a/./b and a/b meet in one entry.
 */
#include "engine/core/LateFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct State {
  std::vector<std::string> awaited;
  uint64_t arrivals = 0;
};
State& Get() {
  static State state;
  return state;
}
std::string Key(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }
}  // namespace

void LateFiles::Expect(const std::filesystem::path& path) {
  std::string key = Key(path);
  std::vector<std::string>& awaited = Get().awaited;
  if (std::find(awaited.begin(), awaited.end(), key) == awaited.end()) awaited.push_back(std::move(key));
}

void LateFiles::Arrived(const std::filesystem::path& path) {
  std::vector<std::string>& awaited = Get().awaited;
  const auto it = std::find(awaited.begin(), awaited.end(), Key(path));
  // A path never announced, or already reported, leaves the counter alone, so one file announced
  // once counts once.
  if (it == awaited.end()) return;
  awaited.erase(it);
  ++Get().arrivals;
}

bool LateFiles::Awaited(const std::filesystem::path& path) {
  const std::vector<std::string>& awaited = Get().awaited;
  // The empty test comes first to spare normalising the path when nothing is awaited.
  return !awaited.empty() && std::find(awaited.begin(), awaited.end(), Key(path)) != awaited.end();
}

uint64_t LateFiles::arrivals() { return Get().arrivals; }

}  // namespace engine
