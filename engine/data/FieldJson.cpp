/*
 * Moves the stored fields of an object to and from JSON, copies them between objects and walks
 * their values. Each of these jobs visits a FieldSet and then switches on the kind of each field's
 * type, recursing through lists, arrays and records. Incoming text passes through ParseJson to
 * ReadFields, where Reader and RecordReader call each other and hold new values in scratch copies
 * until the whole object has been read. Faults are collected in DataErrors with their JSON paths,
 * so one pass can report many. A resolver turns names in the JSON into pointers, and a
 * ReferenceNamer turns pointers back into names when writing.
 */
#include "engine/data/FieldJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/StdCompat.h"
#include "engine/data/Template.h"

namespace engine {

// With no current runtime this returns null, which ReadAsset reports as a missing asset.
DataAsset* RuntimeAssetResolver::FindAsset(std::string_view name) const {
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().FindAsset(std::string(name));
}

std::string ReferenceNamer::TemplateName(const Template& t) const { return t.name(); }

namespace {

// Describes the value that was met, for the end of an "expected ..., found ..." message. Objects
// and arrays are only summarized, so a large value cannot flood the message.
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
      // The cut counts bytes and may split a UTF-8 character. That does not throw below, because
      // WriteJsonText replaces invalid bytes.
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

// Component names of the math types, in member order.
struct MathLayout {
  const char* const* names;
  size_t count;
};
constexpr const char* kXY[] = {"x", "y"};
constexpr const char* kXYZ[] = {"x", "y", "z"};
constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
constexpr const char* kRGBA[] = {"r", "g", "b", "a"};

// names[i] has to label the member that MathMembers stores at out[i], since reading and writing
// pair the two by index. A kind that is not a math type gets a count of 0.
MathLayout LayoutOf(FieldKind k) {
  switch (k) {
    case FieldKind::Vector2:
      return {kXY, 2};
    case FieldKind::Vector3:
      return {kXYZ, 3};
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
      return {kXYZW, 4};
    case FieldKind::Color:
      return {kRGBA, 4};
    default:
      return {nullptr, 0};
  }
}

// The float members of a math value, in layout order.
void MathMembers(FieldKind k, void* p, float* out[4]) {
  // Only as many entries as the kind has members are set, so callers clear the array first and
  // loop up to the layout's count. The pointers lead into the value itself, so writing through
  // them changes it.
  switch (k) {
    case FieldKind::Vector2: {
      auto* v = static_cast<Vector2*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      break;
    }
    case FieldKind::Vector3: {
      auto* v = static_cast<Vector3*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      break;
    }
    case FieldKind::Vector4: {
      auto* v = static_cast<Vector4*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      out[3] = &v->w;
      break;
    }
    case FieldKind::Quaternion: {
      auto* v = static_cast<Quaternion*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      out[3] = &v->w;
      break;
    }
    case FieldKind::Color: {
      auto* v = static_cast<Color*>(p);
      out[0] = &v->r;
      out[1] = &v->g;
      out[2] = &v->b;
      out[3] = &v->a;
      break;
    }
    default:
      break;
  }
}

// A float as the double with the same shortest decimal form, so that 0.1f is written 0.1.
double FloatToJson(float f) {
  // Infinity and NaN have no decimal digits to go through, so they are passed on as they are.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // A plain cast of 0.1f would give 0.10000000149011612. Going through the text "0.1" gives the
  // double that prints as 0.1. The text has no terminating zero, so its end is r.ptr.
  auto r = FloatToChars(buf, buf + sizeof buf, f);
  double d = 0;
  FloatFromChars(buf, r.ptr, d);
  return d;
}

// Owns a scratch value of one field type.
class Scratch {
 public:
  // The type has to outlive the scratch value, because the destructor calls its destroy.
  explicit Scratch(const FieldType& t) : _t(&t), _p(t.create()) {}
  ~Scratch() {
    if (_p) _t->destroy(_p);
  }
  // The source gives up its pointer, so a value is destroyed once even when the vector of pending
  // fields grows and moves its entries.
  Scratch(Scratch&& o) noexcept : _t(o._t), _p(o._p) { o._p = nullptr; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  void* get() const { return _p; }

 private:
  const FieldType* _t;
  void* _p;
};

// Reads JSON values into typed memory. It keeps references to the error list and the options, so
// both must outlive it.
class Reader {
 public:
  Reader(DataErrors& errors, const ReadOptions& options) : _errors(errors), _options(options) {}

  // Returns false after adding at least one fault. The value at dst may then be partly changed: an
  // array of three whose second element is bad still gets its first and third. ReadFields hides
  // this by passing scratch memory down.
  bool ReadValue(const FieldType& t, void* dst, const Json& j, const std::string& path);
  // Reads an object member by member into `set`. Staged: every field is read into a scratch
  // copy first and the fields change only when the whole object read cleanly.
  bool ReadRecord(FieldSet set, const Json& j, const std::string& path, bool staged);

  // Returns false so that a caller can report a fault and leave in one statement.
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

// Matches the declared fields of a type against the members of one JSON object. The visit must
// come first, since it gathers the names that Finish uses to tell unknown members from known ones.
class RecordReader : public FieldVisitor {
 public:
  RecordReader(Reader& r, const Json& j, const std::string& path, bool staged)
      : _r(r), _json(j), _path(path), _staged(staged) {}

  void Visit(std::string_view name, FieldRef f) override {
    std::string key(name);
    // Two fields with one name would both read the same JSON member, so this fails the whole
    // record, whether or not the JSON has that member.
    if (!_names.insert(key).second) {
      _ok = _r.Fail(_path, "field " + Quoted(name) + " is declared twice by its type");
      return;
    }
    _order.push_back(key);
    auto it = _json.find(key);
    // A field that the JSON leaves out keeps its value and is no fault, so an object may give only
    // the fields it changes.
    if (it == _json.end()) return;
    std::string path = JsonPathMember(_path, name);
    // Records nested in a field are read unstaged, because the outermost record already gave them
    // scratch memory to write to.
    if (!_staged) {
      if (!_r.ReadValue(*f.type, f.value, *it, path)) _ok = false;
      return;
    }
    Scratch s(*f.type);
    // The scratch starts from the current value, so that parts missing from the JSON survive. With
    // a Vector3 of (1, 5, 3), the member {"y": 2} reads as (1, 2, 3).
    f.type->assign(s.get(), f.value);
    if (_r.ReadValue(*f.type, s.get(), *it, path))
      _pending.emplace_back(f, std::move(s));
    else
      _ok = false;
  }

  // Reports members that no field claimed, then commits the staged values. The members go first
  // because a rejected one clears _ok and must stop the commit.
  bool Finish() {
    for (auto it = _json.begin(); it != _json.end(); ++it) {
      if (_names.count(it.key())) continue;
      std::string known;
      for (auto& n : _order) known += (known.empty() ? "" : ", ") + n;
      std::string message = "unknown field " + Quoted(it.key()) +
                            (known.empty() ? "; this type has no stored fields" : "; expected one of: " + known);
      // A rejected member makes the read fail. Otherwise it is only noted, if the caller gave a
      // list for that, and the read can still succeed.
      if (_r.options().rejectUnknownMembers)
        _ok = _r.Fail(JsonPathMember(_path, it.key()), std::move(message));
      else if (_r.options().ignoredMembers)
        _r.options().ignoredMembers->Add(JsonPathMember(_path, it.key()), std::move(message));
    }
    // Nothing is assigned until every field has been read, so one bad field leaves all the others
    // as they were.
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
  // The names again in the order of declaration, for the "expected one of" message; the set would
  // list them alphabetically.
  std::vector<std::string> _order;
  // Each field that read without fault, with its new value. Used only when staged.
  std::vector<std::pair<FieldRef, Scratch>> _pending;
};

bool Reader::ReadRecord(FieldSet set, const Json& j, const std::string& path, bool staged) {
  if (!j.is_object()) return Fail(path, "expected an object of fields, found " + Found(j));
  RecordReader rr(*this, j, path, staged);
  set.Visit(rr);
  return rr.Finish();
}

bool Reader::ReadValue(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  switch (t.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return Expect(t, j, path);
      *static_cast<bool*>(dst) = j.get<bool>();
      return true;
    case FieldKind::Int: {
      int64_t v = 0;
      // The JSON library counts unsigned numbers as integers too, so they are excluded here and
      // handled below. Parsed text gives an unsigned number for any integer without a minus sign.
      if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<int64_t>();
      } else if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        // Checked while still unsigned, since a value above the int64_t range would turn negative
        // in the cast and might pass the later test.
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
          return Fail(path, "expected int, found " + Found(j) + " (out of range)");
        v = static_cast<int64_t>(u);
      } else if (j.is_number_float()) {
        double d = j.get<double>();
        // A whole number written as a float is accepted, so 2.0 reads as 2 and 2.5 is refused. The
        // limit keeps the cast to int64_t defined; 2.5e9 passes here and is then refused as out of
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
      // Converting a double beyond the range of float is undefined, so 1e39 is refused here. Mere
      // loss of precision is accepted.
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
      // The list is built apart and replaces the old one only when each element was read. Elements
      // start as resize makes them in a new list, so unlike the fields of a record they keep
      // nothing from the old value.
      Scratch list(t);
      t.resize(list.get(), j.size());
      bool ok = true;
      // The read stands before "&& ok" so that it runs even after a fault, and one pass reports
      // the bad elements together.
      for (size_t i = 0; i < j.size(); ++i)
        ok = ReadValue(*t.element, t.at(list.get(), i), j[i], JsonPathIndex(path, i)) && ok;
      if (ok) t.assign(dst, list.get());
      return ok;
    }
    case FieldKind::Array: {
      // The length belongs to the type and cannot change, so the JSON must have exactly as many
      // elements.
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
      // Unstaged: the outermost record or the list around this one holds the scratch memory that
      // dst lies in.
      return ReadRecord(FieldSet{dst, t.visit}, j, path, false);
    }
    case FieldKind::Asset:
      return ReadAsset(t, dst, j, path);
    case FieldKind::Template:
      return ReadTemplate(dst, j, path);
    case FieldKind::Object:
      return ReadObject(t, dst, j, path);
  }
  return Fail(path, "unsupported field kind");
}

// Accepts two forms. An array goes by position and must be complete, so [1, 2] is refused for a
// Vector3. An object goes by name and may leave members out, which then keep their values.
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
    // Ends equal to layout.count when no component has this name.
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

// Accepts the name of an enumerator, spelled exactly, or its integer value. A type without listed
// names takes any integer in the int32_t range and no strings.
bool Reader::ReadEnum(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  auto names = t.enumNames();
  // A lambda, so that the list of names is put together only when a fault needs it.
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
  // Unsigned values are capped before the cast. Without the cap 18446744073709551615 would become
  // -1 and could match an enumerator; capped, it fails the range test below.
  int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                                     : j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return Fail(path, expected());
  if (!names.empty()) {
    bool known = false;
    for (auto& e : names) known = known || e.value == v;
    if (!known) return Fail(path, expected());
  }
  t.setEnum(dst, v);
  return true;
}

// Null clears the reference. A string is looked up through the resolver, and without a resolver
// every name counts as missing.
bool Reader::ReadAsset(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  if (j.is_null()) {
    t.setAsset(dst, nullptr);
    return true;
  }
  if (!j.is_string()) return Fail(path, "expected the name of an " + t.describe() + ", found " + Found(j));
  const std::string& name = j.get_ref<const std::string&>();
  DataAsset* a = _options.resolver ? _options.resolver->FindAsset(name) : nullptr;
  if (!a) {
    // The resolver may know a better reason than the plain message below; an empty string means
    // that it has none.
    std::string why = _options.resolver ? _options.resolver->ExplainMissingAsset(name) : std::string();
    if (!why.empty()) return Fail(path, why);
    return Fail(path, "no asset named " + Quoted(name) + " (expected " + t.describe() + ")");
  }
  // setAsset refuses an asset of the wrong type. The message names the asset's actual type, which
  // typeid finds through the reference.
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
  if (!tpl) return Fail(path, "no template named " + Quoted(name));
  *ref = TemplateRef(tpl);
  return true;
}

// A stock ease by name, or the keys of an authored curve: [{"time": 0, "value": 0,
// "inTangent": 0, "outTangent": 2}, ...]. Time and value are required, tangents default to 0;
// two keys at one time are a fault (one would silently replace the other).
bool Reader::ReadCurve(const FieldType& t, void* dst, const Json& j, const std::string& path) {
  // An unknown name is reported like a value of the wrong type, and the curve stays as it was.
  if (j.is_string()) {
    std::optional<Ease> ease = EaseFromName(j.get_ref<const std::string&>());
    if (!ease) return Expect(t, j, path);
    *static_cast<AnimationCurve*>(dst) = AnimationCurve::Stock(*ease);
    return true;
  }
  if (!j.is_array()) return Expect(t, j, path);
  static const FieldType& floatType = FieldTypeOf<float>();
  // Sized once before the loop, so the pointers to members taken below stay valid while a key is
  // read.
  std::vector<Keyframe> keys(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    std::string keyPath = JsonPathIndex(path, i);
    if (!k.is_object()) {
      ok = Fail(keyPath, "expected a key {time, value, inTangent, outTangent}, found " + Found(k));
      continue;
    }
    // Pairs each name with its place in the current key, so that one loop reads the members in
    // whatever order they come.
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
    // Each key is compared with the earlier ones, and only while there is no fault, so the times
    // compared were all read. For times 0, 1, 0 the third key is reported with "keys 0 and 2".
    // Times are compared as floats, so 0.1 and 0.10000000001 count as the same.
    for (size_t e = 0; ok && e < i; ++e)
      if (keys[e].time == keys[i].time)
        ok = Fail(JsonPathMember(keyPath, "time"), "two keys of the curve at time " +
                                                       WriteJsonText(Json(FloatToJson(keys[i].time))) + " (keys " +
                                                       std::to_string(e) + " and " + std::to_string(i) + ")");
  }
  // The curve is replaced in one step, so a faulty key leaves the old one in place.
  if (ok) *static_cast<AnimationCurve*>(dst) = AnimationCurve(std::move(keys));
  return ok;
}

// Null clears the reference, and a string is the id of an object or component that the resolver
// finds. The id of a game object may stand for one of its components; the field's type picks
// which.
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
  // From here on o is what the type picked out of the game object, so setObject below gets the
  // component and not its owner.
  if (auto* g = dynamic_cast<GameObject*>(o)) {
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

// ---- writing ----

Json WriteValue(const FieldType& t, void* src, const ReferenceNamer* namer);

// Builds the JSON object of one record. It starts as an empty object, so a type without stored
// fields is written as {} and not as null.
class RecordWriter : public FieldVisitor {
 public:
  explicit RecordWriter(const ReferenceNamer* namer) : _namer(namer), json(Json::object()) {}
  void Visit(std::string_view name, FieldRef f) override {
    json[std::string(name)] = WriteValue(*f.type, f.value, _namer);
  }

 private:
  const ReferenceNamer* _namer;

 public:
  Json json;
};

// The counterpart of Reader::ReadValue: each kind is written in a form that its branch there
// accepts. The source is only read, although the pointer is not const.
Json WriteValue(const FieldType& t, void* src, const ReferenceNamer* namer) {
  // Stands in when the caller passes no namer. The resolved pointer is handed on to the elements
  // and records below.
  static const ReferenceNamer defaultNamer;
  if (!namer) namer = &defaultNamer;
  switch (t.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(src);
    case FieldKind::Int:
      return *static_cast<int32_t*>(src);
    case FieldKind::Float:
      // Goes through FloatToJson so that the text has the digits of the float and not those of its
      // widened double.
      return FloatToJson(*static_cast<float*>(src));
    case FieldKind::Double:
      return *static_cast<double*>(src);
    case FieldKind::String:
      return *static_cast<std::string*>(src);
    case FieldKind::Enum: {
      int64_t v = t.getEnum(src);
      // The first enumerator with this value gives the name. A value without a name is written as
      // its number.
      for (auto& e : t.enumNames())
        if (e.value == v) return e.name;
      return v;
    }
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
    case FieldKind::Color: {
      MathLayout layout = LayoutOf(t.kind);
      float* members[4] = {};
      MathMembers(t.kind, src, members);
      Json o = Json::object();
      for (size_t i = 0; i < layout.count; ++i) o[layout.names[i]] = FloatToJson(*members[i]);
      return o;
    }
    case FieldKind::Curve: {
      const auto& curve = *static_cast<AnimationCurve*>(src);
      // A stock curve is written as its name, which ReadCurve turns back into the same stock ease.
      // Other curves are written key by key with all four members.
      if (auto stock = curve.stockEase()) return std::string(EaseName(*stock));
      Json a = Json::array();
      for (const Keyframe& k : curve.keys())
        a.push_back(Json{{"time", FloatToJson(k.time)},
                         {"value", FloatToJson(k.value)},
                         {"inTangent", FloatToJson(k.inTangent)},
                         {"outTangent", FloatToJson(k.outTangent)}});
      return a;
    }
    case FieldKind::List:
    case FieldKind::Array: {
      Json a = Json::array();
      size_t n = t.size(src);
      for (size_t i = 0; i < n; ++i) a.push_back(WriteValue(*t.element, t.at(src, i), namer));
      return a;
    }
    case FieldKind::Record: {
      RecordWriter w(namer);
      t.visit(src, w);
      // The member of a local object is not moved by a plain return, so without std::move the
      // whole JSON tree would be copied.
      return std::move(w.json);
    }
    case FieldKind::Asset: {
      DataAsset* a = t.getAsset(src);
      if (!a) return nullptr;
      std::string n = namer->AssetName(*a);
      // An empty name means that the namer has none to give. The reference is then written as
      // null, the same as an unset one.
      return n.empty() ? Json(nullptr) : Json(n);
    }
    case FieldKind::Template: {
      const Template* tpl = static_cast<TemplateRef*>(src)->get();
      if (!tpl) return nullptr;
      std::string n = namer->TemplateName(*tpl);
      return n.empty() ? Json(nullptr) : Json(n);
    }
    case FieldKind::Object: {
      Object* o = t.getObject(src);
      if (!o) return nullptr;
      std::string n = namer->ObjectId(*o);
      return n.empty() ? Json(nullptr) : Json(n);
    }
  }
  return nullptr;
}

// ---- copying ----

void CopyValue(const FieldType& t, void* dst, void* src, const ObjectRemap* remap);

// The source's fields of one record, kept between copies: a copy made again and again (every
// Instantiate) reuses the names' and the list's storage instead of allocating them anew.
class Collector : public FieldVisitor {
 public:
  void Visit(std::string_view name, FieldRef f) override {
    // The list only grows. Later copies overwrite entries from the front, and assign reuses the
    // memory of the old name.
    if (count == fields.size()) fields.emplace_back();
    fields[count].first.assign(name);
    fields[count].second = f;
    ++count;
  }
  // The number of entries that belong to the current record. Those past it are left over from a
  // larger record and must not be read.
  size_t count = 0;
  std::vector<std::pair<std::string, FieldRef>> fields;
};

// Copies each field of the destination from the source's field at the same place, when both
// have the same name and type.
class Copier : public FieldVisitor {
 public:
  Copier(const Collector& src, const ObjectRemap* remap) : _src(src), _remap(remap) {}
  void Visit(std::string_view name, FieldRef f) override {
    // Fields that the source does not have are left alone in the destination.
    if (_at < _src.count) {
      const auto& [sn, sf] = _src.fields[_at];
      // Types are compared by address, and a field that differs in name or type is skipped.
      if (sn == name && sf.type == f.type) CopyValue(*f.type, f.value, sf.value, _remap);
    }
    // Moves on after a skipped field as well, so that later fields still meet their partner at the
    // same place.
    ++_at;
  }

 private:
  const Collector& _src;
  const ObjectRemap* _remap;
  size_t _at = 0;
};

// Lists the source's fields first and then visits the destination against that list. A record
// inside a record comes back here through CopyValue one level deeper, so the outer one uses
// collector 0 and the inner one collector 1.
void CopyRecord(FieldSet dst, FieldSet src, const ObjectRemap* remap) {
  // One collector per depth of nested records, for each thread that copies.
  static thread_local std::vector<std::unique_ptr<Collector>> collectors;
  static thread_local size_t depth = 0;
  // Held by pointer because a nested record may grow this vector while the outer copy still refers
  // to its own collector.
  if (depth == collectors.size()) collectors.push_back(std::make_unique<Collector>());
  Collector& s = *collectors[depth];
  s.count = 0;
  // Collecting only notes the fields and does not descend, so the depth can wait until the copying
  // starts.
  src.Visit(s);
  struct Nested {
    // Raised for as long as the destination is visited, so that nested records do not overwrite
    // the list in use. The destructor lowers it again even when a copy throws.
    Nested() { ++depth; }
    ~Nested() { --depth; }
  } nested;
  Copier d(s, remap);
  dst.Visit(d);
}

// Lists, arrays and records are copied piece by piece, not assigned whole, because an object
// reference deep inside may need to be remapped.
void CopyValue(const FieldType& t, void* dst, void* src, const ObjectRemap* remap) {
  switch (t.kind) {
    case FieldKind::List: {
      size_t n = t.size(src);
      // Must come before the loop, which writes to elements that have to exist already.
      t.resize(dst, n);
      for (size_t i = 0; i < n; ++i) CopyValue(*t.element, t.at(dst, i), t.at(src, i), remap);
      return;
    }
    case FieldKind::Array: {
      size_t n = t.size(src);
      for (size_t i = 0; i < n; ++i) CopyValue(*t.element, t.at(dst, i), t.at(src, i), remap);
      return;
    }
    case FieldKind::Record:
      CopyRecord(FieldSet{dst, t.visit}, FieldSet{src, t.visit}, remap);
      return;
    case FieldKind::Object: {
      Object* o = t.getObject(src);
      if (remap && o) {
        auto it = remap->find(o);
        if (it != remap->end() && t.setObject(dst, it->second)) return;
      }
      // Reached when the reference is null, has no replacement, or has one that the field refuses.
      // The original reference is then kept.
      t.setObject(dst, o);
      return;
    }
    default:
      t.assign(dst, src);
      return;
  }
}

// ---- walking ----

void VisitValue(const std::string& path, const FieldType& t, void* value, const ValueVisit& visit);

// Visits the fields of one record and extends the path by each field's name. It refers to the
// caller's path, which must stay alive during the visit.
class ValueWalker : public FieldVisitor {
 public:
  ValueWalker(const std::string& path, const ValueVisit& visit) : _path(path), _visit(visit) {}
  void Visit(std::string_view name, FieldRef f) override {
    VisitValue(JsonPathMember(_path, name), *f.type, f.value, _visit);
  }

 private:
  const std::string& _path;
  const ValueVisit& _visit;
};

// Calls visit for single values only. Containers are opened up and not reported themselves, so an
// empty list gives no call, while a vector or a curve is passed whole. The pointer leads to the
// stored value, so the callback can change it.
void VisitValue(const std::string& path, const FieldType& t, void* value, const ValueVisit& visit) {
  switch (t.kind) {
    case FieldKind::List:
    case FieldKind::Array: {
      size_t n = t.size(value);
      for (size_t i = 0; i < n; ++i) VisitValue(JsonPathIndex(path, i), *t.element, t.at(value, i), visit);
      return;
    }
    case FieldKind::Record: {
      ValueWalker w(path, visit);
      t.visit(value, w);
      return;
    }
    default:
      visit(path, t, value);
  }
}

// ---- parsing ----

// Tracks where the parser is, to name the path of a member given twice.
struct ParseFrame {
  // Tells which of the members below are in use: count for an array, key and keys for an object.
  bool array = false;
  size_t count = 0;  // elements seen (arrays)
  std::string key;   // current member (objects)
  // Member names seen so far in this object; a name that is already here is a duplicate.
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

// Faults are added to those already in errors. On failure no field is changed, because the
// outermost record is staged.
bool ReadFields(FieldSet fields, const Json& json, DataErrors& errors, std::string_view path,
                const ReadOptions& options) {
  Reader r(errors, options);
  return r.ReadRecord(fields, json, std::string(path.empty() ? "$" : path), true);
}

Json WriteFields(FieldSet fields, const ReferenceNamer* namer) {
  RecordWriter w(namer);
  fields.Visit(w);
  return std::move(w.json);
}

void CopyFields(FieldSet dst, FieldSet src, const ObjectRemap* remap) { CopyRecord(dst, src, remap); }

void VisitValues(FieldSet fields, std::string_view path, const ValueVisit& visit) {
  // The walker keeps a reference to its path, so the string needs a name here to outlive the
  // visit.
  std::string root(path.empty() ? "$" : path);
  ValueWalker w(root, visit);
  fields.Visit(w);
}

// Deeper values are refused: readers and object trees recurse along the nesting.
constexpr int kMaxJsonDepth = 256;

// Returns the parsed value, or nothing after adding at least one fault. The parser callback
// follows the nesting in a stack of frames, because the library alone reports neither duplicate
// members nor the JSON path of a fault.
std::optional<Json> ParseJson(std::string_view text, DataErrors& errors) {
  std::vector<ParseFrame> frames;
  std::vector<std::string> duplicates;
  std::vector<std::string> duplicatePaths;
  // Counts a new value in the array around it. This must run before the value's own frame is
  // pushed, while the array is still on top.
  auto enterValue = [&] {
    if (!frames.empty() && frames.back().array) ++frames.back().count;
  };
  auto pathOfTop = [&] {
    // The path of the container on top of the stack.
    std::string p = "$";
    // Stops before the top frame, whose own position is recorded in the frames below it. In {"a":
    // [{"b": 1, "b": 2}]} the second b finds an object on top; the root adds .a, and the array
    // with count 1 adds [0], giving $.a[0].
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      const ParseFrame& f = frames[i];
      p = f.array ? JsonPathIndex(p, f.count - 1) : JsonPathMember(p, f.key);
    }
    return p;
  };
  // Not derived from std::exception, so it reaches its own handler and is not reported as
  // malformed JSON.
  struct TooDeep {};
  Json::parser_callback_t cb = [&](int depth, Json::parse_event_t event, Json& parsed) {
    // Throwing stops the parser at once. Returning false would only drop the value, and the parser
    // would go on into deeper levels.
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
          // Each repeat is recorded, so a name given three times makes two faults. The path is
          // taken now, since the frames will be gone when parsing ends.
          if (!f.keys.insert(f.key).second) {
            duplicates.push_back(f.key);
            duplicatePaths.push_back(pathOfTop());
          }
        }
        break;
      case Json::parse_event_t::value:
        enterValue();
        break;
    }
    return true;
  };
  try {
    // The last two arguments make the parser throw on malformed text and refuse comments.
    Json j = Json::parse(text.begin(), text.end(), cb, true, false);
    // Reported only after the text has parsed; malformed text gives just the parse error.
    for (size_t i = 0; i < duplicates.size(); ++i)
      errors.Add(JsonPathMember(duplicatePaths[i], duplicates[i]),
                 "member " + Quoted(duplicates[i]) + " is given more than once");
    // The parsed object holds only one value for a repeated name, so it is not handed on.
    if (!duplicates.empty()) return std::nullopt;
    return j;
  } catch (const TooDeep&) {
    // The frames were declared outside the try block and still show where parsing stopped. The
    // path is that of the container around the value that went too deep.
    errors.Add(pathOfTop(), "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::exception& e) {
    errors.Add("$", "malformed JSON: " + CleanParseMessage(e.what()));
  } catch (const std::exception& e) {
    errors.Add("$", std::string("malformed JSON: ") + e.what());
  }
  return std::nullopt;
}

// Compact text on one line, in plain ASCII with other characters escaped. Invalid UTF-8 is
// replaced where the library would by default throw, which lets messages quote any string.
std::string WriteJsonText(const Json& json) { return json.dump(-1, ' ', true, Json::error_handler_t::replace); }

std::string ToJsonString(FieldSet fields) { return WriteJsonText(WriteFields(fields)); }

// Applies JSON text to live fields and tolerates unknown members. On failure the fields are
// unchanged and error holds the faults joined by "; "; on success error is not touched.
bool OverwriteFromJson(FieldSet fields, std::string_view text, std::string& error, DataErrors* ignored) {
  DataErrors errors;
  std::optional<Json> json = ParseJson(text, errors);
  if (json) {
    RuntimeAssetResolver resolver;
    ReadOptions options;
    options.resolver = &resolver;
    options.rejectUnknownMembers = false;
    // Unknown members are noted here first and reach the caller only if the read succeeds. Adding
    // them one by one files them under the name that the caller's own list carries.
    DataErrors noted;
    options.ignoredMembers = &noted;
    if (ReadFields(fields, *json, errors, "$", options)) {
      if (ignored)
        for (DataError& e : noted.errors()) ignored->Add(std::move(e.path), std::move(e.message));
      return true;
    }
  }
  error.clear();
  for (auto& e : errors.errors()) {
    if (!error.empty()) error += "; ";
    error += e.path + ": " + e.message;
  }
  return false;
}

}  // namespace engine
