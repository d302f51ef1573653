#include "game/Systems/UI/UISystem.h"

#include "engine/core/Runtime.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/AssetListReferencer.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISubState.h"

namespace Orvane::Systems::UI {

using Utility::ActionExtensions;
using Utility::Log;

void UISystem::ChangeState(UIState* newState) {
  if (!newState) {
    Log::Error("UISystem '" + name() + "': a change to no state was asked for");
    return;
  }
  // A request while a state is remembered brings that state back; a pop-up (possibly the
  // remembered state itself) remembers the current one.
  while (!newState->isPopUp && _memorizedState) {
    newState = _memorizedState;
    _memorizedState = nullptr;
  }
  if (newState->isPopUp) _memorizedState = CurrentState;
  if (_lockState && _lockState != newState) return;
  CurrentState = newState;
  ActionExtensions::Fire(onStateChanged, newState);
}

void UISystem::ChangeSubstate(UISubState* newSubState) {
  CurrentSubState = newSubState;
  ActionExtensions::Fire(onSubStateChanged, newSubState);
}

void UISystem::Initialize() {
  OrvaneSystem::Initialize();
  // Without the scene's asset list no registration can be dropped; the system still
  // completes so that the boot sequence goes on.
  auto* list = engine::Runtime::Current().FindFirstObjectOfType<Orvane::AssetListReferencer>();
  if (!list) {
    Log::Error("UISystem '" + name() + "': the scene has no AssetListReferencer; sub-state registrations are kept");
  } else {
    for (engine::DataAsset* a : list->assetList)
      if (auto* sub = dynamic_cast<UISubState*>(a)) sub->Reset();
  }
  ActionExtensions::Fire(onSystemInitialized);
}

void UISystem::Reset() {
  OrvaneSystem::Reset();
  CurrentState = nullptr;
  _memorizedState = nullptr;
}

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UISystem)
