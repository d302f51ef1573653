/*
 * Builds a GL program from two sources and owns its id. The id is stored only after a successful
 * link, so a failed build leaves 0, which the lookup, the destructor and the moves treat as empty.
 * Building, using and deleting a program need a current GL context.
 */
#include "frontend/ShaderProgram.h"

#include <string>
#include <utility>
#include "frontend/Gl.h"

#include "engine/core/PlatformLog.h"

namespace frontend {

namespace {

GLuint Compile(const char* name, GLenum kind, const char* header, const char* shared, const char* body) {
  GLuint shader = glCreateShader(kind);
  // GL joins the parts in this order; the header comes first because GLSL wants its version line
  // before other code.
  const char* parts[] = {header, shared, body};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    engine::PlatformLog::Error(std::string("Shader '") + name + "' (" +
                               (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* header, const char* vertex, const char* fragment,
                             const char* shared) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, header, shared, vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, header, shared, fragment);
  // Both stages are compiled before this check, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    engine::PlatformLog::Error(std::string("Shader '") + name + "' does not link: " + log);
    glDeleteProgram(program);
    return;
  }
  _program = program;
}

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept : _program(std::exchange(o._program, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  // Without this check a self-move would delete the program and keep its dead id.
  if (this != &o) {
    if (_program) glDeleteProgram(_program);
    _program = std::exchange(o._program, 0);
  }
  return *this;
}

// GL silently ignores uniform uploads to location -1, so callers need no check of their own.
int ShaderProgram::Uniform(const char* name) const { return _program ? glGetUniformLocation(_program, name) : -1; }

void ShaderProgram::Use() const { glUseProgram(_program); }

}  // namespace frontend
