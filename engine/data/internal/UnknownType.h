#pragma once
#ifndef ENGINE_MODULE_DATA
#error "engine/data/internal/ is private to the data module; use the headers in engine/data/"
#endif
#include <string>

#include "engine/data/TypeRegistry.h"

namespace engine {

// The fault for a type name that no type is registered under: what kind of type was expected
// and, when one is close (a typo, a case slip), the registered name meant.
std::string UnknownType(const std::string& name, TypeCategory wanted);

}  // namespace engine
