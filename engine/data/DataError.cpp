#include "engine/data/DataError.h"

#include <cctype>

namespace engine {

std::string DataError::ToString() const {
  std::string s = file.empty() ? std::string("<text>") : file;
  s += ": ";
  s += path.empty() ? "$" : path;
  s += ": ";
  s += message;
  return s;
}

std::string DataErrors::ToString() const {
  std::string s;
  for (auto& e : _errors) {
    s += e.ToString();
    s += '\n';
  }
  return s;
}

namespace {
bool PlainIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}
}  // namespace

std::string JsonPathMember(std::string_view path, std::string_view member) {
  std::string s(path.empty() ? "$" : path);
  if (PlainIdentifier(member)) {
    s += '.';
    s += member;
  } else {
    s += "[\"";
    for (char c : member) {
      if (c == '"' || c == '\\') s += '\\';
      s += c;
    }
    s += "\"]";
  }
  return s;
}

std::string JsonPathIndex(std::string_view path, size_t index) {
  std::string s(path.empty() ? "$" : path);
  s += '[';
  s += std::to_string(index);
  s += ']';
  return s;
}

}  // namespace engine
