#pragma once
// Reading and writing stored fields (declared with FieldVisitor) as JSON, and JSON text.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// JSON values keep the order of their members: written fields follow declaration order.
using Json = nlohmann::ordered_json;

// Finds what the names in references stand for while reading. A missing name reads as null
// from the finder and becomes a "no ... named" fault.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual DataAsset* FindAsset(std::string_view name) const = 0;
  // Why no asset of this name can be referenced, when the resolver knows better than "no asset
  // named ..." (for example: it was left out with its file). Empty when it does not.
  virtual std::string ExplainMissingAsset(std::string_view /*name*/) const { return {}; }
  virtual const Template* FindTemplate(std::string_view /*name*/) const { return nullptr; }
  // A stand-in for a name that names no template, when the reader notes such names instead of
  // failing (ReadOptions::missingTemplates): a template that cannot be built, whose fault is
  // `fault`. Null when the resolver offers none.
  virtual const Template* MissingTemplate(std::string_view /*name*/, const std::string& /*fault*/) const {
    return nullptr;
  }
  // A game object or component of the file being read, by its "id".
  virtual Object* FindObject(std::string_view /*id*/) const { return nullptr; }
};

// Resolves asset names among the current runtime's loaded assets.
class RuntimeAssetResolver : public ReferenceResolver {
 public:
  DataAsset* FindAsset(std::string_view name) const override;
};

// Names what references point at while writing. An empty name writes null.
class ReferenceNamer {
 public:
  virtual ~ReferenceNamer() = default;
  virtual std::string AssetName(const DataAsset& a) const { return a.name(); }
  virtual std::string TemplateName(const Template& t) const;
  // The "id" of a game object or component in the file being written; none by default.
  virtual std::string ObjectId(const Object& /*o*/) const { return {}; }
};

struct ReadOptions {
  // Null: only null references can be read.
  const ReferenceResolver* resolver = nullptr;
  // Content files reject members that name no field; the save's overwrite ignores them.
  bool rejectUnknownMembers = true;
  // Where ignored members are noted (path and "unknown field ..."), when not rejected.
  DataErrors* ignoredMembers = nullptr;
  // Where a template name that names no template is noted, when that should not fail the read:
  // the reference then holds the resolver's stand-in (MissingTemplate), which cannot be built.
  // Null: such a name is a fault of the read.
  DataErrors* missingTemplates = nullptr;
};

// Reads a JSON object into the fields, member by member: fields whose member is absent keep
// their value; lists are replaced as a whole, records and vectors are read member by member.
// All or nothing: the fields change only when no fault was found. Faults are added to `errors`
// with paths under `path`. Returns true when the text was applied.
bool ReadFields(FieldSet fields, const Json& json, DataErrors& errors, std::string_view path = "$",
                const ReadOptions& options = {});
template <class T>
bool ReadFields(T& obj, const Json& json, DataErrors& errors, std::string_view path = "$",
                const ReadOptions& options = {}) {
  return ReadFields(FieldsOf(obj), json, errors, path, options);
}

// The fields as a JSON object, in declaration order. Floats are written in their shortest
// round-trip form.
Json WriteFields(FieldSet fields, const ReferenceNamer* namer = nullptr);
template <class T>
Json WriteFields(T& obj, const ReferenceNamer* namer = nullptr) {
  return WriteFields(FieldsOf(obj), namer);
}

// Parses JSON text. Malformed text, objects with a member given twice and values nested deeper
// than 256 levels are faults (added to `errors`); the result is empty then.
std::optional<Json> ParseJson(std::string_view text, DataErrors& errors);

// JSON text without white space. Quotation mark, backslash, backspace, form feed, line feed,
// carriage return and tab are written as \" \\ \b \f \n \r \t; every other character outside
// 32..126 as \u and four lower-case hexadecimal digits (UTF-16 code units); invalid UTF-8 is
// replaced by U+FFFD.
std::string WriteJsonText(const Json& json);

// The save's view of an asset's stored fields: WriteJsonText(WriteFields(asset)), for example
// {"defaultValue":0,"val":150} for an integer variable.
std::string ToJsonString(FieldSet fields);
template <class T>
std::string ToJsonString(T& obj) {
  return ToJsonString(FieldsOf(obj));
}

// Overwrites stored fields from JSON text member by member (absent members leave their field
// unchanged, unknown members are ignored and noted in `ignored` when given, asset references
// resolve among the current runtime's assets). All or nothing: on a fault nothing changes and
// the failure describes it.
Result<void> OverwriteFromJson(FieldSet fields, std::string_view text, DataErrors* ignored = nullptr);
template <class T>
Result<void> OverwriteFromJson(T& obj, std::string_view text, DataErrors* ignored = nullptr) {
  return OverwriteFromJson(FieldsOf(obj), text, ignored);
}

}  // namespace engine
