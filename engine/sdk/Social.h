#pragma once
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"
#include "engine/core/FrameService.h"

namespace engine {

class SocialSettings;

// The social facade of the current runtime. It is local: it logs what it is told and sends
// nothing. Initialising completes asynchronously, as a networked one would: the completion
// handlers run at the start of the next frame (skipped when their owner is gone by then), and
// the facade reports itself initialised from then on if the settings name an application.
class Social : public FrameService {
 public:
  static Social& Current();

  bool IsInitialized() const { return _initialized; }
  // Settings from the first SocialSettings asset loaded. `onInitComplete` runs once, next
  // frame; `onHideShow` is called with false when an overlay of the facade hides the game
  // and with true when the game shows again.
  void Initialize(Delegate<> onInitComplete = {}, Delegate<bool> onHideShow = {});
  void Initialize(const SocialSettings& settings, Delegate<> onInitComplete = {}, Delegate<bool> onHideShow = {});
  // Reports that the app became active; ignored, with a warning, before initialisation.
  void ActivateApp();
  int activationCount() const { return _activations; }

  // The game is hidden behind (false) or shown again after (true) an overlay.
  void NotifyGameShown(bool shown);

  void DeliverInput() override;

 private:
  bool _initialized = false;
  bool _pending = false;
  std::string _applicationId;
  int _activations = 0;
  std::vector<Delegate<>> _completions;
  std::vector<Delegate<>> _firing;
  CallbackList<bool> _visibility;
};

}  // namespace engine
