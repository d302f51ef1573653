#pragma once
// Invariant checks for the engine's and the game's own mistakes: a condition that only a bug can
// break. In the dev build (no NDEBUG) a broken one prints the condition, the message and the place
// and aborts; in a release build the check compiles to nothing (the condition is not evaluated).
// Bad input is never asserted: it is a logged error and the game goes on.
//
//   ENGINE_ASSERT(slot.object == this, "an object retires the slot it holds");

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine
