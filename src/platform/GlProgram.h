// A linked GL program with cached uniform locations.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Gl.h"

namespace platform {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Prepends the version line that suits the context (desktop or ES). On a
    // compile or link failure logs the driver's message and returns false.
    bool Build(const char* vertexBody, const char* fragmentBody, bool es, const std::string& name);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    bool valid() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform
