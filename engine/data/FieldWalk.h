#pragma once
// Walking the plain values of stored fields (declared with FieldVisitor), for checks.
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/FieldSet.h"

namespace engine {

// Calls `visit` for every plain value of the fields (descending into lists, arrays and records)
// with its JSON path under `path`.
using ValueVisit = std::function<void(const std::string& path, const FieldType& type, void* value)>;
void VisitValues(FieldSet fields, std::string_view path, const ValueVisit& visit);
template <class T>
void VisitValues(T& obj, std::string_view path, const ValueVisit& visit) {
  VisitValues(FieldsOf(obj), path, visit);
}

}  // namespace engine
