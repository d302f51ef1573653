#pragma once
// Adds a data asset of type T with the given name to a test's runtime, as content loading would.
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace testsupport {

template <class T>
T* AddNamedAsset(engine::Runtime& rt, const std::string& name) {
  auto asset = std::make_unique<T>();
  asset->setName(name);
  return rt.AddAsset(std::move(asset));
}

}  // namespace testsupport
