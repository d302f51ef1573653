#pragma once
#include <stdexcept>
#include <string>

namespace Orvane::Systems::Utility::detail {

// The object an extension works on; a missing one throws std::invalid_argument naming the
// operation and the parameter instead of dereferencing null.
template <class T>
T* Require(T* object, const char* operation, const char* parameter) {
  if (!object) throw std::invalid_argument(std::string(operation) + ": the " + parameter + " is missing");
  return object;
}

}  // namespace Orvane::Systems::Utility::detail
