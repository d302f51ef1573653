/*
 * Turns parsed JSON into values in memory, driven by runtime field types, and reports every
 * problem it finds with a path instead of stopping at the first. ReadFields starts a Reader on the
 * outermost object. The Reader hands each object to a RecordReader, which the field set visits
 * once per declared field and which calls back into the Reader for each value, so nesting is
 * handled by recursion. The outermost object is read into scratch copies that are assigned only
 * after the whole object has passed, which lets the nested readers write directly into their
 * targets. OverwriteFromJson wraps this with text parsing, lenient handling of unknown members and
 * one joined failure message.
 */
#include "engine/core/DataAsset.h"
#include "engine/data/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/internal/MathMembers.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"

namespace engine {

using field_json::FloatToJson;
using field_json::LayoutOf;
using field_json::MathLayout;
using field_json::MathMembers;

// Without a current runtime every name is unresolved, so a reference by name becomes a read fault
// while a null reference still reads.
DataAsset* RuntimeAssetResolver::FindAsset(std::string_view name) const {
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().FindAsset(std::string(name));
}

namespace {

// Describes the JSON value for the "found ..." half of a fault message. Containers are summarised
// rather than printed, so a large value cannot flood the message: an array of three reads as "an
// array of 3".
std::string Found(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + j.dump();
    case Json::value_t::string: {
      std::string s = j.get<std::string>();
      // The cut is by bytes and can split a multi-byte UTF-8 character. WriteJsonText replaces the
      // broken tail with U+FFFD, so the message stays valid text.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the string " + WriteJsonText(Json(s));
    }
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array of " + std::to_string(j.size());
    default:
      return "an unsupported value";
  }
}

// Owns a scratch value of one field type.
class Scratch {
 public:
  // Only a pointer to the type is kept, so the FieldType must outlive the scratch value: the
  // destructor calls its destroy function.
  explicit Scratch(const FieldType& t) : _t(&t), _p(t.create()) {}
  ~Scratch() {
    if (_p) _t->destroy(_p);
  }
  // Moving empties the source, so exactly one Scratch destroys the value. RecordReader relies on
  // this when its vector of pending values grows.
  Scratch(Scratch&& o) noexcept : _t(o._t), _p(o._p) { o._p = nullptr; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  void* get() const { return _p; }

 private:
  const FieldType* _t;
  void* _p;
};

// Recursive reader for one ReadFields call. Its methods return false after adding at least one
// fault and keep reading siblings where they can, so one pass collects as many faults as possible.
// It holds references to the error list and the options, which must outlive it.
class Reader {
 public:
  Reader(DataErrors& errors, const ReadOptions& options) : _errors(errors), _options(options) {}

  // `dst` must point to a live value of type `t`. After a failure it may be partly written, for
  // example a vector with one good and one bad member, so callers must discard it, as the staged
  // outermost read does.
  bool ReadValue(const FieldType& t, void* dst, const Json& j, const std::string& path);
  // Reads an object member by member into `set`. Staged: every field is read into a scratch
  // copy first and the fields change only when the whole object read cleanly.
  bool ReadRecord(FieldSet set, const Json& j, const std::string& path, bool staged);

  // Returns false so that a caller can record the fault and leave in one statement, or assign the
  // result to its running `ok` flag.
  bool Fail(const std::string& path, std::string message) {
    _errors.Add(path, std::move(message));
    return false;
  }
  bool Expect(const FieldType& t, const Json& j, const std::string& path) {
    return Fail(path, "expected " + t.describe() + ", found " + Found(j));
  }
  const ReadOptions& options() const { return _options; }

 private:
  bool ReadMath(const FieldType& t, void* dst, const Json& j, const std::string& path);
  bool ReadEnum(const FieldType& t, void* dst, const Json& j, const std::string& path);
  bool ReadAsset(const FieldType& t, void* dst, const Json& j, const std::string& path);
  bool ReadTemplate(void* dst, const Json& j, const std::string& path);
  bool ReadCurve(const FieldType& t, void* dst, const Json& j, const std::string& path);
  bool ReadObject(const FieldType& t, void* dst, const Json& j, const std::string& path);

  DataErrors& _errors;
  const ReadOptions& _options;
};

// Reads one JSON object during one visit of a field set. Visit must have run for every declared
// field before Finish, because Finish judges unknown members by the names gathered so far. It
// keeps references to the JSON and the path, so it must not outlive the ReadRecord call that
// creates it.
class RecordReader : public FieldVisitor {
 public:
  RecordReader(Reader& r, const Json& j, const std::string& path, bool staged)
      : _r(r), _json(j), _path(path), _staged(staged) {}

  void Visit(std::string_view name, FieldRef f) override {
    std::string key(name);
    // Two fields of one name would both claim the same JSON member, so a duplicate in the type
    // itself fails the read even when the JSON does not mention that name.
    if (!_names.insert(key).second) {
      _ok = _r.Fail(_path, "field " + Quoted(name) + " is declared twice by its type");
      return;
    }
    // The set answers lookups in sorted order; this list keeps declaration order for the "expected
    // one of" text.
    _order.push_back(key);
    auto it = _json.find(key);
    if (it == _json.end()) return;
    std::string path = JsonPathMember(_path, name);
    // Unstaged reads write straight into the field. This is for nested records, whose storage
    // already belongs to a scratch value further out.
    if (!_staged) {
      if (!_r.ReadValue(*f.type, f.value, *it, path)) _ok = false;
      return;
    }
    Scratch s(*f.type);
    // The scratch copy starts from the current value, so members missing from a nested object keep
    // what they had. With a record holding a = 1 and b = 2, the JSON {"b": 5} gives a = 1 and b =
    // 5; starting from a fresh value would lose a.
    f.type->assign(s.get(), f.value);
    if (_r.ReadValue(*f.type, s.get(), *it, path))
      _pending.emplace_back(f, std::move(s));
    else
      _ok = false;
  }

  // Checks for members that no field claimed, then commits. The order matters: when unknown
  // members are rejected, one of them must still be able to stop the commit.
  bool Finish() {
    for (auto it = _json.begin(); it != _json.end(); ++it) {
      if (_names.count(it.key())) continue;
      std::string known;
      for (auto& n : _order) known += (known.empty() ? "" : ", ") + n;
      std::string message = "unknown field " + Quoted(it.key()) +
                            (known.empty() ? "; this type has no stored fields" : "; expected one of: " + known);
      if (_r.options().rejectUnknownMembers)
        _ok = _r.Fail(JsonPathMember(_path, it.key()), std::move(message));
      else if (_r.options().ignoredMembers)
        _r.options().ignoredMembers->Add(JsonPathMember(_path, it.key()), std::move(message));
    }
    // Nothing before this point has touched the real fields of a staged read, so a single fault
    // anywhere leaves all of them as they were.
    if (_staged && _ok)
      for (auto& [f, s] : _pending) f.type->assign(f.value, s.get());
    return _ok;
  }

 private:
  Reader& _r;
  const Json& _json;
  const std::string& _path;
  bool _staged;
  bool _ok = true;
  std::set<std::string> _names;
  std::vector<std::string> _order;
  std::vector<std::pair<FieldRef, Scratch>> _pending;
};

// The object check comes first because RecordReader looks up members by key and iterates them by
// name, which only makes sense on an object.
bool Reader::ReadRecord(FieldSet set, const Json& j, const std::string& path, bool staged) {
  if (!j.is_object()) return Fail(path, "expected an object of fields, found " + Found(j));
  RecordReader rr(*this, j, path, staged);
  set.Visit(rr);
  return rr.Finish();
}

// Dispatches on the field kind. Simple kinds write `dst` only after their checks pass; lists are
// built aside and then assigned; arrays, records and math values are filled in place.
bool Reader::ReadValue(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  switch (t.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return Expect(t, j, path);
      *static_cast<bool*>(dst) = j.get<bool>();
      return true;
    case FieldKind::Int: {
      int64_t v = 0;
      // The JSON library counts unsigned numbers as integers too, so the signed branch has to
      // exclude them. Non-negative literals usually parse as unsigned, and negative ones such as
      // -3 take this branch.
      if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<int64_t>();
      } else if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        // Checked while still unsigned: a value above the int64 range would turn negative in the
        // cast below and could slip past the later range test.
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
          return Fail(path, "expected int, found " + Found(j) + " (out of range)");
        v = static_cast<int64_t>(u);
      } else if (j.is_number_float()) {
        double d = j.get<double>();
        // A float is accepted when it is whole: 2.0 reads as 2, while 2.5 is a type fault. The 3e9
        // limit also stops infinity and keeps the cast to int64 defined. It lies above the int
        // range on purpose of the next test, so 2.5e9 passes here and is then reported as out of
        // range.
        if (std::trunc(d) != d || std::abs(d) > 3e9) return Expect(t, j, path);
        v = static_cast<int64_t>(d);
      } else {
        return Expect(t, j, path);
      }
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Fail(path, "expected int, found " + Found(j) + " (out of range)");
      *static_cast<int32_t*>(dst) = static_cast<int32_t>(v);
      return true;
    }
    case FieldKind::Float: {
      if (!j.is_number()) return Expect(t, j, path);
      double d = j.get<double>();
      // Tested as a double before narrowing, since converting a value outside the float range is
      // undefined. 1e39 is refused here, while 0.1 is simply rounded to the nearest float.
      if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        return Fail(path, "expected float, found " + Found(j) + " (out of range)");
      *static_cast<float*>(dst) = static_cast<float>(d);
      return true;
    }
    case FieldKind::Double:
      if (!j.is_number()) return Expect(t, j, path);
      *static_cast<double*>(dst) = j.get<double>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return Expect(t, j, path);
      *static_cast<std::string*>(dst) = j.get<std::string>();
      return true;
    case FieldKind::Enum:
      return ReadEnum(t, dst, j, path);
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
    case FieldKind::Color:
      return ReadMath(t, dst, j, path);
    case FieldKind::Curve:
      return ReadCurve(t, dst, j, path);
    case FieldKind::List: {
      if (!j.is_array()) return Expect(t, j, path);
      // A list is built from a new value rather than from the old one, so elements never inherit
      // members from whatever stood at the same index before.
      Scratch list(t);
      t.resize(list.get(), j.size());
      bool ok = true;
      // The read stands to the left of `&& ok`, so it runs even after an earlier element failed
      // and each bad element gets its own fault. Swapping the operands would stop at the first
      // one. The same pattern is used in the other loops.
      for (size_t i = 0; i < j.size(); ++i)
        ok = ReadValue(*t.element, t.at(list.get(), i), j[i], JsonPathIndex(path, i)) && ok;
      if (ok) t.assign(dst, list.get());
      return ok;
    }
    case FieldKind::Array: {
      // A fixed array keeps its length, so the JSON must match it exactly. Elements are read in
      // place, and members missing from an element keep their value, unlike in a list.
      size_t n = t.size(dst);
      if (!j.is_array()) return Expect(t, j, path);
      if (j.size() != n)
        return Fail(path, "expected " + t.describe() + ", found an array of " + std::to_string(j.size()));
      bool ok = true;
      for (size_t i = 0; i < n; ++i) ok = ReadValue(*t.element, t.at(dst, i), j[i], JsonPathIndex(path, i)) && ok;
      return ok;
    }
    case FieldKind::Record: {
      if (!j.is_object()) return Expect(t, j, path);
      // Unstaged, because this record already lies inside a scratch value made for the outermost
      // field.
      return ReadRecord(FieldSet{dst, t.visit}, j, path, false);
    }
    case FieldKind::Asset:
      return ReadAsset(t, dst, j, path);
    case FieldKind::Template:
      return ReadTemplate(dst, j, path);
    case FieldKind::Object:
      return ReadObject(t, dst, j, path);
  }
  // Reached only when the kind matches none of the cases above.
  return Fail(path, "unsupported field kind");
}

// Accepts an array with exactly one number per member, or an object naming some of them. The array
// form sets all members; the object form leaves unnamed ones unchanged. MathMembers supplies
// pointers into `dst`, so each number goes through the ordinary float checks.
bool Reader::ReadMath(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  MathLayout layout = LayoutOf(t.kind);
  float* members[4] = {};
  MathMembers(t.kind, dst, members);
  static const FieldType& floatType = FieldTypeOf<float>();
  bool ok = true;
  if (j.is_array()) {
    if (j.size() != layout.count) return Fail(path, "expected " + t.describe() + ", found " + Found(j));
    for (size_t i = 0; i < layout.count; ++i) ok = ReadValue(floatType, members[i], j[i], JsonPathIndex(path, i)) && ok;
    return ok;
  }
  if (!j.is_object()) return Expect(t, j, path);
  for (auto it = j.begin(); it != j.end(); ++it) {
    size_t i = 0;
    while (i < layout.count && it.key() != layout.names[i]) ++i;
    if (i == layout.count) {
      std::string message = "unknown member " + Quoted(it.key()) + " of " + t.describe();
      if (_options.rejectUnknownMembers)
        ok = Fail(JsonPathMember(path, it.key()), std::move(message));
      else if (_options.ignoredMembers)
        _options.ignoredMembers->Add(JsonPathMember(path, it.key()), std::move(message));
      continue;
    }
    ok = ReadValue(floatType, members[i], it.value(), JsonPathMember(path, it.key())) && ok;
  }
  return ok;
}

// Accepts a declared name or an integer. A float is refused even when whole, so 1.0 is a fault
// here although an int field would take it.
bool Reader::ReadEnum(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  auto names = t.enumNames();
  auto expected = [&] {
    std::string s = "expected " + t.describe();
    if (!names.empty()) {
      s += " (one of ";
      for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + std::string(names[i].name);
      s += ", or its integer value)";
    }
    return s + ", found " + Found(j);
  };
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    for (auto& e : names)
      if (s == e.name) {
        t.setEnum(dst, e.value);
        return true;
      }
    return Fail(path, expected());
  }
  if (!j.is_number_integer()) return Fail(path, expected());
  // Clamped before the cast so a huge unsigned number cannot wrap: 18446744073709551615 would
  // become -1 and might match a declared value. Clamped, it fails the range test that follows.
  int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                                     : j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return Fail(path, expected());
  // An enum with known names accepts only their values. Without names there is nothing to compare
  // with, and any 32-bit integer is taken.
  if (!names.empty()) {
    bool known = false;
    for (auto& e : names) known = known || e.value == v;
    if (!known) return Fail(path, expected());
  }
  t.setEnum(dst, v);
  return true;
}

bool Reader::ReadAsset(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  if (j.is_null()) {
    t.setAsset(dst, nullptr);
    return true;
  }
  if (!j.is_string()) return Fail(path, "expected the name of an " + t.describe() + ", found " + Found(j));
  const std::string& name = j.get_ref<const std::string&>();
  DataAsset* a = _options.resolver ? _options.resolver->FindAsset(name) : nullptr;
  if (!a) {
    // The resolver's own explanation wins over the general message, which is used when it has none
    // or when no resolver was given.
    std::string why = _options.resolver ? _options.resolver->ExplainMissingAsset(name) : std::string();
    if (!why.empty()) return Fail(path, why);
    return Fail(path, "no asset named " + Quoted(name) + " (expected " + t.describe() + ")");
  }
  // setAsset refuses an asset of the wrong type. The message then names the asset's runtime type,
  // since the resolver returns only the base class.
  if (!t.setAsset(dst, a))
    return Fail(path, "asset " + Quoted(name) + " is a " + field_detail::TypeDisplayName(typeid(*a)) + ", expected " +
                          t.describe());
  return true;
}

bool Reader::ReadTemplate(void* dst, const Json& j, const std::string& path) {
  auto* ref = static_cast<TemplateRef*>(dst);
  if (j.is_null()) {
    *ref = TemplateRef();
    return true;
  }
  if (!j.is_string()) return Fail(path, "expected a template name, found " + Found(j));
  const std::string& name = j.get_ref<const std::string&>();
  const Template* tpl = _options.resolver ? _options.resolver->FindTemplate(name) : nullptr;
  if (!tpl) {
    std::string message = "no template named " + Quoted(name);
    if (_options.missingTemplates && _options.resolver) {
      DataError fault{_options.missingTemplates->file(), path, message};
      tpl = _options.resolver->MissingTemplate(name, fault.ToString());
    }
    if (!tpl) return Fail(path, std::move(message));
    _options.missingTemplates->Add(path, std::move(message));
  }
  *ref = TemplateRef(tpl);
  return true;
}

// A stock ease by name, or the keys of an authored curve: [{"time": 0, "value": 0,
// "inTangent": 0, "outTangent": 2}, ...]. Time and value are required, tangents default to 0;
// two keys at one time are a fault (one would silently replace the other).
bool Reader::ReadCurve(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  if (j.is_string()) {
    std::optional<Ease> ease = EaseFromName(j.get_ref<const std::string&>());
    if (!ease) return Expect(t, j, path);
    *static_cast<AnimationCurve*>(dst) = AnimationCurve::Stock(*ease);
    return true;
  }
  if (!j.is_array()) return Expect(t, j, path);
  static const FieldType& floatType = FieldTypeOf<float>();
  // An empty array is accepted and gives a curve built from no keys.
  std::vector<Keyframe> keys(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    std::string keyPath = JsonPathIndex(path, i);
    if (!k.is_object()) {
      ok = Fail(keyPath, "expected a key {time, value, inTangent, outTangent}, found " + Found(k));
      continue;
    }
    // Maps the JSON names to the members of this key, so each value goes through the float reader
    // with its range check. The pointers stay valid because `keys` already has its final size.
    std::pair<const char*, float*> members[] = {{"time", &keys[i].time},
                                                {"value", &keys[i].value},
                                                {"inTangent", &keys[i].inTangent},
                                                {"outTangent", &keys[i].outTangent}};
    for (auto it = k.begin(); it != k.end(); ++it) {
      float* member = nullptr;
      for (auto& [name, field] : members)
        if (it.key() == name) member = field;
      if (!member) {
        if (_options.rejectUnknownMembers)
          ok = Fail(
              JsonPathMember(keyPath, it.key()),
              "unknown member " + Quoted(it.key()) + " of a curve key; expected time, value, inTangent, outTangent");
        continue;
      }
      ok = ReadValue(floatType, member, it.value(), JsonPathMember(keyPath, it.key())) && ok;
    }
    for (const char* required : {"time", "value"})
      if (!k.contains(required)) ok = Fail(keyPath, std::string("curve key without ") + Quoted(required));
    // Compares with all earlier keys, so equal times are found even when they are not neighbours;
    // nothing here requires keys in time order. Times are compared as floats: 1 and 1.00000001
    // round to the same value and count as equal. After any fault the test is skipped, as times
    // may then be unset.
    for (size_t e = 0; ok && e < i; ++e)
      if (keys[e].time == keys[i].time)
        ok = Fail(JsonPathMember(keyPath, "time"), "two keys of the curve at time " +
                                                       WriteJsonText(Json(FloatToJson(keys[i].time))) + " (keys " +
                                                       std::to_string(e) + " and " + std::to_string(i) + ")");
  }
  if (ok) *static_cast<AnimationCurve*>(dst) = AnimationCurve(keys);
  return ok;
}

// Resolves an id to a game object or a component. An id of a game object may also stand for one of
// its components, so a component field can be filled by naming its owner.
bool Reader::ReadObject(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  if (j.is_null()) {
    t.setObject(dst, nullptr);
    return true;
  }
  if (!j.is_string()) return Fail(path, "expected the id of a " + t.describe() + ", found " + Found(j));
  const std::string& id = j.get_ref<const std::string&>();
  Object* o = _options.resolver ? _options.resolver->FindObject(id) : nullptr;
  if (!o)
    return Fail(path, "no object or component with id " + Quoted(id) + " in this file (expected " + t.describe() + ")");
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    // The field type picks what it wants from the game object. Null means that the object has
    // nothing suitable, which gets its own message rather than a type mismatch.
    Object* picked = t.fromObject(g);
    if (!picked)
      return Fail(path, "object " + Quoted(id) + " has no " + field_detail::TypeDisplayName(*t.target) +
                            " component (expected " + t.describe() + ")");
    o = picked;
  }
  if (!t.setObject(dst, o))
    return Fail(path, Quoted(id) + " is a " + field_detail::TypeDisplayName(typeid(*o)) + ", expected " + t.describe());
  return true;
}

}  // namespace

// The only place that asks for a staged read; this gives the all-or-nothing promise for the whole
// tree. An empty path is replaced by "$" so that fault paths have a root.
bool ReadFields(FieldSet fields, const Json& json, DataErrors& errors, std::string_view path,
                const ReadOptions& options) {
  Reader r(errors, options);
  return r.ReadRecord(fields, json, std::string(path.empty() ? "$" : path), true);
}

// The resolver here finds assets only. Template and object references can therefore be read as
// null, while a name or id in them is a fault.
Result<void> OverwriteFromJson(FieldSet fields, std::string_view text, DataErrors* ignored) {
  DataErrors errors;
  std::optional<Json> json = ParseJson(text, errors);
  if (json) {
    RuntimeAssetResolver resolver;
    ReadOptions options;
    options.resolver = &resolver;
    options.rejectUnknownMembers = false;
    // Notes are gathered locally and handed over only after success, so a failed overwrite leaves
    // the caller's list untouched as well.
    DataErrors noted;
    options.ignoredMembers = &noted;
    if (ReadFields(fields, *json, errors, "$", options)) {
      if (ignored)
        for (DataError& e : noted.errors()) ignored->Add(std::move(e.path), std::move(e.message));
      return {};
    }
  }
  // Parse faults and read faults end up in the same list and are joined with "; ", each as its
  // path, a colon and the message.
  std::string error;
  for (auto& e : errors.errors()) {
    if (!error.empty()) error += "; ";
    error += e.path + ": " + e.message;
  }
  return Result<void>::Failure(std::move(error));
}

}  // namespace engine
