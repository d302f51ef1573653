#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Text;
}
namespace Orvane::Thudder::Scripts::Events {
class FloatUpgradeReference;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}

// One upgrade panel of the upgrades screen: shows the value, the next price and the level of
// the system its reference points at, and buys the next level on OnClick (bound in data to
// the panel's button). While active it listens to that system's onValueChanged and follows
// the reference when it is rebound: before the change it leaves the old system, after it it
// joins the new one and refreshes once.
//
// Texts: value "{_valueContext}{value}" (shortest form, at most 7 significant digits), price
// the next level's price or "Max Level", level "{_levelContext}{index + 1}"; the coin shows
// exactly while a higher level exists, the arrow while one exists and the player's
// `_currency` (when set) pays for it. A click the currency does not pay for still goes to the
// upgrade system (which buys nothing) and answers on screen: the panel shakes for 0.4 s and
// its price flashes red. With the reference unbound the panel shows nothing new and logs an
// error once.
class UIUpgradeSystem : public engine::Behaviour {
 public:
  using FloatUpgradeReference = Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

  void OnClick();

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  FloatUpgradeReference* variable() const { return _variable; }
  // True while the refusal's shake runs.
  bool refusing() const { return _refusal.IsPlaying(); }

 private:
  void UpdateGUI();
  void OnBeforeLevelChanged();
  void OnLevelChanged();
  bool Affordable() const;
  void Refuse();

  FloatUpgradeReference* _variable = nullptr;
  engine::Handle<engine::Text> _textValue;
  engine::Handle<engine::Text> _textPrice;
  engine::Handle<engine::Text> _textLevel;
  engine::Handle<engine::GameObject> _currencyIcon;
  engine::Handle<engine::GameObject> _arrowIcon;
  std::string _levelContext;
  std::string _valueContext;
  Orvane::Systems::Core::ReactiveVariables::IntVariable* _currency = nullptr;
  bool _reportedUnbound = false;
  engine::TweenHandle _refusal;
  engine::Vector2 _restPosition;
  engine::Color _priceColor;
};
