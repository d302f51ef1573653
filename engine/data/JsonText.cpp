/*
 * Parses JSON text into a Json value and writes one back, adding faults to a DataErrors list
 * instead of letting parser exceptions out. While nlohmann parses, a callback keeps a stack of the
 * open containers beside it. That stack supplies the path when a member is given twice or values
 * nest too deeply, two things the finished value could no longer show. A parse with a fault gives
 * nullopt, never a partial value.
 */
#include "engine/data/FieldJson.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

namespace {

// Tracks where the parser is, to name the path of a member given twice.
struct ParseFrame {
  bool array = false;
  size_t count = 0;  // elements seen (arrays)
  std::string key;   // current member (objects)
  // Members already met in this object. The parsed value holds one entry per key, so a repeat has
  // to be caught during the parse.
  std::set<std::string> keys;
};

std::string CleanParseMessage(std::string what) {
  // nlohmann messages start with "[json.exception.parse_error.101] ".
  if (!what.empty() && what[0] == '[') {
    size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  return what;
}

}  // namespace

// Deeper values are refused: readers and object trees recurse along the nesting.
constexpr int kMaxJsonDepth = 256;

std::optional<Json> ParseJson(std::string_view text, DataErrors& errors) {
  std::vector<ParseFrame> frames;
  std::vector<std::string> duplicates;
  std::vector<std::string> duplicatePaths;
  auto enterValue = [&] {
    // Counts an element as it starts, so count - 1 is the index of the element being parsed.
    if (!frames.empty() && frames.back().array) ++frames.back().count;
  };
  auto pathOfTop = [&] {
    // The path of the container on top of the stack.
    std::string p = "$";
    // Stops before the top frame, whose own key is not part of its path. In {"a":[{"x":1,"x":2}]}
    // the second x has three frames open, and the path runs through member a and index 0.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      const ParseFrame& f = frames[i];
      p = f.array ? JsonPathIndex(p, f.count - 1) : JsonPathMember(p, f.key);
    }
    return p;
  };
  struct TooDeep {};
  Json::parser_callback_t cb = [&](int depth, Json::parse_event_t event, Json& parsed) {
    // The throw leaves the parser but not `frames`, so the handler below can still name the place.
    if (depth > kMaxJsonDepth) throw TooDeep{};
    switch (event) {
      case Json::parse_event_t::object_start:
        enterValue();
        frames.push_back(ParseFrame{false, 0, {}, {}});
        break;
      case Json::parse_event_t::array_start:
        enterValue();
        frames.push_back(ParseFrame{true, 0, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!frames.empty() && parsed.is_string()) {
          ParseFrame& f = frames.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second) {
            duplicates.push_back(f.key);
            // The path is taken now, because the frames are popped as the parse goes on.
            duplicatePaths.push_back(pathOfTop());
          }
        }
        break;
      case Json::parse_event_t::value:
        enterValue();
        break;
    }
    // True keeps the value in the result; false would make nlohmann discard it.
    return true;
  };
  try {
    // The flags make syntax errors throw and refuse comments in the text.
    Json j = Json::parse(text.begin(), text.end(), cb, true, false);
    for (size_t i = 0; i < duplicates.size(); ++i)
      errors.Add(JsonPathMember(duplicatePaths[i], duplicates[i]),
                 "member " + Quoted(duplicates[i]) + " is given more than once");
    if (!duplicates.empty()) return std::nullopt;
    return j;
  } catch (const TooDeep&) {
    errors.Add(pathOfTop(), "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::exception& e) {
    errors.Add("$", "malformed JSON: " + CleanParseMessage(e.what()));
  } catch (const std::exception& e) {
    errors.Add("$", std::string("malformed JSON: ") + e.what());
  }
  return std::nullopt;
}

// Gives one line of pure ASCII with other characters escaped. Invalid UTF-8 is replaced instead of
// making dump throw.
std::string WriteJsonText(const Json& json) { return json.dump(-1, ' ', true, Json::error_handler_t::replace); }

}  // namespace engine
