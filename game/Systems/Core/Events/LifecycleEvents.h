#pragma once
#include "game/Systems/Core/Events/BoolEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Singleton.h"

namespace Orvane::Systems::Core::Events {

// Turns the application's lifecycle moments into event assets, so that data assets can
// react to them: creation of this scene object, its first frame, pause and resume, quit.
// Creation also sets the target frame rate to 60.
class LifecycleEvents : public Utility::Singleton<LifecycleEvents> {
 public:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // Every one is required; a missing one is reported once at creation and then left out.
  BoolEvent* _pauseEvent = nullptr;  // true at a pause, false at a resume
  SimpleEvent* _pauseEv = nullptr;
  SimpleEvent* _resumeEv = nullptr;
  SimpleEvent* _quitEvent = nullptr;
  SimpleEvent* _createdEvent = nullptr;
  SimpleEvent* _startEvent = nullptr;
};

}  // namespace Orvane::Systems::Core::Events
