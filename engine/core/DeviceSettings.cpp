/*
 * Holds two process-wide flags behind static accessors; a setter only stores its value, which
 * readers see when they next ask.
 */
#include "engine/core/DeviceSettings.h"

namespace engine {

namespace {
bool g_neverSleep = false;
bool g_multiTouch = true;
}  // namespace

bool DeviceSettings::neverSleep() { return g_neverSleep; }
void DeviceSettings::SetNeverSleep(bool value) { g_neverSleep = value; }
bool DeviceSettings::multiTouchEnabled() { return g_multiTouch; }
void DeviceSettings::SetMultiTouchEnabled(bool value) { g_multiTouch = value; }

}  // namespace engine
