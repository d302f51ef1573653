#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// Settings of the analytics facade, kept as data. They name the application and its build;
// no key or secret belongs here (nothing leaves the device).
class AnalyticsSettings : public DataAsset {
 public:
  explicit AnalyticsSettings(std::string name = "AnalyticsSettings") : DataAsset(std::move(name)) {}

  std::string applicationId;
  std::string buildVersion;

  void VisitFields(FieldVisitor& v) override {
    v.Field("applicationId", applicationId);
    v.Field("buildVersion", buildVersion);
  }
};

}  // namespace engine
