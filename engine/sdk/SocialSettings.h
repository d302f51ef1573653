#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace engine {

// Settings of the social facade, kept as data. Without an application id the facade does not
// initialise. No key or secret belongs here (nothing leaves the device).
class SocialSettings : public DataAsset {
 public:
  explicit SocialSettings(std::string name = "SocialSettings") : DataAsset(std::move(name)) {}

  std::string applicationId;
};

}  // namespace engine
