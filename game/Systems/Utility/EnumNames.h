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

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::values)>> : std::true_type {};

// The value named `name` (exact, case-sensitive), if any.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [n, v] : EnumNames<E>::values)
    if (name == n) return v;
  return std::nullopt;
}

}  // namespace Orvane::Systems::Utility
