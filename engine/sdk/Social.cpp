/*
 * Holds initialisation, app activations and overlay visibility as local state. Initialize only
 * queues handlers and marks an answer as pending; DeliverInput later settles it and runs the
 * handlers, and ActivateApp counts only once that has succeeded. With an empty application id the
 * handlers still run but the facade stays uninitialised, so a later Initialize can try again.
 */
#include "engine/sdk/Social.h"

#include <fmt/format.h>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/sdk/SocialSettings.h"

namespace engine {

Social& Social::Current() { return Runtime::Current().Service<Social>(); }

void Social::Initialize(Delegate<> onInitComplete, Delegate<bool> onHideShow) {
  for (const auto& asset : Runtime::Current().assets())
    if (auto* settings = dynamic_cast<const SocialSettings*>(asset.get()))
      return Initialize(*settings, std::move(onInitComplete), std::move(onHideShow));
  // Empty settings take the same path, so the completion handler still runs although
  // initialisation does not succeed.
  SocialSettings none;
  Initialize(none, std::move(onInitComplete), std::move(onHideShow));
}

void Social::Initialize(const SocialSettings& settings, Delegate<> onInitComplete, Delegate<bool> onHideShow) {
  if (onInitComplete) _completions.push_back(std::move(onInitComplete));
  if (onHideShow) _visibility.Add(std::move(onHideShow));
  if (_initialized || _pending) return;  // the handlers join the answer already known or coming
  _pending = true;
  _applicationId = settings.applicationId;
}

void Social::DeliverInput() {
  if (_pending) {
    _pending = false;
    if (_applicationId.empty()) {
      PlatformLog::Warning("Social: the settings name no application; not initialised");
    } else {
      _initialized = true;
      PlatformLog::Detail(
          fmt::format("Social: initialised for '{}'; nothing is sent from this device", _applicationId));
    }
  }
  if (_completions.empty()) return;
  // Handlers may initialise again; theirs run next frame.
  _firing.swap(_completions);
  // A handler that calls Initialize appends to _completions, not to the list walked here, so the
  // loop's iterators stay valid.
  for (const Delegate<>& done : _firing)
    if (!done.IsTargetDestroyed()) done();
  // Emptied so that the next swap hands _completions an empty list.
  _firing.clear();
}

void Social::ActivateApp() {
  if (!_initialized) {
    PlatformLog::Warning("Social: app activation ignored: not initialised");
    return;
  }
  ++_activations;
  PlatformLog::Detail("Social: app activation reported");
}

void Social::NotifyGameShown(bool shown) { _visibility.FireLive(shown); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SocialSettings)
