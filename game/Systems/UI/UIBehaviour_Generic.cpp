/*
 * Fills a popup with a title, a description and buttons made at run time, and shows it by changing
 * the UI state. Open remembers the state it covers, then requests the popup's own; the inherited
 * state handling does the showing. Close requests the remembered state and destroys the buttons.
 * The button list grows with each Open and is emptied by Close alone, so repeated opening adds to
 * the same row.
 */
#include "game/Systems/UI/UIBehaviour_Generic.h"

#include "engine/core/DevCommands.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

void UIBehaviour_Generic::OnEnable() {
  UIBehaviour::OnEnable();
  engine::DevCommands::Add("TEST Short", this, [this] { TestShort(); });
  engine::DevCommands::Add("TEST Long", this, [this] { TestLong(); });
  // This list belongs to this class; the base keeps a private one for state changes, which is why
  // OnDisable clears both.
  if (_popupEvent) _subscriptions.Add<&UIBehaviour_Generic::Open>(*_popupEvent, this);
  if (_popupCloseEvent) _subscriptions.Add<&UIBehaviour_Generic::Close>(*_popupCloseEvent, this);
}

void UIBehaviour_Generic::OnDisable() {
  UIBehaviour::OnDisable();
  engine::DevCommands::RemoveAll(this);
  _subscriptions.Clear();
}

void UIBehaviour_Generic::Open(const std::string& title, const std::string& description,
                               const std::vector<GenericButton>& buttons) {
  if (engine::Text* t = _title.get()) t->setText(title);
  if (engine::Text* d = _description.get()) d->setText(description);
  engine::Button* templ = _button.get();
  for (const GenericButton& b : buttons) {
    // Without a template the error is logged once and the popup still opens, with its texts but no
    // new buttons.
    if (!templ) {
      Orvane::Systems::Utility::Log::Error("Generic popup '" + gameObject()->name() + "' has no button template");
      break;
    }
    // Copies go after the template and the earlier copies.
    engine::Button* copy = engine::Instantiate(templ, templ->transform()->parent());
    if (!copy) continue;
    // The template may be inactive, and its copies must show regardless.
    copy->gameObject()->SetActive(true);
    if (auto* caption = copy->GetComponentInChildren<engine::Text>(true)) caption->setText(b.text);
    // Copied into the listener, because the caller's button list may be gone by the time of the
    // click.
    std::function<void()> action = b.action;
    copy->onClick.Add(engine::Delegate<>::Function(
        [action] {
          // A click does not close the popup by itself; the action has to call Close, as the test
          // popups do. An empty action does nothing.
          if (action) action();
        },
        copy));
    _buttons.emplace_back(copy);
  }
  // One row, centred on the template's place, a fifth of a button apart.
  if (auto* t = templ ? dynamic_cast<engine::RectTransform*>(templ->transform()) : nullptr) {
    // Lays out all buttons, including those of earlier calls. With a width of 100, the template at
    // x = 0 and three buttons, step is 120, first is -120, and they stand at -120, 0 and 120. With
    // no buttons, size() - 1 wraps round, but the loop makes no pass and first goes unused.
    float step = t->sizeDelta().x * 1.2f;
    float first = t->anchoredPosition().x - step * static_cast<float>(_buttons.size() - 1) / 2;
    for (size_t i = 0; i < _buttons.size(); ++i)
      if (engine::Button* b = _buttons[i].get())
        if (auto* r = dynamic_cast<engine::RectTransform*>(b->transform()))
          r->setAnchoredPosition({first + step * static_cast<float>(i), t->anchoredPosition().y});
  }
  if (!_system) return;
  if (_state && _system->CurrentState == _state) {
    // Opened again while showing: requesting the pop-up state once more would remember the
    // pop-up itself as the state to return to, and the popup could never close. Keep the
    // state it is shown over; the new texts and buttons join the open popup.
    _cachedState = _system->memorizedState();
    return;
  }
  // Read before the change below, which replaces the current state.
  _cachedState = _system->CurrentState;
  _system->ChangeState(_state);
}

void UIBehaviour_Generic::Close() {
  // Goes back to the state the popup was opened over.
  if (_system) _system->ChangeState(_cachedState);
  for (auto& b : _buttons)
    if (engine::Button* button = b.get()) engine::Object::Destroy(button->gameObject());
  _buttons.clear();
}

// Run by the developer command added in OnEnable. Its one button closes through the same path as a
// real popup, so this also tries out Close.
void UIBehaviour_Generic::TestShort() {
  Open("Title srt", "Description bla bla bla bla bla bla bla bla bla bla bla",
       {GenericButton("Close", [this] { Close(); })});
}

void UIBehaviour_Generic::TestLong() {
  Open("Title 1 long", "Description bla bla bla bla bla bla bla bla bla bla bla long",
       {GenericButton("Close", [this] { Close(); })});
}

void UIBehaviour_Generic::VisitFields(engine::FieldVisitor& v) {
  // The base fields include the state list, which must hold _state for the panel to open on it.
  UIBehaviour::VisitFields(v);
  v.Field("_popupEvent", _popupEvent);
  v.Field("_popupCloseEvent", _popupCloseEvent);
  v.Field("_system", _system);
  v.Field("_state", _state);
  v.Field("_title", _title);
  v.Field("_description", _description);
  v.Field("_button", _button);
}

ENGINE_REGISTER_TYPE(UIBehaviour_Generic)
