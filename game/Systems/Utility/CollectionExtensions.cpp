/*
 * Holds the swap warning out of line, so the header's templates can log without including the log
 * header.
 */
#include "game/Systems/Utility/CollectionExtensions.h"

#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Utility::detail {

void WarnSwap(int x, int y, size_t count) {
  Log::Warning(fmt::format("Could not swap indexes: [{0}, {1}]. List count too low: [{2}].", x, y, count));
}

}  // namespace Orvane::Systems::Utility::detail
