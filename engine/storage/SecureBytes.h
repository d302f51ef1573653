#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Secret bytes: drawn from the system's random source and wiped so that the compiler cannot
// drop the clearing. The system crypto library natively; the platform's own calls elsewhere.
class SecureBytes {
 public:
  // Fills `size` bytes with cryptographically strong random bytes; false when the source fails.
  static bool Fill(std::uint8_t* bytes, size_t size);
  static void Wipe(void* bytes, size_t size);
};

}  // namespace engine
