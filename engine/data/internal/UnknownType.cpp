/*
 * Writes the error text for a name that matched no registered type, adding the closest registered
 * name of the wanted category when one is near enough. Closeness is the edit distance between
 * lowercased names, so a slip of case costs nothing.
 */
#include "engine/data/internal/UnknownType.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

std::string UnknownType(const std::string& name, TypeCategory wanted) {
  const char* what = wanted == TypeCategory::DataAsset   ? "a registered data asset type"
                     : wanted == TypeCategory::Transform ? "a registered transform type"
                                                         : "a registered component type";
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string a = lower(name);
  // One row of the edit-distance table, refilled for each candidate: after round j, row[i] is the
  // cost of turning the first i letters of `a` into the first j of `b`.
  std::vector<size_t> row(a.size() + 1);
  auto distance = [&](const std::string& b) {
    for (size_t i = 0; i <= a.size(); ++i) row[i] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t diagonal = row[0];
      row[0] = j;
      for (size_t i = 1; i <= a.size(); ++i) {
        size_t up = row[i];
        row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[a.size()];
  };
  const TypeInfo* best = nullptr;
  // One above the largest distance accepted, since the test below is strict: 8 letters allow 2
  // edits, 12 allow 3. Of equally close names the first one met stands.
  size_t bestDistance = std::max<size_t>(2, name.size() / 4) + 1;
  for (const auto& info : TypeRegistry::Instance().types()) {
    if (info->category != wanted) continue;
    size_t d = distance(lower(info->name));
    if (d < bestDistance) {
      best = info.get();
      bestDistance = d;
    }
  }
  std::string message = "unknown type " + Quoted(name) + " (expected " + what;
  if (best) message += "; did you mean " + Quoted(best->name) + "?";
  return message + ")";
}

}  // namespace engine
