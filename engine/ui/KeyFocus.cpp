/*
 * Works out which button the keys act on by rebuilding the list of offered buttons for each
 * question. Collect walks the scenes, drops buttons that a tap would not reach and sorts the rest;
 * Current checks the focus against that list, and Move steps from its answer. The list holds raw
 * pointers and is used only right after Collect, while the focus is kept between calls as a
 * handle.
 */
#include "engine/ui/KeyFocus.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kRow = 24;  // screen pixels: buttons whose centres are this close share a row

void CollectButtons(GameObject* g, std::vector<Button*>& out) {
  // Returning here skips the whole subtree, so a button under an inactive parent is not collected.
  if (!g->activeSelf()) return;
  if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable()) out.push_back(b);
  for (Transform* child : g->transform()->children()) CollectButtons(child->gameObject(), out);
}

// Negating y puts higher points first. Centres at y 700 and 710 both floor to row -30, so x
// decides; y 730 gives row -31 and comes before them.
bool Before(Vector2 a, Vector2 b) {
  float rowA = std::floor(-a.y / kRow), rowB = std::floor(-b.y / kRow);
  return rowA != rowB ? rowA < rowB : a.x < b.x;
}

}  // namespace

KeyFocus& KeyFocus::Get() { return Runtime::Current().Service<KeyFocus>(); }

Vector2 KeyFocus::TapPointOf(const Button& button) {
  auto* rt = dynamic_cast<RectTransform*>(button.transform());
  return EventSystem::ScreenPointOf(*button.gameObject(), rt ? rt->rect().center() : Vector2{});
}

bool KeyFocus::Reachable(const GameObject& target, Vector2 screen) {
  Vector2 size = Canvas::screenSize();
  if (screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) return false;
  Graphic* hit = EventSystem::Get().Raycast(screen);
  // Climbs from the hit graphic, so a label inside the button counts as the button, while a
  // graphic outside it that lies on top makes it unreachable.
  for (GameObject* g = hit ? hit->gameObject() : nullptr; g; g = g->parentObject())
    if (g == &target) return true;
  return false;
}

void KeyFocus::Collect() {
  _offered.clear();
  for (auto& scene : Runtime::Current().scenes())
    for (GameObject* root : scene->rootObjects()) CollectButtons(root, _offered);
  std::erase_if(_offered, [](Button* b) { return !Reachable(*b->gameObject(), TapPointOf(*b)); });
  // Insertion sort: a handful of buttons, no buffer.
  for (size_t i = 1; i < _offered.size(); ++i)
    for (size_t j = i; j > 0 && Before(TapPointOf(*_offered[j]), TapPointOf(*_offered[j - 1])); --j)
      std::swap(_offered[j], _offered[j - 1]);
}

Button* KeyFocus::Current() {
  Collect();
  // A focus that is still offered wins over a defaultFocus button, so it stays put while other
  // buttons come and go.
  if (Button* f = _focus.get())
    for (Button* b : _offered)
      if (b == f) return f;
  _focus.Reset();
  for (Button* b : _offered)
    if (b->defaultFocus()) return (_focus = b).get();
  if (!_offered.empty()) _focus = _offered.front();
  return _focus.get();
}

Button* KeyFocus::Move(int step) {
  _ringVisible = true;
  Button* current = Current();
  if (!current) return nullptr;
  auto n = static_cast<int>(_offered.size());
  // The search needs no bound: Current returned a button, and what it returns is in the list it
  // has just collected.
  int at = 0;
  while (_offered[static_cast<size_t>(at)] != current) ++at;
  // Adding n makes a negative remainder usable: step -1 from place 0 of 3 gives (-1 + 3) % 3 = 2,
  // the last button.
  _focus = _offered[static_cast<size_t>(((at + step) % n + n) % n)];
  return _focus.get();
}

}  // namespace engine
