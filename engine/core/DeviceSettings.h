#pragma once

namespace engine {

// Device-wide settings the game applies at start; the frontend honours them.
struct DeviceSettings {
  // The screen never dims or sleeps while the game runs.
  static bool neverSleep();
  static void SetNeverSleep(bool value);
  // With multi-touch off only the first pointer down is reported; others are ignored until
  // it is released.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool value);
};

}  // namespace engine
