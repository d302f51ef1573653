/*
 * Moves an unreadable save out of the way under a time-stamped name and prunes the older copies.
 * MoveAside checks the path and write access, finds a free name, renames the file, then takes the
 * sorted list from Copies and deletes from its front. Both build on Prefix, and the sort key in
 * Copies parses the names MoveAside makes, so the two must change together.
 */
#include "game/Storage/DamagedSaves.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "game/Systems/LocalStorage/PersistentFiles.h"

using engine::Result;
using Orvane::Systems::LocalStorage::PersistentFiles;

namespace {

// The fields have fixed widths and run from year to second, so comparing two stamps as text orders
// them by time.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string Prefix(std::string_view fileName) { return std::string(fileName) + ".damaged-"; }

}  // namespace

Result<std::optional<std::filesystem::path>> DamagedSaves::MoveAside(std::string_view fileName,
                                                                     std::chrono::system_clock::time_point now) {
  using Moved = Result<std::optional<std::filesystem::path>>;
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) return Moved::Failure(path.error());
  if (auto writable = PersistentFiles::CheckWritable(); !writable) return Moved::Failure(writable.error());
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is missing still counts as a
  // file to move.
  if (std::filesystem::symlink_status(path.value(), ec).type() == std::filesystem::file_type::not_found)
    return Moved(std::nullopt);

  const std::string stamp = Prefix(fileName) + UtcStamp(now);
  std::filesystem::path copy;
  // The first try is the bare stamp, then ".2" up to ".100". When all are taken the move fails and
  // the save stays where it is.
  for (int n = 1; n <= 100 && copy.empty(); ++n) {
    std::filesystem::path candidate = path.value().parent_path() / (n == 1 ? stamp : stamp + "." + std::to_string(n));
    // rename replaces an existing destination file on POSIX systems, so the name has to be found
    // free beforehand.
    if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found)
      copy = candidate;
  }
  if (copy.empty())
    return Moved::Failure("too many damaged copies of '" + std::string(fileName) + "' within one second");
  std::filesystem::rename(path.value(), copy, ec);
  if (ec)
    return Moved::Failure("cannot rename '" + path.value().string() + "' to '" + copy.string() + "': " + ec.message());

  std::vector<std::filesystem::path> copies = Copies(fileName);
  // Adding kKept on the left avoids an unsigned wrap: with 7 copies indices 0 and 1 are removed,
  // while with 3 the subtraction 3 - 5 would give a huge count. A failed removal is not reported,
  // since the save itself has already been moved.
  for (size_t i = 0; i + kKept < copies.size(); ++i) std::filesystem::remove(copies[i], ec);
  return Moved(copy);
}

std::vector<std::filesystem::path> DamagedSaves::Copies(std::string_view fileName) {
  std::vector<std::filesystem::path> copies;
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) return copies;
  const std::string prefix = Prefix(fileName);
  std::error_code ec;
  // An error while opening or stepping through the directory ends the loop, and the copies found
  // so far are returned.
  for (std::filesystem::directory_iterator it(path.value().parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0 &&
        it->symlink_status(ec).type() == std::filesystem::file_type::regular)
      copies.push_back(it->path());
  }
  // By stamp, then by the number of a same-second copy (none counts as 1).
  auto key = [&](const std::filesystem::path& p) {
    std::string rest = p.filename().string().substr(prefix.size());
    size_t dot = rest.find('.');
    unsigned long n = 1;
    // Compared as a number because as text "10" would sort before "2", and pruning would then
    // remove the wrong copy.
    if (dot != std::string::npos) n = std::strtoul(rest.c_str() + dot + 1, nullptr, 10);
    return std::make_pair(rest.substr(0, dot), n);
  };
  std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return copies;
}
