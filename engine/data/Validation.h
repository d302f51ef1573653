#pragma once
// Validation of a content directory: everything loading checks, plus the registered content
// checks, without running any of the content.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

class AssetDatabase;

struct ValidationReport {
  std::vector<DataError> faults;
  size_t filesRead = 0;
  size_t assets = 0;
  size_t templates = 0;
  size_t sceneObjects = 0;
  bool clean() const { return faults.empty(); }
  // One line: "validate: clean (...)" or "validate: N faults in M files (...)".
  std::string Summary() const;
};

// Checks the database's content (AssetDatabase::Check), the type registry and the registered
// content checks.
ValidationReport Validate(AssetDatabase& db);
// Validate() of a content directory; a directory without scene.json is a fault.
ValidationReport ValidateDirectory(const std::filesystem::path& dir);

// Validates `dir`, prints each fault as "file: path: message" and then the summary to `out`.
// Returns 0 when clean, 1 when faults were found, 2 (with a message on `err`) when `dir` is not
// a directory.
int RunValidation(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// The content directory for a program at `executable`: looking in the executable's directory
// and then in each of its parents, the first "content" or "share/thudder/content" directory
// there (so a build tree inside the repository finds the repository's content/, and an
// installed <prefix>/bin/thudder finds <prefix>/share/thudder/content).
std::optional<std::filesystem::path> FindContentDirectory(const std::filesystem::path& executable);
// The running program's path, if the system tells it.
std::optional<std::filesystem::path> ExecutablePath();
// The running program's content directory: FindContentDirectory of its path, else, for a
// program still inside the build tree it was built in, the content/ of the source tree that
// build was configured from (so a build directory outside the source tree finds it too; an
// installed copy never does).
std::optional<std::filesystem::path> FindOwnContentDirectory();

}  // namespace engine
