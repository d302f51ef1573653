#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"

namespace Orvane {

// The scene's list of data assets: keeps them referenced by the scene, and lets code find
// assets of a kind (the UI system finds its sub-states here).
class AssetListReferencer : public engine::Behaviour {
 public:
  std::vector<engine::DataAsset*> assetList;

  const std::string& folder() const { return _folder; }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_folder", _folder);
    v.Field("assetList", assetList);
  }

 private:
  std::string _folder;  // where the assets were gathered from, when authoring
};

}  // namespace Orvane
