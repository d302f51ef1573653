#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

// A named shared asset (variables, events, systems, pools...). OnEnable runs when it is
// loaded, OnDisable when it is unloaded. Run-time values are never written back to files.
//
// Assets live for the whole run: a destruction request is refused, and the runtime unloads
// them only as it ends, after its scenes are gone. That is what makes a plain pointer to an
// asset safe to keep in a component or another asset, and why a stored raw pointer must
// point to a DataAsset (the field layer refuses any other); objects and components, which
// can go at any time, are held by Handle.
class DataAsset : public Object {
 public:
  using Object::Object;
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Stored fields for the data layer; types with data override it.
  virtual void VisitFields(FieldVisitor&) {}

 protected:
  // Refuses: assets live for the whole run (see above).
  void ExecuteDestroy() override;
};

}  // namespace engine
