#pragma once
#include <string>
#include <string_view>

namespace engine {

// Shader property identifiers. A property name maps to one integer for the life of the process,
// so classes look it up once (a static) and use the integer on every access.
class Shader {
 public:
  // The identifier of a property name; the same name always gives the same identifier.
  static int PropertyToID(std::string_view name);
  // The name behind an identifier, or "" for one never handed out.
  static const std::string& PropertyName(int id);
};

}  // namespace engine
