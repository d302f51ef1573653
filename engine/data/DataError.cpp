/*
 * Builds the text that tells where a content fault lies and what it is. Code that descends into
 * JSON extends a path one step at a time with JsonPathMember and JsonPathIndex; the finished path
 * is kept in a DataError, and ToString joins it to the file and the message.
 */
#include "engine/data/DataError.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

namespace {
// Control characters from the content (a member name with a line break, an escape sequence)
// are shown escaped, so that every fault stays one line of plain text.
void AppendPrintable(std::string& out, std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays whole. Without the unsigned cast they
    // would be negative where char is signed and would be escaped.
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}
}  // namespace

std::string DataError::ToString() const {
  std::string s;
  AppendPrintable(s, file.empty() ? std::string_view("<text>") : std::string_view(file));
  s += ": ";
  AppendPrintable(s, path.empty() ? std::string_view("$") : std::string_view(path));
  s += ": ";
  AppendPrintable(s, message);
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

std::string Quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q.append(s);
  q += '"';
  return q;
}

// Under $.fields, the member mass gives $.fields.mass and the member max speed gives $.fields["max
// speed"].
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
