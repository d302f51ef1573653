/*
 * Checks a content directory and reports the result, and finds that directory for a running
 * program. RunValidation goes through ValidateDirectory, which opens the database, to Validate,
 * which gathers faults from the database, the type registry and the content checks into one
 * report. The search starts from the executable's path and walks upwards, with a build-tree
 * fallback where the build defines one. File system errors in these lookups count as "not found".
 */
#include "engine/data/Validation.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
size_t CountObjects(const GameObject& g) {
  size_t n = 1;
  for (Transform* child : g.transform()->children()) n += CountObjects(*child->gameObject());
  return n;
}
std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string ValidationReport::Summary() const {
  std::string counts = Plural(filesRead, "file", "files") + " read: " + Plural(assets, "asset", "assets") + ", " +
                       Plural(templates, "template", "templates") + ", " +
                       Plural(sceneObjects, "scene object", "scene objects");
  if (clean()) return "validate: clean (" + counts + ")";
  // A set counts each file once: three faults spread over two files read "3 faults in 2 files".
  std::set<std::string> files;
  for (auto& f : faults) files.insert(f.file);
  return "validate: " + Plural(faults.size(), "fault", "faults") + " in " + Plural(files.size(), "file", "files") +
         " (" + counts + ")";
}

ValidationReport Validate(AssetDatabase& db) {
  ValidationReport report;
  // Switched off before Check, since the faults go back to the caller in the report.
  db.setLogFaults(false);
  db.Check();
  report.faults = db.errors();
  // Registry faults belong to no file, so "(types)" stands in the file's place and counts as one
  // in the summary.
  for (const std::string& f : TypeRegistry::Instance().faults()) report.faults.push_back(DataError{"(types)", "$", f});
  ContentCheckContext ctx(db);
  ContentChecks::Instance().RunAll(ctx);
  report.faults.insert(report.faults.end(), ctx.faults().begin(), ctx.faults().end());
  report.filesRead = db.filesRead();
  report.assets = db.assets().size();
  report.templates = db.templates().size();
  // Each root counts itself and its descendants.
  for (GameObject* root : db.sceneRoots()) report.sceneObjects += CountObjects(*root);
  return report;
}

ValidationReport ValidateDirectory(const std::filesystem::path& dir) {
  // Content types may expect a current runtime even when nothing runs.
  std::optional<Runtime> own;
  // A runtime is made just when none is current. `own` is declared before the database, so it is
  // destroyed after it.
  if (!Runtime::HasCurrent()) own.emplace();
  AssetDatabase db(dir);
  ValidationReport report = Validate(db);
  if (!db.hasScene())
    report.faults.insert(report.faults.begin(),
                         DataError{"scene.json", "$",
                                   "there is no scene: a content directory holds the persistent scene in scene.json "
                                   "(is this a content directory?)"});
  return report;
}

int RunValidation(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  // With an error code, is_directory returns false for a path it cannot examine instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    err << "validate: no content directory at " << dir.string() << "\n";
    return 2;
  }
  ValidationReport report = ValidateDirectory(dir);
  for (const DataError& f : report.faults) out << f.ToString() << "\n";
  out << report.Summary() << "\n";
  return report.clean() ? 0 : 1;
}

std::optional<std::filesystem::path> FindContentDirectory(const std::filesystem::path& executable) {
  std::error_code ec;
  // If absolute fails the path is empty, the loop does not run and the result is nullopt.
  std::filesystem::path dir = std::filesystem::absolute(executable, ec).parent_path();
  // Looks in at most eight directories, the executable's own and seven above it. For
  // /opt/app/bin/thudder these are /opt/app/bin, /opt/app, /opt and /.
  for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
    for (std::filesystem::path candidate : {dir / "content", dir / "share" / "thudder" / "content"})
      if (std::filesystem::is_directory(candidate, ec)) return candidate;
    // The root is its own parent; without this the loop would search it again until the limit.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ExecutablePath() {
  std::error_code ec;
  // On Linux this link leads to the running executable. Where it cannot be read, the path is
  // unknown.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

std::optional<std::filesystem::path> FindOwnContentDirectory() {
  const auto exe = ExecutablePath();
  if (!exe) return std::nullopt;
  if (auto found = FindContentDirectory(*exe)) return found;
#if defined(THUDDER_BUILD_DIR) && defined(THUDDER_SOURCE_CONTENT_DIR)
  std::error_code ec;
  // Both paths are made canonical, so symbolic links and ".." do not upset the comparison.
  const std::filesystem::path build = std::filesystem::weakly_canonical(THUDDER_BUILD_DIR, ec);
  if (ec) return std::nullopt;
  const std::filesystem::path dir = std::filesystem::weakly_canonical(*exe, ec).parent_path();
  // Compares whole path components, and is true when `build` runs out first. A build directory
  // /w/out therefore matches /w/out/bin but not /w/out2/bin.
  const bool inBuildTree = std::mismatch(build.begin(), build.end(), dir.begin(), dir.end()).first == build.end();
  if (!ec && inBuildTree && std::filesystem::is_directory(THUDDER_SOURCE_CONTENT_DIR, ec))
    return std::filesystem::path(THUDDER_SOURCE_CONTENT_DIR);
#endif
  return std::nullopt;
}

}  // namespace engine
