/*
 * Walks stored fields depth first: VisitValue loops over lists and arrays, sends records through a
 * ValueWalker that calls it back for each field, and extends the path at each step.
 */
#include "engine/data/FieldWalk.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/data/DataError.h"
#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

namespace {

void VisitValue(const std::string& path, const FieldType& t, void* value, const ValueVisit& visit);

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

void VisitValue(const std::string& path, const FieldType& t, void* value, const ValueVisit& visit) {
  switch (t.kind) {
    case FieldKind::List:
    case FieldKind::Array: {
      size_t n = t.size(value);
      // The count is read once, so the callback must not shrink a list being walked.
      for (size_t i = 0; i < n; ++i) VisitValue(JsonPathIndex(path, i), *t.element, t.at(value, i), visit);
      return;
    }
    case FieldKind::Record: {
      ValueWalker w(path, visit);
      t.visit(value, w);
      return;
    }
    // Math values, curves and references arrive whole: a Vector3 is one call, not three.
    default:
      visit(path, t, value);
  }
}

}  // namespace

void VisitValues(FieldSet fields, std::string_view path, const ValueVisit& visit) {
  // A named local, because the walker keeps only a reference to its path.
  std::string root(path.empty() ? "$" : path);
  ValueWalker w(root, visit);
  fields.Visit(w);
}

}  // namespace engine
