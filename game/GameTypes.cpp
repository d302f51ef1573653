// The game's registration list: every stored type of the game and its framework and every
// content check, in the order they register. A new type has its registration line beside it
// (ENGINE_REGISTER_TYPE) and an entry here; see docs/registration.md.
#include "game/GameTypes.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/data/CallableMethods.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Audio/CreationSound.h"
#include "game/Scripts/Audio/LevelMusic.h"
#include "game/Scripts/Audio/OnCollisionSound.h"
#include "game/Scripts/Audio/OnTriggerSound.h"
#include "game/Scripts/Audio/PlayerSoundsHandler.h"
#include "game/Scripts/Camera/CameraFollower.h"
#include "game/Scripts/Camera/CameraManager.h"
#include "game/Scripts/Camera/CameraZoomOnHit.h"
#include "game/Scripts/Camera/CinematicCamera.h"
#include "game/Scripts/Camera/ObjectFollower.h"
#include "game/Scripts/Gameplay/AnalyticsInit.h"
#include "game/Scripts/Gameplay/AnimationTrigger.h"
#include "game/Scripts/Gameplay/BullyKick.h"
#include "game/Scripts/Gameplay/CurrencyManager.h"
#include "game/Scripts/Gameplay/DailyFlight.h"
#include "game/Scripts/Gameplay/Flag.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/Gameplay/FlyTextHandler.h"
#include "game/Scripts/Gameplay/GroundHitDetection.h"
#include "game/Scripts/Gameplay/LevelUpgradesRefsManager.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PersonalBests.h"
#include "game/Scripts/Gameplay/PlayerAnimationsHandler.h"
#include "game/Scripts/Gameplay/PlayerBone.h"
#include "game/Scripts/Gameplay/PlayerFlagHandler.h"
#include "game/Scripts/Gameplay/PlayerImpactReceiver.h"
#include "game/Scripts/Gameplay/PlayerKickReceiver.h"
#include "game/Scripts/Gameplay/PlayerMoveCheck.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/Gameplay/RagDollSpawner.h"
#include "game/Scripts/Gameplay/Ragdoll.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Gameplay/ScoreManager.h"
#include "game/Scripts/Gameplay/SocialInit.h"
#include "game/Scripts/Obstacles/ActivateParticleOnEvent.h"
#include "game/Scripts/Obstacles/ActivateParticleOnValueChange.h"
#include "game/Scripts/Obstacles/AddForceOnEvent.h"
#include "game/Scripts/Obstacles/BallonFly.h"
#include "game/Scripts/Obstacles/Balloon.h"
#include "game/Scripts/Obstacles/BalloonGroup.h"
#include "game/Scripts/Obstacles/BalloonJointFix.h"
#include "game/Scripts/Obstacles/BalloonRope.h"
#include "game/Scripts/Obstacles/BalloonStand.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"
#include "game/Scripts/Obstacles/BendObstacle.h"
#include "game/Scripts/Obstacles/BreakableFloor.h"
#include "game/Scripts/Obstacles/DisableAfterSeconds.h"
#include "game/Scripts/Obstacles/DisableColliderAfterSeconds.h"
#include "game/Scripts/Obstacles/DisableColliderOnCollision.h"
#include "game/Scripts/Obstacles/FadeObjectOnFinish.h"
#include "game/Scripts/Obstacles/FadeUselessObject.h"
#include "game/Scripts/Obstacles/OnHitParticle.h"
#include "game/Scripts/Obstacles/ParticlesTrigger.h"
#include "game/Scripts/Obstacles/ShatteredObstacle.h"
#include "game/Scripts/UI/UIClickSound.h"
#include "game/Scripts/UI/UIContinueButton.h"
#include "game/Scripts/UI/UIDailyFlightButton.h"
#include "game/Scripts/UI/UIGoalDistanceDisplay.h"
#include "game/Scripts/UI/UIHandler.h"
#include "game/Scripts/UI/UIKickZoneFlash.h"
#include "game/Scripts/UI/UILevelNumberDisplay.h"
#include "game/Scripts/UI/UILevelResultDisplay.h"
#include "game/Scripts/UI/UISaveClipButton.h"
#include "game/Scripts/UI/UISettingToggle.h"
#include "game/Scripts/UI/UIStartButton.h"
#include "game/Scripts/UI/UITapToKick.h"
#include "game/Scripts/UI/UIUpgradeSystem.h"
#include "game/Scripts/UI/UIWatchBestButton.h"
#include "game/Scripts/Utils/DistanceChecker.h"
#include "game/Scripts/Utils/FinishLine.h"
#include "game/Scripts/Utils/LevelSky.h"
#include "game/Scripts/Utils/ScoreFeedbackHandler.h"
#include "game/Scripts/Utils/TextFeedback.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Scripts/Video/HitVideoPlayer.h"
#include "game/Scripts/Video/PlayerImpactVideoTrigger.h"
#include "game/Scripts/Video/UIHitVideoPool.h"
#include "game/Scripts/Video/UiHitVideo.h"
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
#include "game/Systems/UI/FloatVariableSlider.h"
#include "game/Systems/UI/FloatVariableText.h"
#include "game/Systems/UI/IntVariableText.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/RadialImage.h"
#include "game/Systems/UI/Text_FloatVariableDisplay.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIBehaviour_Component.h"
#include "game/Systems/UI/UIBehaviour_Fader.h"
#include "game/Systems/UI/UIBehaviour_Generic.h"
#include "game/Systems/UI/UIMenuBehaviourFader.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UIStateButton.h"
#include "game/Systems/UI/UISubBehaviour.h"
#include "game/Systems/UI/UISubState.h"
#include "game/Systems/UI/UISystem.h"
#include "game/Systems/UI/UIText_FloatVariableDisplay.h"
#include "game/Systems/UI/UIText_IntVariableDisplay.h"
#include "game/Systems/UI/UIText_StringVariableDisplay.h"

// The lists below stand at global scope (not in an unnamed namespace): each entry declares
// its registration function where it stands, and those are defined at global scope.

// The stored types of game/Scripts, folder by folder.
static void ListScriptTypes(engine::TypeRegistry& registry) {
  // game/Scripts/Audio
  ENGINE_LIST_TYPE(CreationSound);
  // Entries without a qualifier name types at global scope. The folder doesn't settle this: the
  // two sound types at the end of this group come from the same folder but live in a namespace, so
  // take the scope from the type's header.
  ENGINE_LIST_TYPE(LevelMusic);
  ENGINE_LIST_TYPE(PlayerSoundsHandler);
  // A namespaced type is written with its full path from global scope, because the list itself
  // stands outside every namespace.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Audio::OnCollisionSound);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Audio::OnTriggerSound);

  // game/Scripts/Camera
  ENGINE_LIST_TYPE(CameraFollower);
  ENGINE_LIST_TYPE(CameraManager);
  // Same folder, two scopes again: the two followers and CameraManager are global, the other two
  // camera types are not.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Camera::CameraZoomOnHit);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Camera::CinematicCamera);
  ENGINE_LIST_TYPE(ObjectFollower);

  // game/Scripts/Gameplay
  ENGINE_LIST_TYPE(AnalyticsInit);
  // Differs from its neighbours in scope only; it has no entry among the content checks or the
  // methods called by name.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Gameplay::AnimationTrigger);
  ENGINE_LIST_TYPE(BullyKick);
  ENGINE_LIST_TYPE(CurrencyManager);
  ENGINE_LIST_TYPE(DailyFlight);
  ENGINE_LIST_TYPE(Flag);
  // The namespace ends in Events although the header is in the Gameplay folder. Moving the header
  // would not change this path, and renaming the namespace would.
  ENGINE_LIST_TYPE(Orvane::Thudder::Scripts::Events::FloatUpgradeReference);
  ENGINE_LIST_TYPE(FloatUpgradeSystem);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Gameplay::FlyTextHandler);
  ENGINE_LIST_TYPE(GroundHitDetection);
  // Shares the Events namespace with FloatUpgradeReference above, not the Gameplay one of
  // FlyTextHandler. Its content check further down has to use the same path.
  ENGINE_LIST_TYPE(Orvane::Thudder::Scripts::Events::LevelUpgradesRefsManager);
  ENGINE_LIST_TYPE(LevelsManager);
  ENGINE_LIST_TYPE(PersonalBests);
  ENGINE_LIST_TYPE(PlayerAnimationsHandler);
  ENGINE_LIST_TYPE(PlayerBone);
  ENGINE_LIST_TYPE(PlayerFlagHandler);
  // Here the impact receiver comes before the kick receiver; the content checks take the two the
  // other way round. The two orders are independent, so a change to one list need not be copied to
  // the other.
  ENGINE_LIST_TYPE(PlayerImpactReceiver);
  ENGINE_LIST_TYPE(PlayerKickReceiver);
  ENGINE_LIST_TYPE(PlayerMoveCheck);
  ENGINE_LIST_TYPE(PowerMeter);
  // Written with a capital D, while Ragdoll on the next line has a small one. C++ names are
  // case-sensitive, so the two spellings can't be made alike here alone.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Gameplay::RagDollSpawner);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Gameplay::Ragdoll);
  // Also listed in ListCalledMethods, for its OnComplete animation event. Renaming the type means
  // changing both entries.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Gameplay::RichTextFeedback);
  ENGINE_LIST_TYPE(ScoreManager);
  ENGINE_LIST_TYPE(SocialInit);

  // game/Scripts/Obstacles
  ENGINE_LIST_TYPE(ActivateParticleOnEvent);
  ENGINE_LIST_TYPE(ActivateParticleOnValueChange);
  ENGINE_LIST_TYPE(AddForceOnEvent);
  // Spelled with a single l in the middle, as in its header's name, unlike the Balloon types after
  // it. A search for "Balloon" will not find this entry.
  ENGINE_LIST_TYPE(BallonFly);
  ENGINE_LIST_TYPE(Balloon);
  ENGINE_LIST_TYPE(BalloonGroup);
  ENGINE_LIST_TYPE(BalloonJointFix);
  ENGINE_LIST_TYPE(BalloonRope);
  ENGINE_LIST_TYPE(BalloonStand);
  // Has a content check of its own, and the check for cycles between obstacles is placed right
  // after that one.
  ENGINE_LIST_TYPE(BaseObstacle);
  ENGINE_LIST_TYPE(BendObstacle);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Obstacles::BreakableFloor);
  // This entry and the next two have similar names but three different scopes: the Events
  // namespace, ov_thudder itself, and global scope. Copying one line to make another is an easy
  // way to get the path wrong.
  ENGINE_LIST_TYPE(Orvane::Thudder::Scripts::Events::DisableAfterSeconds);
  // Sits directly in ov_thudder, without the Scripts::Obstacles part that BreakableFloor and
  // OnHitParticle have.
  ENGINE_LIST_TYPE(ov_thudder::DisableColliderAfterSeconds);
  ENGINE_LIST_TYPE(DisableColliderOnCollision);
  ENGINE_LIST_TYPE(FadeObjectOnFinish);
  ENGINE_LIST_TYPE(FadeUselessObject);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Obstacles::OnHitParticle);
  // Another type from the Obstacles folder that lives in the Events namespace, like
  // DisableAfterSeconds.
  ENGINE_LIST_TYPE(Orvane::Thudder::Scripts::Events::ParticlesTrigger);
  ENGINE_LIST_TYPE(ShatteredObstacle);

  // game/Scripts/UI
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UIContinueButton);
  ENGINE_LIST_TYPE(UIHandler);
  // The entries of this group are not sorted by name. Since the position in the list is the order
  // of registration, sorting them would change that order and not just the layout.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UIClickSound);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UISettingToggle);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UIStartButton);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UIWatchBestButton);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UISaveClipButton);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::UI::UIDailyFlightButton);
  ENGINE_LIST_TYPE(UILevelNumberDisplay);
  ENGINE_LIST_TYPE(UIGoalDistanceDisplay);
  ENGINE_LIST_TYPE(UIKickZoneFlash);
  ENGINE_LIST_TYPE(UILevelResultDisplay);
  ENGINE_LIST_TYPE(UITapToKick);
  // One of the types that appear in three lists: as a stored type here, with OnClick among the
  // called methods, and with a content check.
  ENGINE_LIST_TYPE(UIUpgradeSystem);

  // game/Scripts/Utils
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Utils::DistanceChecker);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Utils::FinishLine);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Utils::LevelSky);
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Utils::ScoreFeedbackHandler);
  // A different type from RichTextFeedback in the Gameplay group, though each has an OnComplete
  // listed as an animation event.
  ENGINE_LIST_TYPE(ov_thudder::Scripts::Utils::TextFeedback);
  // The one type of this folder at global scope; the five before it share the Utils namespace.
  ENGINE_LIST_TYPE(TimeScalingSystem);

  // game/Scripts/Video
  ENGINE_LIST_TYPE(HitVideoPlayer);
  ENGINE_LIST_TYPE(PlayerImpactVideoTrigger);
  ENGINE_LIST_TYPE(UIHitVideoPool);
  // Starts with "Ui", where UIHitVideoPool above starts with "UI". The header names differ in the
  // same way, which matters on file systems that tell case apart.
  ENGINE_LIST_TYPE(UiHitVideo);
}

// The stored types of game/Storage and of the framework in game/Systems, folder by folder.
static void ListSystemTypes(engine::TypeRegistry& registry) {
  // game/Storage
  ENGINE_LIST_TYPE(StorageSystem);

  // game/Systems/Audio
  ENGINE_LIST_TYPE(Orvane::Systems::Audio::AudioData);
  // The root namespace is Quintel here and Orvane for AudioData just above, even though the rest
  // of the path is the same. The check entry for this type needs the same root.
  ENGINE_LIST_TYPE(Quintel::Systems::Audio::AudioSystem);

  // game/Systems/Core
  ENGINE_LIST_TYPE(Orvane::AssetListReferencer);
  // Ends in Utility, a namespace that BoolVariableActivator from the UI folder uses as well, so it
  // is not tied to one folder.
  ENGINE_LIST_TYPE(Orvane::Systems::Utility::Dispatcher);

  // game/Systems/Core/Events
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::SimpleEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::BoolEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::FloatEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::IntEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::StringEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::SceneObjectEvent);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::TransformEvent);
  // From here the event types leave the Orvane events namespace: this one and BodyPartEvent are
  // global, and the two after them are under ov_systems.
  ENGINE_LIST_TYPE(Vector3Event);
  ENGINE_LIST_TYPE(BodyPartEvent);
  // The path has a part spelled _Systems, with a leading underscore, between Scripts and Core.
  // Both ov_systems entries need it.
  ENGINE_LIST_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformBoolEvent);
  ENGINE_LIST_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformFloatEvent);
  // Declared one level up, in Core and not in Core::Events, although its header is in the Events
  // folder.
  ENGINE_LIST_TYPE(Orvane::Systems::Core::PopupEvent);
  // The only type from the Events folder that also has a content check.
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Events::LifecycleEvents);

  // game/Systems/Core/Handler
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::MilestoneSystem);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::SystemsHandler);
  ENGINE_LIST_TYPE(Orvane::Systems::Core::Handler::SystemsHandlingSequence);

  // game/Systems/Core/Pools
  ENGINE_LIST_TYPE(TransformPool);
  // Both pools have content checks too, listed there in the same order as here.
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
  // The setters are separate types from the references they are named after. Of the four types in
  // this group, the two setters have content checks and the two references do not.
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
  // No header included above is named after this type, unlike EventButton before it. Keep that in
  // mind when matching the list against the includes.
  ENGINE_LIST_TYPE(UIEventButton);
  // The last part is the type and the one before it a scope of the same name, so both are needed.
  // The path starts at Orvane::UI, without the Systems part of the entries below.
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
  // The rest of this group is at global scope, including UIBehaviour, whose Component and Fader
  // namesakes above are in Orvane::Systems::UI.
  ENGINE_LIST_TYPE(ChangeStateOnEvent);
  ENGINE_LIST_TYPE(UIBehaviour);
  // Like UIEventButton, this type has no included header of its own name.
  ENGINE_LIST_TYPE(UIAnimateable);
  ENGINE_LIST_TYPE(UIBehaviour_Generic);
  ENGINE_LIST_TYPE(UIText_FloatVariableDisplay);
  ENGINE_LIST_TYPE(UIText_IntVariableDisplay);
  ENGINE_LIST_TYPE(UIText_StringVariableDisplay);
  // Not a repeat of UIText_FloatVariableDisplay: the two, and FloatVariableText on the next line,
  // are three types with a header each.
  ENGINE_LIST_TYPE(Text_FloatVariableDisplay);
  ENGINE_LIST_TYPE(FloatVariableText);
  ENGINE_LIST_TYPE(IntVariableText);
  ENGINE_LIST_TYPE(FloatVariableSlider);
}

// Methods that content calls by name: click handlers, animation events.
static void ListCalledMethods() {
  // The type and the method are separate arguments, both written as plain identifiers. Content
  // refers to the method by name, so renaming it in C++ alone would leave that content pointing at
  // the old name.
  ENGINE_LIST_METHOD(UIUpgradeSystem, OnClick);
  // Animation events use a macro of their own, apart from the click handler above. Two types list
  // an OnComplete, so the type argument is what tells these entries apart.
  ENGINE_LIST_ANIMATION_EVENT(ov_thudder::Scripts::Gameplay::RichTextFeedback, OnComplete);
  ENGINE_LIST_ANIMATION_EVENT(ov_thudder::Scripts::Utils::TextFeedback, OnComplete);
}

// Content checks, run by validate in this order.
static void ListContentChecks(engine::ContentChecks& checks) {
  // Not every stored type has a check: Balloon and Flag, for example, are registered but missing
  // here. Each type named in this function is also in one of the two type lists above.
  ENGINE_LIST_TYPE_CHECK(BullyKick);
  ENGINE_LIST_TYPE_CHECK(CurrencyManager);
  ENGINE_LIST_TYPE_CHECK(PlayerKickReceiver);
  ENGINE_LIST_TYPE_CHECK(PlayerImpactReceiver);
  // Comes early among the Gameplay checks although its type is in the Utils folder, so this list
  // can't be rebuilt from the folder order.
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Utils::DistanceChecker);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Gameplay::FlyTextHandler);
  ENGINE_LIST_TYPE_CHECK(Orvane::Thudder::Scripts::Events::LevelUpgradesRefsManager);
  ENGINE_LIST_TYPE_CHECK(LevelsManager);
  ENGINE_LIST_TYPE_CHECK(PersonalBests);
  ENGINE_LIST_TYPE_CHECK(DailyFlight);
  ENGINE_LIST_TYPE_CHECK(PowerMeter);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Gameplay::RagDollSpawner);
  ENGINE_LIST_TYPE_CHECK(ScoreManager);
  ENGINE_LIST_TYPE_CHECK(FloatUpgradeSystem);
  ENGINE_LIST_TYPE_CHECK(BalloonStand);
  ENGINE_LIST_TYPE_CHECK(BaseObstacle);
  // Not a stored type but a check that stands on its own, hence the other macro. It has no entry
  // in the type lists.
  ENGINE_LIST_CONTENT_CHECK(ObstacleDependentCycles);
  ENGINE_LIST_TYPE_CHECK(BendObstacle);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Obstacles::BreakableFloor);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::DisableColliderAfterSeconds);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Obstacles::OnHitParticle);
  ENGINE_LIST_TYPE_CHECK(ShatteredObstacle);
  ENGINE_LIST_TYPE_CHECK(UIHandler);
  ENGINE_LIST_TYPE_CHECK(UILevelNumberDisplay);
  ENGINE_LIST_TYPE_CHECK(UITapToKick);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::UI::UIWatchBestButton);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::UI::UISaveClipButton);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::UI::UIDailyFlightButton);
  ENGINE_LIST_TYPE_CHECK(UIUpgradeSystem);
  // This check and the next also belong to no single type. They run after the checks of the UI
  // types and before those of the feedback, video and system types.
  ENGINE_LIST_CONTENT_CHECK(ReferencesSetInData);
  ENGINE_LIST_CONTENT_CHECK(TagsSpelledAsCompared);
  ENGINE_LIST_TYPE_CHECK(ov_thudder::Scripts::Utils::ScoreFeedbackHandler);
  ENGINE_LIST_TYPE_CHECK(HitVideoPlayer);
  ENGINE_LIST_TYPE_CHECK(UIHitVideoPool);
  ENGINE_LIST_TYPE_CHECK(StorageSystem);
  // The system is checked before AudioData, the reverse of the order in which the two are
  // registered.
  ENGINE_LIST_TYPE_CHECK(Quintel::Systems::Audio::AudioSystem);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Audio::AudioData);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Handler::SystemsHandler);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Handler::SystemsHandlingSequence);
  ENGINE_LIST_TYPE_CHECK(Orvane::Systems::Core::Events::LifecycleEvents);
  ENGINE_LIST_TYPE_CHECK(TransformPool);
  ENGINE_LIST_TYPE_CHECK(ParticleSystemPool);
  // TransformReference itself has no check, only its setter, and the same holds for the camera
  // pair.
  ENGINE_LIST_TYPE_CHECK(TransformReferenceSetter);
  ENGINE_LIST_TYPE_CHECK(VirtualCameraReferenceSetter);
}

// Fills the type registry, the list of called methods and the content checks, one list function
// after the other. Later calls return at once, so callers need not know whether it has run. The
// guard is a plain bool without a lock, so the first call has to finish before another thread
// makes one.
void RegisterGameTypes() {
  static bool registered = false;
  if (registered) return;
  // Set before the lists run, so a call made while they are running returns at once and does not
  // list everything twice.
  registered = true;
  // One registry instance receives both type lists. The entries never mention the `registry`
  // parameter of the list functions, so look at the macro before renaming it.
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  ListScriptTypes(registry);
  // Runs second, so the framework's types register after those of game/Scripts. Swapping the two
  // calls would change the order of registration.
  ListSystemTypes(registry);
  ListCalledMethods();
  // Checks go to a separate instance from the types, and are listed last, when the types they name
  // have been listed.
  ListContentChecks(engine::ContentChecks::Instance());
}
