#pragma once
// Reading the members of a content file's JSON objects: which members an object may have, and
// optional members of a given kind. Faults go to `errors` at the member's path.
#ifndef ENGINE_MODULE_DATA
#error "engine/data/internal/ is private to the data module; use the headers in engine/data/"
#endif
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/FieldJson.h"

namespace engine {

// Reports members of `obj` that are not in `allowed`; `what` names the object in the message.
void CheckMembers(const Json& obj, std::initializer_list<const char*> allowed, const std::string& path,
                  const char* what, DataErrors& errors);

// An optional string member; false (with a fault) when present but not a string.
bool OptString(const Json& obj, const char* key, const std::string& path, DataErrors& errors,
               std::optional<std::string>& out);

// An optional boolean member; false (with a fault) when present but not true or false.
bool OptBool(const Json& obj, const char* key, const std::string& path, DataErrors& errors, std::optional<bool>& out);

}  // namespace engine
