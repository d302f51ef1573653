/*
 * Overrides the deleting default of Object, so a destruction request only logs an error.
 */
#include "engine/core/DataAsset.h"

#include "engine/core/PlatformLog.h"

namespace engine {

void DataAsset::ExecuteDestroy() { PlatformLog::Error("Data asset '" + name() + "' cannot be destroyed at run time"); }

}  // namespace engine
