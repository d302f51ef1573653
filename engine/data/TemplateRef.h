#pragma once
#include <string>

namespace engine {

class Template;

// A stored reference to a template (a stored object tree). Content files name the template;
// the asset database resolves the name when it loads the file. Templates live as long as the
// database that loaded them.
class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(std::nullptr_t) {}
  explicit TemplateRef(const Template* t) : _template(t) {}

  const Template* get() const { return _template; }
  explicit operator bool() const { return _template != nullptr; }
  bool operator==(const TemplateRef&) const = default;
  // The template's name, or "" when empty.
  const std::string& name() const;

 private:
  const Template* _template = nullptr;
};

}  // namespace engine
