#include "game/Systems/Utility/CollectionExtensions.h"

#include "engine/core/PlatformLog.h"

namespace Orvane::Systems::Utility::detail {

void WarnSwap(int x, int y, size_t count) {
  engine::PlatformLog::Warning(fmt::format(": Could not swap indexes: [{0}, {1}]. List count too low: [{2}].", x, y, count));
}

}  // namespace Orvane::Systems::Utility::detail
