#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace engine {

// Settings of the analytics facade, kept as data. They name the application and its build;
// no key or secret belongs here (nothing leaves the device).
class AnalyticsSettings : public DataAsset {
 public:
  explicit AnalyticsSettings(std::string name = "AnalyticsSettings") : DataAsset(std::move(name)) {}

  std::string applicationId;
  std::string buildVersion;
};

}  // namespace engine
