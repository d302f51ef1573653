#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// Settings of the social facade, kept as data. Without an application id the facade does not
// initialise. No key or secret belongs here (nothing leaves the device).
class SocialSettings : public DataAsset {
 public:
  explicit SocialSettings(std::string name = "SocialSettings") : DataAsset(std::move(name)) {}

  std::string applicationId;

  void VisitFields(FieldVisitor& v) override { v.Field("applicationId", applicationId); }
};

}  // namespace engine
