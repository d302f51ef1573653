#pragma once
#include <string>

#include "engine/core/FrameService.h"

namespace engine {

class AnalyticsSettings;

// The analytics facade of the current runtime. It is local: initialising and what would be
// reported are written to the log; nothing is sent anywhere.
class Analytics : public FrameService {
 public:
  static Analytics& Current();

  // The plain initialise call: settings from the first AnalyticsSettings asset loaded (or
  // defaults, with a warning). A second call only warns.
  void Initialize();
  void Initialize(const AnalyticsSettings& settings);
  bool IsInitialized() const { return _initialized; }

  const std::string& applicationId() const { return _applicationId; }
  const std::string& buildVersion() const { return _buildVersion; }

 private:
  void Start(const std::string& applicationId, const std::string& buildVersion);

  bool _initialized = false;
  std::string _applicationId;
  std::string _buildVersion;
};

}  // namespace engine
