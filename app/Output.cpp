/*
 * Sends messages to stderr and results to stdout, then settles the exit status from the error
 * state that stdio and iostream have kept.
 */
#include "app/Output.h"

#include <poll.h>
#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Options.h"

namespace thudder {

namespace {
// Standard output is a pipe or socket whose reader has gone.
bool ReaderGone() {
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  // The zero timeout keeps this from blocking on a full pipe.
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP));
}
}  // namespace

void Message(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // "a\n" gives one line, as start is then 2, the text's size; an empty text still gives one
    // bare prefix, as start is 0.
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

bool WriteOutput(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int FinishOutput(int status) {
  std::cout.flush();
  // ferror stays set after an earlier failed write, so that fault counts even when this flush
  // succeeds.
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
  if (!failed || ReaderGone()) return status;
  Message("cannot write to standard output");
  return status == 0 ? 1 : status;
}

}  // namespace thudder
