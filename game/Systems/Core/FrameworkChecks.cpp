// Content checks of the framework's types: what loading cannot see but would leave the boot
// waiting forever or an event unannounced.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/ContentChecks.h"
#include "game/Systems/Core/Events/LifecycleEvents.h"
#include "game/Systems/Core/Handler/SystemsHandler.h"
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"

using Orvane::Systems::Core::OrvaneSystem;
using Orvane::Systems::Core::Events::LifecycleEvents;
using Orvane::Systems::Core::Handler::SystemsHandler;
using Orvane::Systems::Core::Handler::SystemsHandlingSequence;

// Registers content checks for three types, each reporting through ctx.Fault on the asset
// concerned. The handler check wants a sequence and a start notification, and the lifecycle check
// turns each name from MissingEvents into a fault. The sequence check has two stages: it first
// faults single entries and prerequisites, then simulates the boot to find entries that no pass
// could reach. The second stage counts prerequisites faulted by the first as met, so both must
// agree on what is faulty.
ENGINE_REGISTER_TYPE_CHECK(SystemsHandler, [](SystemsHandler& h, engine::ContentCheckContext& ctx) {
  if (!h.sequence()) ctx.Fault(&h, "_sequence is not set: the handler has no systems to boot");
  if (!h.whenToHandle()) ctx.Fault(&h, "_whenToHandle is not set: nothing starts the boot");
})

ENGINE_REGISTER_TYPE_CHECK(SystemsHandlingSequence, [](SystemsHandlingSequence& s, engine::ContentCheckContext& ctx) {
  const auto& entries = s.systemsToHandle;
  auto listed = [&](const OrvaneSystem* system) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.system == system; });
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string at = "systemsToHandle[" + std::to_string(i) + "]";
    const auto& entry = entries[i];
    if (!entry.system) {
      ctx.Fault(&s, at + " has no system");
      continue;
    }
    for (size_t j = 0; j < entry.dependentSystems.size(); ++j) {
      const OrvaneSystem* dependency = entry.dependentSystems[j];
      const std::string dep = at + ".dependentSystems[" + std::to_string(j) + "]";
      // The null test comes first because the later branches call name(). The self test precedes
      // the listed test because entry.system is in the sequence by definition, so listed alone
      // would let a self-requirement through.
      if (!dependency)
        ctx.Fault(&s, dep + " is empty");
      else if (dependency == entry.system)
        ctx.Fault(&s, dep + ": '" + entry.system->name() + "' requires itself and would never be initialised");
      else if (!listed(dependency))
        ctx.Fault(&s,
                  dep + ": '" + dependency->name() + "' is not in the sequence, so the boot would wait for it forever");
    }
  }

  // Prerequisites that wait on each other never boot either. Run the passes as the handler
  // would, with every system completing at once; the prerequisites reported above count as
  // met, so that each fault is told once.
  std::vector<const OrvaneSystem*> booted;
  auto isBooted = [&](const OrvaneSystem* system) {
    return std::find(booted.begin(), booted.end(), system) != booted.end();
  };
  auto ready = [&](const SystemsHandlingSequence::SystemData& entry) {
    return std::all_of(entry.dependentSystems.begin(), entry.dependentSystems.end(),
                       [&](const OrvaneSystem* d) { return !d || d == entry.system || !listed(d) || isBooted(d); });
  };
  // Sweeps until one adds nothing, so listing order does not matter. If A requires B and B is
  // listed after it, the first sweep boots B, the second boots A and the third ends the loop.
  for (bool progress = true; progress;) {
    progress = false;
    for (const auto& entry : entries)
      if (entry.system && !isBooted(entry.system) && ready(entry)) {
        booted.push_back(entry.system);
        progress = true;
      }
  }
  // Entries that merely depend on a cycle are reported too: if A and B require each other and C
  // requires A, all three get a fault.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].system && !isBooted(entries[i].system))
      ctx.Fault(&s, "systemsToHandle[" + std::to_string(i) + "]: '" + entries[i].system->name() +
                        "' can never be initialised: its prerequisites wait on each other in a cycle");
})

ENGINE_REGISTER_TYPE_CHECK(LifecycleEvents, [](LifecycleEvents& l, engine::ContentCheckContext& ctx) {
  for (const char* field : l.MissingEvents()) ctx.Fault(&l, std::string(field) + " is not set");
})
