/*
 * Groups stateless helper templates over vectors, maps, enumerations and nested vectors as static
 * functions. The array and list groups share their random picks and swaps through the detail
 * namespace, handing the picks an operation name that ends up in the exception text, and both map
 * printers go through detail::TextOf. Membership tests are linear searches with ==, so elements
 * need equality but no hash or ordering. Helpers taking a non-const vector change it in place,
 * while those that build a vector from a const one leave the argument as it was.
 */
#pragma once
// Array, list and collection helpers. Arrays and lists are both std::vector here; errors
// throw std::invalid_argument or std::out_of_range with a message naming the operation.
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/Systems/Utility/EnumNames.h"

namespace Orvane::Systems::Utility {

namespace detail {
void WarnSwap(int x, int y, size_t count);

// A key or value as text, booleans reading True and False as everywhere in the framework.
template <class T>
decltype(auto) TextOf(const T& value) {
  // The parenthesised return under decltype(auto) gives a reference to the argument, so values
  // other than booleans are not copied; the result must not outlive the value.
  if constexpr (std::is_same_v<T, bool>)
    return std::string_view(value ? "True" : "False");
  else
    return (value);
}

template <class T>
const T& RandomElement(const std::vector<T>& v, const char* what) {
  // The result refers into v, so it holds only while that element stays in place.
  if (v.empty()) throw std::out_of_range(std::string(what) + ": the collection is empty");
  return v[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(v.size())))];
}

// `count` distinct elements drawn by rejection. Throws when the collection holds fewer
// distinct elements than asked for (rejection would never end).
template <class T>
std::vector<T> RandomDistinct(const std::vector<T>& v, int count, const char* what) {
  // An empty collection throws even for a count of 0, whereas a non-empty one returns an empty
  // result for 0 or less.
  if (v.empty() || static_cast<int>(v.size()) < count)
    throw std::out_of_range(std::string(what) + ": the collection holds fewer than " + std::to_string(count) +
                            " elements");
  // Repeats count once: {1, 1, 2} with a count of 3 passes the size test above but yields two
  // distinct elements, so it throws instead of looping forever.
  std::vector<T> distinct;
  for (const T& x : v)
    if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) distinct.push_back(x);
  if (static_cast<int>(distinct.size()) < count)
    throw std::out_of_range(std::string(what) + ": the collection holds fewer than " + std::to_string(count) +
                            " distinct elements");
  std::vector<T> out;
  // Draws come from v, not from the distinct list, so a value that occurs more often is likelier
  // to be picked.
  while (static_cast<int>(out.size()) < count) {
    const T& pick = RandomElement(v, what);
    if (std::find(out.begin(), out.end(), pick) == out.end()) out.push_back(pick);
  }
  return out;
}

template <class T>
std::vector<T>& Swap(std::vector<T>& v, int x, int y) {
  // Once both are known to be non-negative, testing the larger index covers both: with size 3,
  // indexes 0 and 3 fail on 3 < 3 and the vector stays unchanged.
  if (x >= 0 && y >= 0 && static_cast<size_t>(std::max(x, y)) < v.size())
    std::swap(v[static_cast<size_t>(x)], v[static_cast<size_t>(y)]);
  else
    WarnSwap(x, y, v.size());
  return v;
}
}  // namespace detail

struct ArrayExtensions {
  template <class T>
  static const T& Random(const std::vector<T>& a) {
    return detail::RandomElement(a, "Random");
  }
  // An element at a uniformly drawn row and an independently drawn column.
  template <class T>
  static const T& Random(const std::vector<std::vector<T>>& a2d) {
    // The column is drawn within the chosen row, so rows may differ in length; an empty outer
    // array or an empty chosen row throws.
    const auto& row = detail::RandomElement(a2d, "Random");
    return detail::RandomElement(row, "Random");
  }
  template <class T>
  static std::vector<T> Random(const std::vector<T>& a, int count) {
    return detail::RandomDistinct(a, count, "Random");
  }
  template <class T>
  static bool Contains(const std::vector<T>& a, const T& x) {
    return std::find(a.begin(), a.end(), x) != a.end();
  }
  template <class T>
  static std::optional<T> Find(const std::vector<T>& a, const T& x) {
    auto it = std::find(a.begin(), a.end(), x);
    // The match is returned as a copy, so changing it does not affect the array.
    return it == a.end() ? std::nullopt : std::optional<T>(*it);
  }
  template <class T, class F>
  static void ForEach(const std::vector<T>& a, F&& action) {
    for (const T& x : a) action(x);
  }
  template <class T>
  static std::vector<T> RemoveAt(const std::vector<T>& a, int i) {
    if (i < 0 || static_cast<size_t>(i) >= a.size())
      throw std::out_of_range("RemoveAt: index " + std::to_string(i) + " is outside the array");
    // Erasing from a copy keeps the argument whole: index 1 of {a, b, c} returns {a, c}.
    std::vector<T> out = a;
    out.erase(out.begin() + i);
    return out;
  }
  // Swaps in place when both indexes are inside; otherwise logs a warning.
  template <class T>
  static std::vector<T>& SwapObjectsAtIndexes(std::vector<T>& a, int x, int y) {
    return detail::Swap(a, x, y);
  }
};

struct ListExtensions {
  template <class T>
  static const T& Random(const std::vector<T>& l) {
    return detail::RandomElement(l, "Random");
  }
  template <class T, class P>
  requires std::predicate<P, const T&>
  static const T& Random(const std::vector<T>& l, P&& predicate) {
    // Pointers avoid copying the elements and let the returned reference lead into l rather than
    // into this local list. With no match the list is empty and RandomElement throws.
    std::vector<const T*> matches;
    for (const T& x : l)
      if (predicate(x)) matches.push_back(&x);
    return *detail::RandomElement(matches, "Random");
  }
  template <class T>
  static std::vector<T> Random(const std::vector<T>& l, int count) {
    return detail::RandomDistinct(l, count, "Random");
  }
  template <class T>
  static std::vector<T>& WithItems(std::vector<T>& l, const std::vector<T>& items) {
    l.insert(l.end(), items.begin(), items.end());
    return l;
  }
  template <class T>
  static void AddUnique(std::vector<T>& l, const T& x) {
    if (std::find(l.begin(), l.end(), x) == l.end()) l.push_back(x);
  }
  template <class T>
  static void RemoveExisting(std::vector<T>& l, const T& x) {
    // Only the first match goes: removing 1 from {1, 2, 1} leaves {2, 1}. An absent value changes
    // nothing.
    auto it = std::find(l.begin(), l.end(), x);
    if (it != l.end()) l.erase(it);
  }
  template <class T>
  static void RemoveExistings(std::vector<T>& l, const std::vector<T>& items) {
    // One occurrence is removed per entry, so a value listed twice in items loses up to two.
    for (const T& x : items) RemoveExisting(l, x);
  }
  template <class T>
  static bool HasAny(const std::vector<T>& l, const std::vector<T>& items) {
    // Empty items give false, as there is nothing to find.
    return std::any_of(items.begin(), items.end(),
                       [&](const T& x) { return std::find(l.begin(), l.end(), x) != l.end(); });
  }
  template <class T>
  static bool HasAll(const std::vector<T>& l, const std::vector<T>& items) {
    // Empty items give true, and repeats in items do not require repeats in l.
    return std::all_of(items.begin(), items.end(),
                       [&](const T& x) { return std::find(l.begin(), l.end(), x) != l.end(); });
  }
  template <class T>
  static bool HasItems(const std::vector<T>* l) {
    return l && !l->empty();
  }
  // Takes element 0 out under the list's lock.
  template <class T>
  static T GetAndRemoveFirst(std::vector<T>& l, std::mutex& lock) {
    std::lock_guard<std::mutex> guard(lock);
    // Tested under the lock, so no other holder of the same mutex can empty the list between the
    // test and the removal.
    if (l.empty()) throw std::out_of_range("GetAndRemoveFirst: the list is empty");
    T first = std::move(l.front());
    // Erasing the front shifts the remaining elements, so the cost grows with the list's length.
    l.erase(l.begin());
    return first;
  }
  template <class T>
  static std::vector<T>& SwapObjectsAtIndexes(std::vector<T>& l, int x, int y) {
    return detail::Swap(l, x, y);
  }
};

struct EnumerableExtensions {
  // Ordered by a fresh random key in [0, 1] per element (stable on equal keys).
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& s) {
    // Sorting pairs of key and index moves no elements: keys 0.7, 0.2 and 0.5 for {a, b, c} give
    // the order 1, 2, 0 and the result {b, c, a}.
    std::vector<std::pair<float, size_t>> keys;
    for (size_t i = 0; i < s.size(); ++i) keys.emplace_back(engine::Random::value(), i);
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(s.size());
    for (auto& k : keys) out.push_back(s[k.second]);
    return out;
  }
};

struct DictionaryExtensions {
  // Adds every entry of `source`; a missing map throws naming "target" or "source", a key
  // already present throws.
  template <class Map>
  static void AddRange(Map* target, const Map* source) {
    if (!target) throw std::invalid_argument("target");
    if (!source) throw std::invalid_argument("source");
    // A duplicate key stops the copy midway: the value in target is kept, and entries added before
    // it remain.
    for (const auto& [k, v] : *source)
      if (!target->emplace(k, v).second)
        throw std::invalid_argument("An item with the same key has already been added: " +
                                    fmt::format("{}", detail::TextOf(k)));
  }
  // "{" + entries joined by line feeds + "}", each entry "\"key\": [value]".
  template <class Map>
  static std::string Jsonize(const Map& map) {
    std::string out = "{";
    bool first = true;
    // Entries follow the map's own iteration order. Keys a and b with values 1 and 2 give {"a":
    // [1], a line feed, then "b": [2]}; an empty map gives {}.
    for (const auto& [k, v] : map) {
      if (!first) out += '\n';
      first = false;
      out += fmt::format("\"{}\": [{}]", detail::TextOf(k), detail::TextOf(v));
    }
    return out + "}";
  }
  template <class Map>
  static std::string Print(const Map& map) {
    std::string out;
    bool first = true;
    // The line feed goes before each entry but the first, so the text has no trailing one.
    for (const auto& [k, v] : map) {
      if (!first) out += '\n';
      first = false;
      out += fmt::format("{}: {}", detail::TextOf(k), detail::TextOf(v));
    }
    return out;
  }
};

struct GenericExtensions {
  template <class T>
  static bool IsBetween(const T& x, const T& lower, const T& upper, bool excludeMax = false) {
    // Written with < alone, so T needs no other comparison. The lower bound is included: 5 in 1 to
    // 5 is true, but false with excludeMax.
    return !(x < lower) && (excludeMax ? x < upper : !(upper < x));
  }
  template <class T>
  static bool Has(const T* x, const std::vector<T>& items) {
    // A null x is refused with an exception rather than reported as absent.
    if (!x) throw std::invalid_argument("source");
    return std::find(items.begin(), items.end(), *x) != items.end();
  }
  template <class T>
  static std::vector<T> InArray(const T& x) {
    return {x};
  }
  template <class T>
  static std::vector<T> InList(const T& x) {
    return {x};
  }
};

struct EnumExtensions {
  // The integer value of e when it is a named value of its enumeration.
  template <class E>
  static std::optional<int> EnumToInt(E e) {
    // An enumeration can hold a number that has no name, for instance after a cast; such a value
    // matches no entry and gives nullopt.
    for (const auto& [n, v] : EnumNames<E>::values)
      if (v == e) return static_cast<int>(e);
    return std::nullopt;
  }
};

struct MatrixExtensions {
  // First (row, column) holding x, rows in order; (-1, -1) when none.
  template <class T>
  static std::pair<int, int> CoordinatesOf(const std::vector<std::vector<T>>& m, const T& x) {
    // Each row's own size bounds its columns, so rows may differ in length. Looking for 2 in {{1,
    // 2}, {2, 3}} returns (0, 1).
    for (size_t r = 0; r < m.size(); ++r)
      for (size_t c = 0; c < m[r].size(); ++c)
        if (m[r][c] == x) return {static_cast<int>(r), static_cast<int>(c)};
    return {-1, -1};
  }
};

}  // namespace Orvane::Systems::Utility
