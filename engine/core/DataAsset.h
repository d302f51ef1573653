#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

// A named shared asset (variables, events, systems, pools...). OnEnable runs when it is
// loaded, OnDisable when it is unloaded. Run-time values are never written back to files.
class DataAsset : public Object {
 public:
  using Object::Object;
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Stored fields for the data layer; types with data override it.
  virtual void VisitFields(FieldVisitor&) {}

 protected:
  // Data assets live for the whole run; a destruction request is refused.
  void ExecuteDestroy() override;
};

}  // namespace engine
