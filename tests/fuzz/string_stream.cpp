// Fuzz target: the reader of the single-string binary stream. Any input either fails with
// a message or yields a text; a text yielded must be what encoding it gives back, up to the
// bytes after the end record, which the reader does not read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "game/Systems/LocalStorage/LocalStorageSystem.h"

using Orvane::Systems::LocalStorage::LocalStorageSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = fuzz::AsText(data, size);
  auto text = LocalStorageSystem::DecodeStringStream(bytes);
  if (!text) {
    if (text.error().empty()) std::abort();  // a failure always says what and where
    return 0;
  }
  std::string encoded = LocalStorageSystem::EncodeStringStream(text.value());
  auto back = LocalStorageSystem::DecodeStringStream(encoded);
  if (!back || back.value() != text.value()) {
    std::fprintf(stderr, "an encoded text does not decode back\n");
    std::abort();
  }
  return 0;
}
