#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Alpha and pointer blocking for a subtree. Alphas multiply down the hierarchy; a group that
// does not block lets pointer hits through to what lies below its subtree.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return _alpha; }
  void setAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void setBlocksRaycasts(bool b) { _blocksRaycasts = b; }
  bool interactable() const { return _interactable; }
  void setInteractable(bool b) { _interactable = b; }

  // The product of the enabled groups' alphas on `g` and its ancestors.
  static float EffectiveAlpha(const GameObject* g);
  // False when an enabled group on `g` or an ancestor does not block hits.
  static bool BlocksRaycasts(const GameObject* g);
  static bool Interactable(const GameObject* g);

  void VisitFields(FieldVisitor& v) override;

 private:
  float _alpha = 1;
  bool _blocksRaycasts = true;
  bool _interactable = true;
};

}  // namespace engine
