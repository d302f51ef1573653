/*
 * Answers tag and transform queries through the owning game object, and turns changes of the
 * enabled flag into calls on the runtime. The flag reaches the runtime only while the object is
 * active in the hierarchy; otherwise it is just stored. Destruction ends with the component
 * deleted inside its own method, so nothing may touch it afterwards.
 */
#include "engine/core/Component.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const {
  // Static because a reference is returned: it must outlive the call.
  static const std::string none;
  return _gameObject ? _gameObject->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return _gameObject && _gameObject->CompareTag(t); }

void Component::setEnabled(bool value) {
  if (value == _enabled) return;
  _enabled = value;
  if (!_gameObject || !_gameObject->activeInHierarchy()) return;
  Runtime& rt = Runtime::Current();
  if (value) {
    rt.Awaken(this);
    rt.Activate(this);
  } else {
    rt.Deactivate(this);
  }
}

void Component::ExecuteDestroy() {
  if (_gameObject && static_cast<Component*>(_gameObject->transform()) == this) {
    PlatformLog::Error("Destroying the Transform of '" + _gameObject->name() +
                       "' is not allowed; destroy the game object instead");
    return;
  }
  _destroying = true;
  Runtime::Current().Deactivate(this);
  // A component that was never awoken goes without OnDestroy.
  if (_awoken) OnDestroy();
  if (_gameObject) {
    _gameObject->RemoveComponent(this);  // deletes this
  } else {
    delete this;
  }
}

}  // namespace engine
