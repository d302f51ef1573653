/*
 * Checks which members a JSON object has and reads optional strings and booleans from it. Faults
 * are added to the error list at the member's path and nothing is thrown, so a caller can go on
 * and collect more of them.
 */
#include "engine/data/internal/JsonMembers.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/FieldJson.h"

namespace engine {

void CheckMembers(const Json& obj, std::initializer_list<const char*> allowed, const std::string& path,
                  const char* what, DataErrors& errors) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    // Compares text, not pointers, because key() is a std::string.
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (ok) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    errors.Add(JsonPathMember(path, it.key()),
               "unknown member " + Quoted(it.key()) + " of " + what + "; expected one of: " + list);
  }
}

bool OptString(const Json& obj, const char* key, const std::string& path, DataErrors& errors,
               std::optional<std::string>& out) {
  auto it = obj.find(key);
  // An absent member succeeds and leaves `out` as it was, so callers test both the result and
  // `out`.
  if (it == obj.end()) return true;
  // A null member counts as the wrong type, not as absent.
  if (!it->is_string()) {
    errors.Add(JsonPathMember(path, key),
               std::string("expected a string, found ") + (it->is_null() ? "null" : it->type_name()));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool OptBool(const Json& obj, const char* key, const std::string& path, DataErrors& errors, std::optional<bool>& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) {
    errors.Add(JsonPathMember(path, key), std::string("expected true or false, found ") + it->type_name());
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace engine
