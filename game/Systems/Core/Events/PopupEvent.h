#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/Systems/Core/Events/Event_T3.h"

// One button of the generic popup: its caption and what a click runs. The popup panel names
// it as its nested GenericButton type.
struct GenericButton {
  GenericButton() = default;
  GenericButton(std::string caption, std::function<void()> onClick)
      : text(std::move(caption)), action(std::move(onClick)) {}
  std::string text;
  std::function<void()> action;
};

namespace Orvane::Systems::Core {

// Opens the generic popup with a title, a description and its buttons.
class PopupEvent : public Event_T3<std::string, std::string, std::vector<GenericButton>> {};

}  // namespace Orvane::Systems::Core
