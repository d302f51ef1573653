#pragma once
// The command line's ways of talking to the user. Standard output carries only what a mode
// produces (level lines, reports, the help text); messages go to standard error, each line
// starting with "thudder: ", as does the game's log (through the platform log).
//
// A reader that goes away (`thudder --headless | head -n 1`) is not a fault: writing stops,
// nothing more is said, and the mode ends with the status it would have had.
#include <string_view>

namespace thudder {

// Writes `text` as a message, every line of it prefixed.
void Message(std::string_view text);
// A usage error: the message, then the usage text (both on standard error).
void UsageError(std::string_view text);

// Writes `text` to standard output at once; false when it could not be written (the mode
// then stops writing; FinishOutput tells a closed reader from a fault).
bool WriteOutput(std::string_view text);
// Ends a mode's output: flushes standard output; a write fault other than a reader that went
// away is reported and makes a successful `status` 1. Returns the status to exit with.
int FinishOutput(int status);

}  // namespace thudder
