#pragma once
#include <string>

namespace frontend {

// A linked GL program from one vertex and one fragment source. The sources carry no version
// line: `header` (Window::glslHeader) is put in front of both, so the same GLSL serves
// OpenGL 3.3 core, OpenGL ES 3.0 and WebGL2. Attribute locations are fixed in the sources
// (layout(location = N)). `shared` (optional) goes between the header and each source: GLSL
// functions that several programs use. A source that does not compile is a bug of ours: the log names the
// program and the compiler's message, and the program stays empty (draws nothing).
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const char* name, const char* header, const char* vertex, const char* fragment,
                const char* shared = "");
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept;
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;

  unsigned id() const { return _program; }
  bool valid() const { return _program != 0; }
  // The location of a uniform (-1 when the program has none of that name); look it up once.
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned _program = 0;
};

}  // namespace frontend
