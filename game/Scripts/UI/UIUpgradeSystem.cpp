/*
 * Redraws an upgrade panel from whatever upgrade its reference currently resolves to, and turns
 * clicks into purchases. UpdateGUI is the one refresh path: a change of the currency, of the
 * upgrade's value or of the reference itself ends there. The upgrade is looked up anew through
 * thisRef() and not stored, so the value listener has to be moved across each rebind. Refuse runs
 * beside this and keeps the panel's rest pose across repeated shakes.
 */
#include "game/Scripts/UI/UIUpgradeSystem.h"

#include <cmath>

#include "engine/data/CallableMethods.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;

// The maximum level is tested first, so the price seen at the top level never enters the
// comparison. Without a currency, any remaining level counts as affordable. A balance equal to the
// price is enough: 50 against 50 gives true, 49 gives false.
bool UIUpgradeSystem::Affordable() const {
  UpgradeSystem<float>* s = _variable ? _variable->thisRef() : nullptr;
  if (!s || s->MaxLevelReached()) return false;
  return !_currency || _currency->Value() >= s->NextLevelPrice();
}

void UIUpgradeSystem::OnClick() {
  UpgradeSystem<float>* s = _variable ? _variable->thisRef() : nullptr;
  if (!s) return;
  // Affordable() is also false at the maximum level, so that case is excluded here and a click on
  // a finished upgrade does not shake the panel.
  if (_currency && !s->MaxLevelReached() && !Affordable()) Refuse();
  s->Upgrade();
}

void UIUpgradeSystem::Refuse() {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (!rt) return;
  // The rest pose is captured only when no shake is running. A click in mid-shake would otherwise
  // store a displaced position and the red price as the state to return to.
  if (!_refusal.IsPlaying()) {
    _restPosition = rt->anchoredPosition();
    if (engine::Text* price = _textPrice.get()) _priceColor = price->color();
  }
  _refusal.Kill();
  if (engine::Text* price = _textPrice.get()) price->setColor({1, 0.3f, 0.25f, 1});
  // The callbacks capture handles and copied values instead of this, and test each handle before
  // writing, because the panel or its price text may be gone by then.
  engine::Handle<engine::RectTransform> panel = rt;
  engine::Handle<engine::Text> price = _textPrice;
  engine::Vector2 rest = _restPosition;
  engine::Color color = _priceColor;
  // A dying side-to-side swing: three shakes in 0.4 s, back to rest at the end.
  _refusal = engine::Tween::Float(
                 [] { return 0.0f; },
                 [panel, rest](float t) {
                   // The factor (1 - t) shrinks the swing. At t = 1/12 the sine is 1 and the
                   // offset is 24 × 11/12 = 22; at t = 1/4 the sine is -1 and the offset is -18.
                   if (panel)
                     panel->setAnchoredPosition({rest.x + 24 * (1 - t) * std::sin(t * 6 * 3.14159265f), rest.y});
                 },
                 1, 0.4f)
                 .SetEase(engine::Ease::Linear)
                 .SetLink(gameObject())
                 .OnComplete([panel, price, rest, color] {
                   if (panel) panel->setAnchoredPosition(rest);
                   if (price) price->setColor(color);
                 });
}

void UIUpgradeSystem::UpdateGUI() {
  UpgradeSystem<float>* s = _variable ? _variable->thisRef() : nullptr;
  if (!s) {
    // The flag is not cleared when an upgrade is bound later, so a second unbinding stays silent.
    if (!_reportedUnbound) {
      _reportedUnbound = true;
      Orvane::Systems::Utility::Log::Error(
          "UIUpgradeSystem on '" + gameObject()->name() +
          "': its reference (_variable) points at no upgrade; the panel shows nothing");
    }
    return;
  }
  if (engine::Text* t = _textValue.get())
    t->setText(_valueContext + NumberFormat::Format(s->CurrentLevelValue(), "G7"));
  // A price of -1 marks that no further level exists; any other price is printed as it is.
  if (engine::Text* t = _textPrice.get())
    t->setText(s->NextLevelPrice() == -1 ? std::string("Max Level") : std::to_string(s->NextLevelPrice()));
  // The index counts from zero, so index 0 reads as 1. Widening comes before the addition, which
  // keeps a 32-bit index from overflowing.
  if (engine::Text* t = _textLevel.get())
    t->setText(_levelContext + std::to_string(static_cast<int64_t>(s->CurrentLevelIndex()) + 1));
  const bool more = !s->MaxLevelReached();
  if (engine::GameObject* g = _currencyIcon.get()) g->SetActive(more);
  if (engine::GameObject* g = _arrowIcon.get()) g->SetActive(Affordable());
}

// Must run while thisRef() still gives the old upgrade, which could not be reached from here after
// the switch and would keep calling UpdateGUI. _variable needs no null test, as OnEnable
// subscribes this only after its own.
void UIUpgradeSystem::OnBeforeLevelChanged() {
  if (UpgradeSystem<float>* s = _variable->thisRef()) s->onValueChanged.Remove<&UIUpgradeSystem::UpdateGUI>(this);
}

void UIUpgradeSystem::OnLevelChanged() {
  if (UpgradeSystem<float>* s = _variable->thisRef()) s->onValueChanged.Add<&UIUpgradeSystem::UpdateGUI>(this);
  UpdateGUI();
}

void UIUpgradeSystem::OnEnable() {
  if (_currency) _currency->onValueChanged.Add<&UIUpgradeSystem::UpdateGUI>(this);
  if (!_variable) {
    UpdateGUI();
    return;
  }
  if (UpgradeSystem<float>* s = _variable->thisRef()) s->onValueChanged.Add<&UIUpgradeSystem::UpdateGUI>(this);
  _variable->onBeforeValueChanged.Add<&UIUpgradeSystem::OnBeforeLevelChanged>(this);
  _variable->onValueChanged.Add<&UIUpgradeSystem::OnLevelChanged>(this);
  UpdateGUI();
}

void UIUpgradeSystem::OnDisable() {
  // Comes before the _variable test because OnEnable adds the currency listener even without a
  // reference.
  if (_currency) _currency->onValueChanged.Remove<&UIUpgradeSystem::UpdateGUI>(this);
  if (!_variable) return;
  if (UpgradeSystem<float>* s = _variable->thisRef()) s->onValueChanged.Remove<&UIUpgradeSystem::UpdateGUI>(this);
  _variable->onBeforeValueChanged.Remove<&UIUpgradeSystem::OnBeforeLevelChanged>(this);
  _variable->onValueChanged.Remove<&UIUpgradeSystem::OnLevelChanged>(this);
}

void UIUpgradeSystem::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_textValue", _textValue);
  v.Field("_textPrice", _textPrice);
  v.Field("_textLevel", _textLevel);
  v.Field("_currencyIcon", _currencyIcon);
  v.Field("_arrowIcon", _arrowIcon);
  v.Field("_levelContext", _levelContext);
  v.Field("_valueContext", _valueContext);
  v.Field("_currency", _currency);
}

ENGINE_REGISTER_TYPE(UIUpgradeSystem)
ENGINE_REGISTER_METHOD(UIUpgradeSystem, OnClick)

ENGINE_REGISTER_TYPE_CHECK(UIUpgradeSystem, [](UIUpgradeSystem& p, engine::ContentCheckContext& ctx) {
  // Catches only an empty field. A reference that is set but resolves to no upgrade is reported at
  // run time by UpdateGUI.
  if (!p.variable()) ctx.Fault(&p, "_variable is not set: the panel has no upgrade to show or buy");
})
