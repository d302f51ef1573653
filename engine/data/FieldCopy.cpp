#include "engine/data/FieldCopy.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

namespace {

void CopyValue(const FieldType& t, void* dst, void* src, const ObjectRemap* remap);

// The source's fields of one record, kept between copies: a copy made again and again (every
// Instantiate) reuses the names' and the list's storage instead of allocating them anew.
class Collector : public FieldVisitor {
 public:
  void Visit(std::string_view name, FieldRef f) override {
    if (count == fields.size()) fields.emplace_back();
    fields[count].first.assign(name);
    fields[count].second = f;
    ++count;
  }
  size_t count = 0;
  std::vector<std::pair<std::string, FieldRef>> fields;
};

// Copies each field of the destination from the source's field at the same place, when both
// have the same name and type.
class Copier : public FieldVisitor {
 public:
  Copier(const Collector& src, const ObjectRemap* remap) : _src(src), _remap(remap) {}
  void Visit(std::string_view name, FieldRef f) override {
    if (_at < _src.count) {
      const auto& [sn, sf] = _src.fields[_at];
      if (sn == name && sf.type == f.type) CopyValue(*f.type, f.value, sf.value, _remap);
    }
    ++_at;
  }

 private:
  const Collector& _src;
  const ObjectRemap* _remap;
  size_t _at = 0;
};

void CopyRecord(FieldSet dst, FieldSet src, const ObjectRemap* remap) {
  // One collector per depth of nested records, for each thread that copies.
  static thread_local std::vector<std::unique_ptr<Collector>> collectors;
  static thread_local size_t depth = 0;
  if (depth == collectors.size()) collectors.push_back(std::make_unique<Collector>());
  Collector& s = *collectors[depth];
  s.count = 0;
  src.Visit(s);
  struct Nested {
    Nested() { ++depth; }
    ~Nested() { --depth; }
  } nested;
  Copier d(s, remap);
  dst.Visit(d);
}

void CopyValue(const FieldType& t, void* dst, void* src, const ObjectRemap* remap) {
  switch (t.kind) {
    case FieldKind::List: {
      size_t n = t.size(src);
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
        Object* replacement = remap->Find(o);
        if (replacement && t.setObject(dst, replacement)) return;
      }
      t.setObject(dst, o);
      return;
    }
    default:
      t.assign(dst, src);
      return;
  }
}

}  // namespace

void CopyFields(FieldSet dst, FieldSet src, const ObjectRemap* remap) { CopyRecord(dst, src, remap); }

}  // namespace engine
