/*
 * Splits text marked with color, size, b and i tags into runs that each have one style. ReadTag
 * decides whether a '<' begins a valid tag, and what it rejects stays in the text as plain
 * characters. Parse ends the current run at each accepted tag, then updates its stacks of colours
 * and sizes or its bold and italic counts. TagLength and Strip go through the same reader, so they
 * agree with Parse on what a tag is.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include "engine/math/Color.h"

namespace engine {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Parses a tag at the start of `s`: name, optional value, closing flag and length.
struct Tag {
  std::string_view name, value;
  bool closing = false;
  size_t length = 0;
};

// A false result can leave `tag` partly filled, so callers use it only after true.
bool ReadTag(std::string_view s, Tag& tag) {
  if (s.empty() || s[0] != '<') return false;
  size_t end = s.find('>');
  if (end == std::string_view::npos) return false;
  std::string_view body = s.substr(1, end - 1);
  tag = {};
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t eq = body.find('=');
  // With no '=' the npos count takes the whole body as the name.
  tag.name = body.substr(0, eq);
  if (eq != std::string_view::npos) tag.value = body.substr(eq + 1);
  // Quotes come off only as a matching pair; the length check keeps a lone quote from counting as
  // both ends.
  if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') &&
      tag.value.back() == tag.value.front())
    tag.value = tag.value.substr(1, tag.value.size() - 2);
  tag.length = end + 1;
  bool known = tag.name == "color" || tag.name == "b" || tag.name == "i" || tag.name == "size";
  if (!known) return false;
  if (tag.closing) return eq == std::string_view::npos;
  if (tag.name == "b" || tag.name == "i") return eq == std::string_view::npos;
  if (tag.name == "color") {
    Color c;
    return RichText::ParseColor(tag.value, c);
  }
  int n = 0;
  auto [p, ec] = std::from_chars(tag.value.data(), tag.value.data() + tag.value.size(), n);
  // The number must use up the whole value and be positive, so "12px", "0" and "-3" leave the tag
  // as text.
  return ec == std::errc() && p == tag.value.data() + tag.value.size() && n > 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
  if (StartsWith(v, "#") && (v.size() == 7 || v.size() == 9)) {
    // Alpha starts at 1, so a colour of six digits is opaque.
    float ch[4] = {0, 0, 0, 1};
    // Each step reads one pair of digits past the '#'. For "#FF8000", i = 2 reads "80", which is
    // 128, and sets green to 128 / 255, about 0.5.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named names[] = {
      {"red", Color::red()},        {"green", {0, 0.5f, 0, 1}},      {"blue", Color::blue()},
      {"white", Color::white()},    {"black", Color::black()},       {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"lime", Color::green()}};
  for (auto& n : names)
    if (v == n.name) {
      out = n.color;
      return true;
    }
  // Names match in lower case only, and `out` is unchanged on failure.
  return false;
}

size_t RichText::TagLength(std::string_view text) {
  Tag t;
  return ReadTag(text, t) ? t.length : 0;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  // The first entry of each stack is never popped, so back() is valid and a stray closing tag
  // changes nothing.
  std::vector<Color> colors{base};
  std::vector<int> sizes{0};
  int bold = 0, italic = 0;
  std::string current;
  auto flush = [&] {
    // Adjacent tags produce no empty run.
    if (current.empty()) return;
    runs.push_back({current, colors.back(), bold > 0, italic > 0, sizes.back()});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    Tag t;
    if (text[i] == '<' && ReadTag(text.substr(i), t)) {
      flush();
      if (t.name == "color") {
        if (!t.closing) {
          Color c;
          // The result needs no check, since ReadTag accepted the tag by parsing this same value.
          ParseColor(t.value, c);
          colors.push_back(c);
        } else if (colors.size() > 1) {
          colors.pop_back();
        }
      } else if (t.name == "size") {
        if (!t.closing) {
          int n = 0;
          std::from_chars(t.value.data(), t.value.data() + t.value.size(), n);
          sizes.push_back(n);
        } else if (sizes.size() > 1) {
          sizes.pop_back();
        }
      } else if (t.name == "b") {
        // Counting lets tags nest: in "<b><b>x</b>y" the y is still bold. The count stops at zero,
        // so an extra closing tag does not cancel a later opening one.
        bold += t.closing ? (bold > 0 ? -1 : 0) : 1;
      } else {
        italic += t.closing ? (italic > 0 ? -1 : 0) : 1;
      }
      i += t.length;
    } else {
      current += text[i++];
    }
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // The base colour has no effect here, as only the text of each run is kept.
  for (const TextRun& r : Parse(text, Color::white())) out += r.text;
  return out;
}

}  // namespace engine
