/*
 * Names the referenced template, or returns a static empty string that outlives the call.
 */
#include "engine/data/TemplateRef.h"

#include <string>

#include "engine/data/Template.h"

namespace engine {

const std::string& TemplateRef::name() const {
  static const std::string empty;
  return _template ? _template->name() : empty;
}

}  // namespace engine
