/*
 * Asks the current analytics instance to initialise when the component starts.
 */
#include "game/Scripts/Gameplay/AnalyticsInit.h"

#include "engine/data/TypeRegistry.h"
#include "engine/sdk/Analytics.h"

void AnalyticsInit::Start() { engine::Analytics::Current().Initialize(); }

ENGINE_REGISTER_TYPE(AnalyticsInit)
