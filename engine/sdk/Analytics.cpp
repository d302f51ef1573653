/*
 * Sets up the analytics state once: both Initialize overloads end in Start, which stores the
 * application id and build version, logs them, and answers any later call with a warning.
 */
#include "engine/sdk/Analytics.h"

#include <fmt/format.h>

#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/sdk/AnalyticsSettings.h"

namespace engine {

Analytics& Analytics::Current() { return Runtime::Current().Service<Analytics>(); }

void Analytics::Initialize() {
  for (const auto& asset : Runtime::Current().assets())
    if (auto* settings = dynamic_cast<const AnalyticsSettings*>(asset.get())) return Initialize(*settings);
  // Start itself warns about a repeated call, so the missing asset is reported only while nothing
  // has been initialised.
  if (!_initialized) PlatformLog::Warning("Analytics: no AnalyticsSettings asset is loaded; using defaults");
  Start({}, {});
}

void Analytics::Initialize(const AnalyticsSettings& settings) { Start(settings.applicationId, settings.buildVersion); }

void Analytics::Start(const std::string& applicationId, const std::string& buildVersion) {
  if (_initialized) {
    PlatformLog::Warning("Analytics: already initialised");
    return;
  }
  _initialized = true;
  // Empty settings get readable placeholders, so neither string is empty once Start has run.
  _applicationId = applicationId.empty() ? "unnamed" : applicationId;
  _buildVersion = buildVersion.empty() ? "unversioned" : buildVersion;
  PlatformLog::Detail(fmt::format("Analytics: initialised for '{}' (build '{}'); reports stay on this device",
                                  _applicationId, _buildVersion));
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AnalyticsSettings)
