#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Orvane::Systems::Utility {

// The names of an enumeration's values, for parsing by name. An enumeration opts in with
//   template <> struct EnumNames<MyEnum> {
//     static constexpr std::array values{std::pair{"A", MyEnum::A}, ...};
//   };
template <class E>
struct EnumNames;

// The value named `name` (exact, case-sensitive), if any.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [n, v] : EnumNames<E>::values)
    if (name == n) return v;
  return std::nullopt;
}

}  // namespace Orvane::Systems::Utility
