// Fuzz target: a save text applied to one variable of every saved kind, then the save
// round trip: what the variables save must load back to the same values, so saving again
// gives the same text. A difference is a value the save would lose.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "engine/Engine.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Storage/StoredGameData.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector2Variable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"

using namespace Orvane::Systems::Core::ReactiveVariables;

namespace {

// The variables of a save, named as the seeds name them.
struct SaveSet {
  engine::Runtime runtime;
  StoredGameData data;

  template <class T>
  T* Add(const std::string& name) {
    auto asset = std::make_unique<T>();
    asset->setName(name);
    T* added = runtime.AddAsset(std::move(asset));
    data.dataVariables().push_back(added);
    return added;
  }

  SaveSet() {
    auto* currency = Add<IntVariable>("Currency");
    Add<IntVariable>("CurrentLevel");
    Add<FloatVariable>("Distance");
    Add<BoolVariable>("Muted");
    Add<StringVariable>("PlayerName");
    Add<Vector2Variable>("Offset");
    Add<Vector3Variable>("Spawn");
    auto* power = Add<FloatUpgradeSystem>("PowerUpgrade");
    power->SetUp(currency, {{1.0f, 0}, {1.5f, 100}, {2.0f, 250}}, nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RegisterTypes();
  engine::LogCapture quiet;
  SaveSet first;
  first.data.Load(fuzz::AsText(data, size));
  std::optional<std::string> saved = first.data.Save();
  if (!saved) std::abort();  // the names are unique: a save is always written

  SaveSet second;
  if (second.data.Load(*saved)) {
    std::fprintf(stderr, "a written save does not read back: %s\n", saved->c_str());
    std::abort();
  }
  std::optional<std::string> again = second.data.Save();
  if (!again || *again != *saved) {
    std::fprintf(stderr, "the save round trip changed a value:\n  %s\n  %s\n", saved->c_str(),
                 again ? again->c_str() : "(nothing)");
    std::abort();
  }
  return 0;
}
