// Content checks of the click handlers stored on buttons: each names a component of the file
// and a method that component's type offers.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/CallableMethods.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"

// Checks each stored call on its own and moves on after a fault, so one pass covers the whole
// list; the index in `where` tells which entry is meant.
ENGINE_REGISTER_TYPE_CHECK(engine::Button, [](engine::Button& b, engine::ContentCheckContext& ctx) {
  const auto& calls = b.persistentCalls();
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string where = "onClick[" + std::to_string(i) + "]";
    engine::Component* target = calls[i].target.get();
    if (!target) {
      ctx.Fault(&b, where + ".target is not set: the click would call nothing");
      continue;
    }
    auto& methods = engine::CallableMethods::Instance();
    if (methods.Find(*target, calls[i].method)) continue;
    // typeid of the dereferenced pointer yields the component's run-time type rather than
    // Component, so the message names the class whose methods were searched.
    std::string type = engine::field_detail::TypeDisplayName(typeid(*target));
    std::string known;
    // The separator is left out while the list is still empty: the names Open and Close give
    // "Open, Close".
    for (const std::string& n : methods.NamesFor(*target)) known += (known.empty() ? "" : ", ") + n;
    std::string hint = known.empty() ? "; " + type + " has no callable methods" : "; callable: " + known;
    if (dynamic_cast<engine::Transform*>(target))
      hint += " (the target names an object, which stands for its transform: give the id of the component)";
    ctx.Fault(&b, where + ".method " + engine::Quoted(calls[i].method) + " is no callable method of " + type + hint);
  }
})
