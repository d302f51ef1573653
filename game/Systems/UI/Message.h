#pragma once
#include <string>

#include "engine/data/TemplateRef.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "game/Systems/Core/Singleton.h"

namespace Orvane::UI::Message {

// Toast messages: each ShowMessage copies the text template under this object and drifts it
// along `direction` × `movingSize` while its alpha goes from startAlpha to endAlpha over the
// given game-time seconds, then removes it. Several toasts may run at once; they end with
// this object.
class Message : public Systems::Utility::Singleton<Message> {
 public:
  engine::TemplateRef textTemplate;
  float movingSize = 0;
  engine::Vector3 direction;
  float startAlpha = 1;
  float endAlpha = 0;

  void ShowMessage(const std::string& message, float time);
  // ShowMessage at the next frame, on the instance there is then (none: nothing is shown). For
  // callers that run while the scene is still being placed, before its canvas exists: the
  // boot sequence, the first level.
  static void ShowNextFrame(std::string message, float time);
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine StartMoving(std::string messageString, float movingTime);
};

}  // namespace Orvane::UI::Message
