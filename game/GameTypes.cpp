// The game's registration list: every stored type of the game and its framework and every
// content check, in the order they register. A new type has its registration line beside it
// (ENGINE_REGISTER_TYPE) and an entry here; see docs/registration.md.
#include "game/GameTypes.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Storage/StorageSystem.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Core/AssetListReferencer.h"
#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/Events/BoolEvent.h"
#include "game/Systems/Core/Events/FloatEvent.h"
#include "game/Systems/Core/Events/IntEvent.h"
#include "game/Systems/Core/Events/LifecycleEvents.h"
#include "game/Systems/Core/Events/PopupEvent.h"
#include "game/Systems/Core/Events/SceneObjectEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Events/StringEvent.h"
#include "game/Systems/Core/Events/TransformBoolEvent.h"
#include "game/Systems/Core/Events/TransformEvent.h"
#include "game/Systems/Core/Events/TransformFloatEvent.h"
#include "game/Systems/Core/Events/Vector3Event.h"
#include "game/Systems/Core/Handler/MilestoneSystem.h"
#include "game/Systems/Core/Handler/SystemsHandler.h"
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"
#include "game/Systems/Core/Pools/TransformPool.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector2Variable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"
#include "game/Systems/Core/References/TransformReference.h"
#include "game/Systems/Core/References/TransformReferenceSetter.h"
#include "game/Systems/Core/References/VirtualCameraReference.h"
#include "game/Systems/Core/References/VirtualCameraReferenceSetter.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/Input/InputArea.h"
#include "game/Systems/LocalStorage/LocalStorageSystem.h"
#include "game/Systems/UI/BoolVariableActivator.h"
#include "game/Systems/UI/ChangeStateOnEvent.h"
#include "game/Systems/UI/EventButton.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/PanelComponents.h"
#include "game/Systems/UI/RadialImage.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIBehaviour_Generic.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UIStateButton.h"
#include "game/Systems/UI/UISubState.h"
#include "game/Systems/UI/UISystem.h"
#include "game/Systems/UI/VariableDisplays.h"

void RegisterGameTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  engine::ContentChecks& checks = engine::ContentChecks::Instance();

  // game/Scripts/Gameplay
  ENGINE_LIST_TYPE(Orvane::Thudder::Scripts::Events::FloatUpgradeReference);
  ENGINE_LIST_TYPE(FloatUpgradeSystem);

  // game/Storage
  ENGINE_LIST_TYPE(StorageSystem);

  // game/Systems/Audio
  ENGINE_LIST_TYPE(Orvane::Systems::Audio::AudioData);
  ENGINE_LIST_TYPE(Quintel::Systems::Audio::AudioSystem);

  // game/Systems/Core
  ENGINE_LIST_TYPE(Orvane::AssetListReferencer);
  ENGINE_LIST_TYPE(Orvane::Systems::Utility::Dispatcher);

  // game/Systems/Core/Events
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::SimpleEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::BoolEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::FloatEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::IntEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::StringEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::SceneObjectEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::TransformEvent);
  ENGINE_LIST_TYPE(Vector3Event);
  ENGINE_LIST_TYPE(BodyPartEvent);
  ENGINE_LIST_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformBoolEvent);
  ENGINE_LIST_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformFloatEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::PopupEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::LifecycleEvents);

  // game/Systems/Core/Handler
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::MilestoneSystem);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::SystemsHandler);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::SystemsHandlingSequence);

  // game/Systems/Core/Pools
  ENGINE_LIST_TYPE(TransformPool);
  ENGINE_LIST_TYPE(ParticleSystemPool);

  // game/Systems/Core/ReactiveVariables
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::BoolVariable);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::FloatVariable);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::IntVariable);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::StringVariable);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::Vector2Variable);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::ReactiveVariables::Vector3Variable);

  // game/Systems/Core/References
  ENGINE_LIST_TYPE(TransformReference);
  ENGINE_LIST_TYPE(TransformReferenceSetter);
  ENGINE_LIST_TYPE(VirtualCameraReference);
  ENGINE_LIST_TYPE(VirtualCameraReferenceSetter);

  // game/Systems/Input
  ENGINE_LIST_TYPE(CustomInput);
  ENGINE_LIST_TYPE(InputArea);

  // game/Systems/LocalStorage
  ENGINE_LIST_TYPE(Orvane::Systems::LocalStorage::LocalStorageSystem);

  // game/Systems/UI
  ENGINE_LIST_TYPE(Orvane::Systems::Utility::BoolVariableActivator);
  ENGINE_LIST_TYPE(EventButton);
  ENGINE_LIST_TYPE(UIEventButton);
  ENGINE_LIST_TYPE(Orvane::UI::Message::Message);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UIBehaviour_Component);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UIBehaviour_Fader);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UIMenuBehaviourFader);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UISubBehaviour);
  ENGINE_LIST_TYPE(RadialImage);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UIState);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UISystem);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UISubState);
  ENGINE_LIST_TYPE(Orvane::Systems::UI::UIStateButton);
  ENGINE_LIST_TYPE(ChangeStateOnEvent);
  ENGINE_LIST_TYPE(UIBehaviour);
  ENGINE_LIST_TYPE(UIAnimateable);
  ENGINE_LIST_TYPE(UIBehaviour_Generic);
  ENGINE_LIST_TYPE(UIText_FloatVariableDisplay);
  ENGINE_LIST_TYPE(UIText_IntVariableDisplay);
  ENGINE_LIST_TYPE(Text_FloatVariableDisplay);
  ENGINE_LIST_TYPE(FloatVariableText);
  ENGINE_LIST_TYPE(IntVariableText);
  ENGINE_LIST_TYPE(FloatVariableSlider);

  // Content checks, run by validate in this order.
  ENGINE_LIST_TYPE_CHECK(FloatUpgradeSystem);
  ENGINE_LIST_TYPE_CHECK(StorageSystem);
  ENGINE_LIST_TYPE_CHECK(Quintel::Systems::Audio::AudioSystem);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Audio::AudioData);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Handler::SystemsHandler);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Handler::SystemsHandlingSequence);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Events::LifecycleEvents);
  ENGINE_LIST_TYPE_CHECK(TransformPool);
  ENGINE_LIST_TYPE_CHECK(ParticleSystemPool);
  ENGINE_LIST_TYPE_CHECK(TransformReferenceSetter);
  ENGINE_LIST_TYPE_CHECK(VirtualCameraReferenceSetter);
}
