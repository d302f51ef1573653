#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class CustomInput;

// A hit-testable element of the play screen that forwards its pointer notifications to the
// CustomInput asset. At creation it applies the device settings play needs: the screen never
// sleeps, multi-touch is off, 60 frames per second.
class InputArea : public engine::Behaviour,
                  public engine::IDragHandler,
                  public engine::IBeginDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerClickHandler {
 public:
  void Awake() override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void VisitFields(engine::FieldVisitor& v) override;

  CustomInput* _customInput = nullptr;

 private:
  bool HasInput();
  bool _reportedMissingInput = false;
};
