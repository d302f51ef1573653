#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One fault found in content: the file (relative to the content directory), the JSON path of the
// offending value ("$.assets[2].fields.mass"), and what is wrong.
struct DataError {
  std::string file;
  std::string path;
  std::string message;

  // "file: path: message"
  std::string ToString() const;
  bool operator==(const DataError&) const = default;
};

// Collects faults while reading one file.
class DataErrors {
 public:
  explicit DataErrors(std::string file = {}) : _file(std::move(file)) {}

  void Add(std::string path, std::string message) {
    _errors.push_back(DataError{_file, std::move(path), std::move(message)});
  }
  const std::string& file() const { return _file; }
  const std::vector<DataError>& errors() const { return _errors; }
  std::vector<DataError>& errors() { return _errors; }
  size_t size() const { return _errors.size(); }
  bool empty() const { return _errors.empty(); }
  // "file: path: message" lines, one per fault.
  std::string ToString() const;

 private:
  std::string _file;
  std::vector<DataError> _errors;
};

// Path helpers: "$" is the root; members are ".name" (or ["name"] when the name is not a plain
// identifier), elements "[3]".
std::string JsonPathMember(std::string_view path, std::string_view member);
// A name in double quotes, for messages.
std::string Quoted(std::string_view s);
std::string JsonPathIndex(std::string_view path, size_t index);

}  // namespace engine
