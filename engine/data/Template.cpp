/*
 * Builds a template's tree through its database the first time it is asked for, then hands out
 * that same prototype.
 */
#include "engine/data/Template.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

Template::Template(AssetDatabase* db, std::string name, std::string file)
    : _db(db), _name(std::move(name)), _file(std::move(file)) {}

Template::~Template() = default;

GameObject* Template::prototype() const {
  if (_state == State::Unbuilt) _db->BuildTemplate(*this);
  // Null while building or after a failure, without another attempt.
  return _state == State::Built ? _prototype.get() : nullptr;
}

}  // namespace engine
