// Content checks of the game save: lists that load without a fault but would make every save
// write nothing, or name a file outside the data directory.
#include <algorithm>
#include <string>

#include "engine/data/ContentChecks.h"
#include "engine/storage/FileIO.h"
#include "game/Storage/StorageSystem.h"

ENGINE_REGISTER_TYPE_CHECK(StorageSystem, [](StorageSystem& s, engine::ContentCheckContext& ctx) {
  const auto& variables = s.gameData().dataVariables();
  for (size_t i = 0; i < variables.size(); ++i) {
    const std::string at = "_gameData._dataVariables[" + std::to_string(i) + "]";
    if (!variables[i]) {
      ctx.Fault(&s, at + " is empty");
      // The comparison below reads this entry's name, which an empty slot does not have.
      continue;
    }
    // Only earlier entries are compared, so a repeated name is reported at its later place: the
    // names a, b, a give one fault, at [2], pointing to [0].
    for (size_t j = 0; j < i; ++j) {
      if (variables[j] && variables[j]->name() == variables[i]->name()) {
        ctx.Fault(&s, at + ": '" + variables[i]->name() + "' is already listed at [" + std::to_string(j) +
                          "]; save names must be unique, so no save would be written");
        break;
      }
    }
  }
  const auto& counts = s.gameData().neverNegative();
  // The search compares the entries themselves, not their names, so a different variable that
  // shares a listed name is still a fault.
  for (size_t i = 0; i < counts.size(); ++i) {
    const std::string at = "_gameData._neverNegative[" + std::to_string(i) + "]";
    if (!counts[i])
      ctx.Fault(&s, at + " is empty");
    else if (std::find(variables.begin(), variables.end(), counts[i]) == variables.end())
      ctx.Fault(&s,
                at + ": '" + counts[i]->name() + "' is not listed in _gameData._dataVariables, so it is never loaded");
  }
  // StorageSystem skips empty slots when it subscribes, so a missing save event would otherwise go
  // unnoticed while playing.
  for (size_t i = 0; i < s.onSaveEvents.size(); ++i)
    if (!s.onSaveEvents[i]) ctx.Fault(&s, "onSaveEvents[" + std::to_string(i) + "] is empty");
  if (auto name = engine::FileIO::CheckBareFileName(s.fileName); !name) ctx.Fault(&s, "fileName: " + name.error());
})
