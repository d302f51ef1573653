#pragma once
// Helpers shared by the storage tests: a private persistent data directory per test, raw
// file access around it, and an environment variable set for one scope.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PersistentData.h"

namespace storage_test {

// Makes a fresh directory, points the persistent data directory at it, and removes it again.
class TempDataDir {
 public:
  TempDataDir() {
    std::random_device rd;
    _dir = std::filesystem::temp_directory_path() /
           ("thudder-storage-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_dir);
    engine::PersistentData::SetOverride(_dir);
  }
  ~TempDataDir() {
    engine::PersistentData::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return _dir; }
  std::filesystem::path operator/(const std::string& name) const { return _dir / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(_dir / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::optional<std::string> Read(const std::string& name) const {
    std::ifstream in(_dir / name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(_dir / name); }
  // Names of everything in the directory, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path _dir;
};

// Sets (or, with nullopt, unsets) an environment variable and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : ScopedEnv(name) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Leaves the variable as it is and restores it afterwards, whatever the scope sets.
  explicit ScopedEnv(const char* name) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
  }
  ~ScopedEnv() {
    if (_old)
      ::setenv(_name.c_str(), _old->c_str(), 1);
    else
      ::unsetenv(_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::optional<std::string> _old;
};

inline std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

inline std::string ToHex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

}  // namespace storage_test
