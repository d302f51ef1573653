#include "engine/data/FieldCopy.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

namespace {

class Collector : public FieldVisitor {
 public:
  void Visit(std::string_view name, FieldRef f) override { fields.emplace_back(std::string(name), f); }
  std::vector<std::pair<std::string, FieldRef>> fields;
};

void CopyValue(const FieldType& t, void* dst, void* src, const ObjectRemap* remap);

void CopyRecord(FieldSet dst, FieldSet src, const ObjectRemap* remap) {
  Collector d, s;
  dst.Visit(d);
  src.Visit(s);
  size_t n = std::min(d.fields.size(), s.fields.size());
  for (size_t i = 0; i < n; ++i) {
    auto& [dn, df] = d.fields[i];
    auto& [sn, sf] = s.fields[i];
    if (dn != sn || df.type != sf.type) continue;
    CopyValue(*df.type, df.value, sf.value, remap);
  }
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
        auto it = remap->find(o);
        if (it != remap->end() && t.setObject(dst, it->second)) return;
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
