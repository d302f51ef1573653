/*
 * Builds the prefixed text whole and writes it to standard error in one call.
 */
#include "app/Output.h"

#include <cstdio>
#include <string>

#include "app/Options.h"

namespace thudder {

void Message(std::string_view text) {
  std::string out;
  size_t start = 0;
  // With `<=`, empty text still prints one bare prefix; "a\n" reaches start 2 and stops at the
  // break.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end == text.size() && start == end && start > 0) break;  // a final newline ends the text
    out += "thudder: ";
    out.append(text.substr(start, end - start));
    out += '\n';
    start = end + 1;
  }
  std::fputs(out.c_str(), stderr);
}

void UsageError(std::string_view text) {
  Message(text);
  std::fputs(UsageText().c_str(), stderr);
}

}  // namespace thudder
