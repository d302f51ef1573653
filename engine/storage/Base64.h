#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding.
class Base64 {
 public:
  // Encodes bytes as one line of Base64: no line breaks, padded to a multiple of 4 characters.
  static std::string Encode(std::string_view bytes);
  // Decodes Base64 text into bytes. Spaces, tabs, carriage returns and line feeds are ignored
  // wherever they appear. Fails on any other character outside the alphabet, on a length
  // (without white space) that is not a multiple of 4, and on misplaced padding.
  static Result<std::string> Decode(std::string_view text);
  // Characters produced by Encode for `byteCount` bytes.
  static constexpr size_t EncodedLength(size_t byteCount) { return 4 * ((byteCount + 2) / 3); }
};

}  // namespace engine
