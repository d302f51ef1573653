#pragma once
// The command line's one way of talking to the user: its messages go to standard error, each
// line starting with "thudder: ". What a mode produces (level lines, validation reports, the
// help text) goes to standard output; the game's log goes through the platform log.
#include <string_view>

namespace thudder {

// Writes `text` as a message, every line of it prefixed.
void Message(std::string_view text);
// A usage error: the message, then the usage text (both on standard error).
void UsageError(std::string_view text);

}  // namespace thudder
