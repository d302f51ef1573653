/*
 * Runs one coroutine per toast, which looks after its copy of the template from creation to
 * removal. Toasts share the settings on this object; the alphas are read every frame, so changing
 * them also affects toasts in flight.
 */
#include "game/Systems/UI/Message.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/Text.h"

namespace Orvane::UI::Message {

void Message::ShowMessage(const std::string& message, float time) {
  engine::PlatformLog::Info(message);
  engine::StartRoutine(this, StartMoving(message, time));
}

void Message::ShowNextFrame(std::string message, float time) {
  engine::Scheduler::Get().Delay(0, [message = std::move(message), time] {
    if (Message* toast = Instance()) toast->ShowMessage(message, time);
  });
}

// Takes the text by value: the coroutine outlives the call, so a reference could dangle.
engine::Routine Message::StartMoving(std::string messageString, float movingTime) {
  engine::GameObject* copy = engine::Instantiate(textTemplate, transform());
  if (!copy) co_return;
  engine::Handle<engine::GameObject> handle = copy;
  engine::Handle<engine::Text> text = copy->GetComponent<engine::Text>();
  if (engine::Text* t = text.get()) {
    t->setText(messageString);
    engine::Color c = t->color();
    c.a = startAlpha;
    t->setColor(c);
  }
  float elapsed = 0;
  engine::Vector3 start = copy->transform()->position();
  engine::Vector3 end = start + direction * movingSize;
  // The copy can be destroyed from outside between frames; the loop then ends with nothing left to
  // remove.
  while (handle) {
    // Checked before the time is added, so the end position gets a frame of its own. With
    // movingTime 1 and frames of 0.4 s, t runs 0.4, 0.8, 1 (clamped from 1.2), and the next pass
    // removes the copy.
    if (elapsed > movingTime) {
      engine::Object::Destroy(handle.get());
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    // A zero time would divide by zero; it goes straight to the end point instead.
    float t = movingTime > 0 ? elapsed / movingTime : 1.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    handle->transform()->setPosition(start + (end - start) * t);
    if (engine::Text* txt = text.get()) {
      engine::Color c = txt->color();
      c.a = startAlpha + (endAlpha - startAlpha) * t;
      txt->setColor(c);
    }
    co_await engine::WaitNextFrame();
  }
}

void Message::VisitFields(engine::FieldVisitor& v) {
  Singleton::VisitFields(v);
  v.Field("textTemplate", textTemplate);
  v.Field("movingSize", movingSize);
  v.Field("direction", direction);
  v.Field("startAlpha", startAlpha);
  v.Field("endAlpha", endAlpha);
}

}  // namespace Orvane::UI::Message

ENGINE_REGISTER_TYPE(Orvane::UI::Message::Message)
