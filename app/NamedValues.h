#pragma once
// The values the command line takes by name: the screens a screenshot waits for and the
// power meter's zones. A name given by the user matches regardless of case and is used in
// the spelling of the list it matched.
#include <array>
#include <string>
#include <string_view>

namespace thudder {

// The UI states the pilot knows, in the order a level shows them.
inline constexpr std::array<const char*, 4> kScreenNames{"Initial", "Gameplay", "Finish", "Upgrades"};

// The zone names the game gives a kick multiplier to: the colours of the meter's bands,
// from its ends to its middle.
struct ZoneName {
  const char* name;
  const char* colour;
};
inline constexpr std::array<ZoneName, 5> kZoneNames{
    {{"DR", "dark red"}, {"LR", "light red"}, {"DY", "dark yellow"}, {"LY", "light yellow"}, {"G", "green"}}};

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

inline std::string_view NameOf(const char* name) { return name; }
inline std::string_view NameOf(std::string_view name) { return name; }
inline std::string_view NameOf(const ZoneName& zone) { return zone.name; }

// The entry of `names` that `given` names, in the list's spelling; "" when none does.
template <class List>
std::string MatchName(const List& names, std::string_view given) {
  for (const auto& entry : names)
    if (EqualsIgnoringCase(NameOf(entry), given)) return std::string(NameOf(entry));
  return "";
}

// Names joined by '+' ("ly+G"), each matched as MatchName does, in the list's spelling
// ("LY+G"); "" when any part names nothing.
template <class List>
std::string MatchNames(const List& names, std::string_view given) {
  std::string matched;
  for (size_t start = 0;;) {
    const size_t plus = given.find('+', start);
    const std::string one = MatchName(names, given.substr(start, plus == std::string_view::npos ? plus : plus - start));
    if (one.empty()) return "";
    matched += (matched.empty() ? "" : "+") + one;
    if (plus == std::string_view::npos) return matched;
    start = plus + 1;
  }
}

// "A, B, C"
template <class List>
std::string JoinNames(const List& names) {
  std::string joined;
  for (const auto& entry : names) joined += (joined.empty() ? "" : ", ") + std::string(NameOf(entry));
  return joined;
}

}  // namespace thudder
