#include "game/Storage/StoredGameData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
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
  // std::from_chars accepts a minus sign but not a plus, so the plus is dropped here. The digit
  // test then refuses "+-5", which would otherwise parse as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number outside 32 bits sets ec, and leftover characters stop end short of the text's end: "
  // 12 " gives 12, while "3x" gives nothing.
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
  // Cuts the message after the first ": " that follows the column number. If either mark is
  // missing, the text stays whole.
  if (size_t column = what.find("column "); column != std::string::npos)
    if (size_t colon = what.find(": ", column); colon != std::string::npos) what = what.substr(colon + 2);
  // The parser quotes the bytes it last read, which may be anything; the offset says where.
  if (size_t quoted = what.find("; last read:"); quoted != std::string::npos) what.erase(quoted);
  // The parser counts bytes from 1, and the test keeps a position of 0 from wrapping round when 1
  // is subtracted.
  return "at byte " + std::to_string(e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
}

// ASCII letters compared without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The member of the save for a listed variable: its own name, else the same name in other
// letter case (a hand-edited file), with a warning.
const nlohmann::json* FindEntry(const nlohmann::json& root, const std::string& name) {
  if (auto exact = root.find(name); exact != root.end()) return &*exact;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!SameIgnoringCase(it.key(), name)) continue;
    Log::Warning("Save entry \"" + it.key() + "\" is read for the variable \"" + name + "\" (letter case differs)");
    return &*it;
  }
  return nullptr;
}

// Values given in another form than the game writes, where their meaning is plain: a text
// holding a JSON number or true/false is that value, and a number with a zero fraction
// ("3.0") is the integer. Walks objects (vectors). True when something changed.
bool ReadPlainly(engine::Json& value) {
  bool changed = false;
  if (value.is_object()) {
    for (auto& member : value) changed = ReadPlainly(member) || changed;
  } else if (value.is_string()) {
    engine::DataErrors ignored;
    std::optional<engine::Json> inner = engine::ParseJson(value.get_ref<const std::string&>(), ignored);
    if (inner && (inner->is_number() || inner->is_boolean())) {
      value = *inner;
      ReadPlainly(value);
      changed = true;
    }
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
      value = static_cast<int64_t>(d);
      changed = true;
    }
  }
  return changed;
}

// A member that is not a text, for messages: its JSON when it is a plain form, else its kind.
std::string Shown(const nlohmann::json& value);

// A member of the save as the fields' JSON, for the plain forms: scalars, and objects of
// scalars or of objects of scalars (vectors). Anything deeper or an array is no plain form,
// and is never walked (the file may nest without bound).
std::optional<engine::Json> PlainValue(const nlohmann::json& value, int depth = 0) {
  if (value.is_boolean()) return engine::Json(value.get<bool>());
  if (value.is_number_integer()) return engine::Json(value.get<int64_t>());
  if (value.is_number_float()) return engine::Json(value.get<double>());
  if (value.is_string()) return engine::Json(value.get<std::string>());
  if (!value.is_object() || depth >= 2) return std::nullopt;
  engine::Json out = engine::Json::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    std::optional<engine::Json> member = PlainValue(it.value(), depth + 1);
    if (!member) return std::nullopt;
    out[it.key()] = std::move(*member);
  }
  return out;
}

std::string Shown(const nlohmann::json& value) {
  std::optional<engine::Json> plain = PlainValue(value);
  return plain ? engine::WriteJsonText(*plain) : std::string("a JSON ") + value.type_name();
}

// A level index as the game writes it ("2"), or as plainly meant: a JSON number or a text
// with a zero fraction ("3.0"). Sets `plain` when it was not in the written form.
std::optional<int64_t> ReadLevelIndex(const nlohmann::json& entry, bool& plain) {
  if (entry.is_string()) {
    const std::string& text = entry.get_ref<const std::string&>();
    if (std::optional<int32_t> index = ParseInt32(text)) return *index;
    plain = true;
    engine::Json value = text;
    if (!ReadPlainly(value) || !value.is_number_integer()) return std::nullopt;
    return value.get<int64_t>();
  }
  plain = true;
  if (!entry.is_number()) return std::nullopt;
  std::optional<engine::Json> value = PlainValue(entry);
  ReadPlainly(*value);
  if (!value->is_number_integer()) return std::nullopt;
  return value->get<int64_t>();
}

// Applies one upgrade entry. What could not be taken as the file holds it, or nothing.
std::optional<std::string> LoadUpgrade(FloatUpgradeSystem& upgrade, const nlohmann::json& entry) {
  const std::string shown = entry.is_string() ? entry.get<std::string>() : Shown(entry);
  bool plain = false;
  std::optional<int64_t> index = ReadLevelIndex(entry, plain);
  if (!index || *index < INT32_MIN || *index > INT32_MAX) {
    std::string fault = "entry \"" + upgrade.name() + "\" holds " + (entry.is_string() ? "\"" + shown + "\"" : shown) +
                        ", not a level index";
    Log::Warning("Save " + fault + "; the upgrade stays at level index " + std::to_string(upgrade.CurrentLevelIndex()));
    return fault;
  }
  if (plain)
    Log::Warning("Save entry \"" + upgrade.name() + "\" holds " + shown +
                 " where the game writes a whole number as text; " + "it is read as level index " +
                 std::to_string(*index));
  // A table shortened since the save was written would leave the index beyond it.
  const int32_t last = upgrade.LevelCount() - 1;
  int32_t clamped = static_cast<int32_t>(*index);
  if (clamped > last) clamped = last;
  if (clamped < 0) clamped = 0;
  std::optional<std::string> fault;
  if (clamped != *index) {
    const std::string outside = "level index " + std::to_string(*index) + " of \"" + upgrade.name() +
                                "\" is outside its table of " + std::to_string(upgrade.LevelCount()) + " levels";
    fault = "saved " + outside;
    Log::Warning("Saved " + outside + "; level index " + std::to_string(clamped) + " is used");
  }
  upgrade.SetCurrentLevelIndex(clamped);
  ActionExtensions::Fire(upgrade.onValueChanged);
  return fault;
}

// The stored fields an entry of a reactive variable gives: the JSON text the game writes, or
// the plain forms of a hand-edited file (the fields as an object, a bare value for "val").
// Nothing when the entry gives none.
std::optional<engine::Json> EntryFields(const nlohmann::json& entry, bool& plain) {
  if (entry.is_string()) {
    engine::DataErrors errors;
    std::optional<engine::Json> parsed = engine::ParseJson(entry.get_ref<const std::string&>(), errors);
    if (!parsed) return std::nullopt;
    if (parsed->is_object()) return parsed;
    plain = true;
    return engine::Json{{"val", *parsed}};
  }
  plain = true;
  std::optional<engine::Json> value = PlainValue(entry);
  if (!value || value->is_object()) return value;
  if (value->is_number() || value->is_boolean()) return engine::Json{{"val", *value}};
  return std::nullopt;
}

// Applies one entry of any other variable. What could not be taken as the file holds it, or
// nothing.
std::optional<std::string> LoadFields(StoredGameData::Variable& variable, const nlohmann::json& entry) {
  std::string error;
  engine::DataErrors ignored;
  bool applied = false;
  if (entry.is_string()) {
    engine::Result<void> read = engine::OverwriteFromJson(variable, entry.get_ref<const std::string&>(), &ignored);
    applied = read.ok();
    if (!applied) error = read.error();
  }
  if (!applied) {
    bool plain = !entry.is_string();
    std::optional<engine::Json> fields = EntryFields(entry, plain);
    std::string retryError;
    if (fields && (ReadPlainly(*fields) || plain)) {
      ignored = engine::DataErrors();
      engine::Result<void> retry = engine::OverwriteFromJson(variable, engine::WriteJsonText(*fields), &ignored);
      applied = retry.ok();
      if (!applied) retryError = retry.error();
      if (applied)
        Log::Warning("Save entry \"" + variable.name() + "\" holds " +
                     (entry.is_string() ? entry.get<std::string>() : Shown(entry)) +
                     " in another form than the game writes; it is read as " + engine::ToJsonString(variable));
    }
    if (!applied) {
      if (error.empty()) error = retryError.empty() ? std::string("it holds ") + entry.type_name() : retryError;
      std::string fault = "entry \"" + variable.name() + "\" cannot be applied: " + error;
      Log::Warning("Save " + fault + "; the variable keeps its value");
      return fault;
    }
  }
  std::optional<std::string> fault;
  for (const engine::DataError& e : ignored.errors()) {
    Log::Warning("Save entry \"" + variable.name() + "\": " + e.path + ": " + e.message + "; it is ignored");
    if (!fault) fault = "entry \"" + variable.name() + "\": " + e.path + ": " + e.message;
  }
  return fault;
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
    // An upgrade stores only its position in the level table, so a later change to the table's
    // values applies to old saves too.
    if (auto* upgrade = dynamic_cast<FloatUpgradeSystem*>(variable))
      value = std::to_string(upgrade->CurrentLevelIndex());
    else
      value = engine::ToJsonString(*variable);
    engine::PlatformLog::Info("Added data [" + key + " - " + value + "]");
    for (const auto& e : entries) {
      // Load finds entries by name, so two variables sharing one could not each get their own
      // value back. The whole save is given up instead of dropping one of them.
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
    // The value's own quotes are escaped here: {"a":1} is stored as "{\"a\":1}".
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
  // The first entry that could not be taken as the file holds it: the file is then kept
  // (the caller moves it aside before anything is written over it).
  for (Variable* variable : _dataVariables) {
    if (!variable) continue;
    const nlohmann::json* entry = FindEntry(root, variable->name());
    if (!entry) continue;
    std::optional<std::string> fault;
    if (auto* upgrade = dynamic_cast<FloatUpgradeSystem*>(variable)) {
      fault = LoadUpgrade(*upgrade, *entry);
    } else {
      fault = LoadFields(*variable, *entry);
      if (auto* integer = dynamic_cast<IntVariable*>(variable)) {
        if (std::optional<std::string> negative = RaiseNegative(*integer); negative && !fault) fault = negative;
        ActionExtensions::Fire(integer->onValueChanged);
      }
    }
    if (fault && !damage) damage = std::move(fault);
  }
  return damage;
}

std::optional<std::string> StoredGameData::RaiseNegative(IntVariable& variable) const {
  if (variable.Value() >= 0 ||
      std::find(_neverNegative.begin(), _neverNegative.end(), &variable) == _neverNegative.end())
    return std::nullopt;
  std::string fault = "entry \"" + variable.name() + "\" holds " + std::to_string(variable.Value()) +
                      ", below 0 where only 0 or more means something";
  Log::Warning("Save " + fault + "; it is read as 0");
  variable.SetValEventless(0);
  return fault;
}

// Writes no file itself; the stored values change with the next save.
void StoredGameData::Reset() {
  for (Variable* variable : _dataVariables)
    if (variable) variable->ResetValue();
}
