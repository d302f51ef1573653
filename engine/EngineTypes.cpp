// The engine's registration list: every stored type of the engine and every content check,
// in the order they register. A new type has its registration line beside it
// (ENGINE_REGISTER_TYPE) and an entry here; see docs/registration.md.
#include "engine/EngineTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "engine/feedback/FeedbackSet.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/sdk/AnalyticsSettings.h"
#include "engine/sdk/SocialSettings.h"
#include "engine/ui/AspectLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/WorldText.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

void RegisterEngineTypes() {
  static bool registered = false;
  // A second call leaves here, so each type and check is listed once however many callers there
  // are.
  if (registered) return;
  // Set before the list rather than after it, so that a call made while the list runs would also
  // return at once.
  registered = true;
  // No line below spells out these two references, but the listing macros expand inside this
  // function and can pick them up by name; keep the names unless the macros change too.
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  engine::ContentChecks& checks = engine::ContentChecks::Instance();

  // engine/animation
  ENGINE_LIST_TYPE(engine::AnimationClip);
  // Components and data assets are listed alike, grouped by the directory of their header. An
  // entry here goes with the ENGINE_REGISTER_TYPE line in the type's source file, as
  // AnimationClip.cpp has for the clip.
  ENGINE_LIST_TYPE(engine::Animator);
  ENGINE_LIST_TYPE(engine::AnimatorController);

  // engine/audio
  ENGINE_LIST_TYPE(engine::AudioClip);
  ENGINE_LIST_TYPE(engine::AudioMixer);
  ENGINE_LIST_TYPE(engine::AudioSource);

  // engine/camera
  ENGINE_LIST_TYPE(engine::Camera);
  ENGINE_LIST_TYPE(engine::CameraBrain);
  ENGINE_LIST_TYPE(engine::FollowZoom);
  ENGINE_LIST_TYPE(engine::VirtualCamera);

  // engine/feedback
  ENGINE_LIST_TYPE(engine::FeedbackSet);

  // engine/particles
  ENGINE_LIST_TYPE(engine::ParticleSystem);
  ENGINE_LIST_TYPE(engine::ParticleSystemRenderer);

  // engine/physics
  ENGINE_LIST_TYPE(engine::BoxCollider);
  // The groups are not alphabetical. The position of a line is its place in the registration
  // order, so sorting the list would change that order.
  ENGINE_LIST_TYPE(engine::SphereCollider);
  ENGINE_LIST_TYPE(engine::CapsuleCollider);
  ENGINE_LIST_TYPE(engine::CollisionLayer);
  ENGINE_LIST_TYPE(engine::ConfigurableJoint);
  ENGINE_LIST_TYPE(engine::PhysicsSettings);
  ENGINE_LIST_TYPE(engine::Rigidbody);

  // engine/render
  ENGINE_LIST_TYPE(engine::LineRenderer);
  ENGINE_LIST_TYPE(engine::Material);
  ENGINE_LIST_TYPE(engine::Mesh);
  ENGINE_LIST_TYPE(engine::MeshRenderer);
  ENGINE_LIST_TYPE(engine::SkinnedMeshRenderer);

  // engine/sdk
  ENGINE_LIST_TYPE(engine::AnalyticsSettings);
  ENGINE_LIST_TYPE(engine::SocialSettings);

  // engine/ui
  ENGINE_LIST_TYPE(engine::RectTransform);
  // Content refers to these types by short name, as the toast template in bench/ui.cpp does with
  // "RectTransform" and "Text", so they have to be registered before such content is loaded.
  ENGINE_LIST_TYPE(engine::TweenAnimation);
  ENGINE_LIST_TYPE(engine::Canvas);
  ENGINE_LIST_TYPE(engine::CanvasGroup);
  ENGINE_LIST_TYPE(engine::Image);
  ENGINE_LIST_TYPE(engine::Text);
  ENGINE_LIST_TYPE(engine::Button);
  ENGINE_LIST_TYPE(engine::Slider);
  ENGINE_LIST_TYPE(engine::WorldText);
  ENGINE_LIST_TYPE(engine::SafeArea);
  ENGINE_LIST_TYPE(engine::AspectLayout);

  // engine/video
  ENGINE_LIST_TYPE(engine::VideoClip);
  // The list of types ends here. A type that also has a check, such as VideoClip, appears a second
  // time below.
  ENGINE_LIST_TYPE(engine::VideoPlayer);

  // Content checks, run by validate in this order.
  ENGINE_LIST_TYPE_CHECK(engine::AnimationClip);
  // This check and the clip's are defined in AnimationEvent.cpp. They look up event and onEnd
  // names among the registered animation methods, so those methods must be registered before
  // validation runs, or valid names are reported as faults.
  ENGINE_LIST_TYPE_CHECK(engine::AnimatorController);
  ENGINE_LIST_TYPE_CHECK(engine::CapsuleCollider);
  ENGINE_LIST_TYPE_CHECK(engine::ConfigurableJoint);
  ENGINE_LIST_TYPE_CHECK(engine::PhysicsSettings);
  // A check listed under a name of its own instead of a type's, hence the other macro. It runs
  // between the checks of PhysicsSettings and Rigidbody.
  ENGINE_LIST_CONTENT_CHECK(CollisionLayersListed);
  ENGINE_LIST_TYPE_CHECK(engine::Rigidbody);
  ENGINE_LIST_TYPE_CHECK(engine::Button);
  // The checks keep an order of their own: audio follows the UI here, while among the types it
  // comes before.
  ENGINE_LIST_TYPE_CHECK(engine::AudioClip);
  ENGINE_LIST_TYPE_CHECK(engine::VideoClip);
}
