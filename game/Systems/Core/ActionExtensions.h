#pragma once
#include <utility>

#include "engine/core/CallbackList.h"

namespace Orvane::Systems::Utility {

// Null-safe firing of callback lists with zero to four arguments: an empty list does nothing,
// otherwise every entry runs in order over a snapshot taken when the firing starts. Entries
// whose owning object has been destroyed are skipped, so a forgotten unsubscription never
// calls into a dead object.
struct ActionExtensions {
  template <class... Params, class... Args>
  static void Fire(const engine::CallbackList<Params...>& list, Args&&... args) {
    static_assert(sizeof...(Params) <= 4, "callback lists take at most four arguments");
    static_assert(sizeof...(Params) == sizeof...(Args), "Fire takes one value per list argument");
    if (list.empty()) return;
    list.FireLive(std::forward<Args>(args)...);
  }
};

}  // namespace Orvane::Systems::Utility
