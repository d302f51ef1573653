#include "game/Storage/StoredGameData.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/PlatformLog.h"
#include "engine/data/FieldJson.h"
#include "engine/storage/TextEncoding.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Utility::ActionExtensions;
using Orvane::Systems::Utility::Log;

namespace {

void AppendUnit(std::string& out, char16_t unit) {
  static const char* hex = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 0xF]);
}

// A decimal 32-bit signed integer with optional white space around it and an optional sign.
std::optional<int32_t> ParseInt32(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty text, or only white space (a byte-order mark is already dropped): nothing was saved.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// "at byte N: <what the parser expected>", from the parser's message ("[json.exception.
// parse_error.101] parse error at line 1, column 5: syntax error while parsing ..."); N
// counts from 0, so a text cut short fails at its length.
std::string ParseFault(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  if (size_t column = what.find("column "); column != std::string::npos)
    if (size_t colon = what.find(": ", column); colon != std::string::npos) what = what.substr(colon + 2);
  // The parser quotes the bytes it last read, which may be anything; the offset says where.
  if (size_t quoted = what.find("; last read:"); quoted != std::string::npos) what.erase(quoted);
  return "at byte " + std::to_string(e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
}

void LoadUpgrade(FloatUpgradeSystem& upgrade, const std::string& text) {
  std::optional<int32_t> index = ParseInt32(text);
  if (!index) {
    Log::Warning("Save entry \"" + upgrade.name() + "\" holds \"" + text +
                 "\", not a level index; the upgrade stays at level index " +
                 std::to_string(upgrade.CurrentLevelIndex()));
    return;
  }
  // A table shortened since the save was written would leave the index beyond it.
  const int32_t last = upgrade.LevelCount() - 1;
  int32_t clamped = *index;
  if (clamped > last) clamped = last;
  if (clamped < 0) clamped = 0;
  if (clamped != *index)
    Log::Warning("Saved level index " + std::to_string(*index) + " of \"" + upgrade.name() +
                 "\" is outside its table of " + std::to_string(upgrade.LevelCount()) + " levels; level index " +
                 std::to_string(clamped) + " is used");
  upgrade.SetCurrentLevelIndex(clamped);
  ActionExtensions::Fire(upgrade.onValueChanged);
}

}  // namespace

void StoredGameData::AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = engine::TextEncoding::NextCodePoint(text, pos);
    switch (cp) {
      case U'"':
        out += "\\\"";
        continue;
      case U'\\':
        out += "\\\\";
        continue;
      case U'\b':
        out += "\\b";
        continue;
      case U'\f':
        out += "\\f";
        continue;
      case U'\n':
        out += "\\n";
        continue;
      case U'\r':
        out += "\\r";
        continue;
      case U'\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (cp >= 32 && cp <= 126) {
      out.push_back(static_cast<char>(cp));
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
      AppendUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      AppendUnit(out, static_cast<char16_t>(cp));
    }
  }
  out.push_back('"');
}

std::optional<std::string> StoredGameData::Save() const {
  std::vector<std::pair<std::string, std::string>> entries;  // insertion order
  entries.reserve(_dataVariables.size());
  for (size_t i = 0; i < _dataVariables.size(); ++i) {
    Variable* variable = _dataVariables[i];
    if (!variable) {
      Log::Warning("_dataVariables[" + std::to_string(i) + "] names no variable; it is not saved");
      continue;
    }
    std::string key = variable->name();
    std::string value;
    if (auto* upgrade = dynamic_cast<FloatUpgradeSystem*>(variable))
      value = std::to_string(upgrade->CurrentLevelIndex());
    else
      value = engine::ToJsonString(*variable);
    engine::PlatformLog::Info("Added data [" + key + " - " + value + "]");
    for (const auto& e : entries) {
      if (e.first == key) {
        Log::Error("Two saved variables are named \"" + key + "\" (_dataVariables[" + std::to_string(i) +
                   "]); save names must be unique, so nothing is saved");
        return std::nullopt;
      }
    }
    entries.emplace_back(std::move(key), std::move(value));
  }
  std::string out = "{";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendJsonString(out, entries[i].first);
    out.push_back(':');
    AppendJsonString(out, entries[i].second);
  }
  out.push_back('}');
  return out;
}

std::optional<std::string> StoredGameData::Load(std::string_view text) {
  std::optional<std::string> damage;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
    if (!root.is_object())
      damage = "at byte " + std::to_string(text.find_first_not_of(" \t\r\n")) + ": expected a JSON object, found " +
               root.type_name();
  } catch (const nlohmann::json::parse_error& e) {
    if (!IsBlank(text)) damage = ParseFault(e);
  } catch (const nlohmann::json::exception& e) {
    damage = std::string("not JSON: ") + e.what();
  }
  if (!root.is_object() || root.empty()) {
    engine::PlatformLog::Info("No data found. Data system continues");
    return damage;
  }
  for (Variable* variable : _dataVariables) {
    if (!variable) continue;
    auto member = root.find(variable->name());
    if (member == root.end()) continue;
    if (!member->is_string()) {
      Log::Warning("Save entry \"" + variable->name() + "\" is not a string (" + member->type_name() +
                   "); the variable keeps its value");
      continue;
    }
    const std::string& value = member->get_ref<const std::string&>();
    if (auto* upgrade = dynamic_cast<FloatUpgradeSystem*>(variable)) {
      LoadUpgrade(*upgrade, value);
      continue;
    }
    std::string error;
    engine::DataErrors ignored;
    if (!engine::OverwriteFromJson(*variable, value, error, &ignored)) {
      Log::Warning("Save entry \"" + variable->name() + "\" cannot be applied: " + error +
                   "; the variable keeps its value");
      continue;
    }
    for (const engine::DataError& e : ignored.errors())
      Log::Warning("Save entry \"" + variable->name() + "\": " + e.path + ": " + e.message + "; it is ignored");
    if (auto* integer = dynamic_cast<IntVariable*>(variable)) ActionExtensions::Fire(integer->onValueChanged);
  }
  return std::nullopt;
}

void StoredGameData::Reset() {
  for (Variable* variable : _dataVariables)
    if (variable) variable->ResetValue();
}
