// A linked GL program with cached uniform locations. A program can also be
// deferred: its sources are kept and compiled the first time a frame needs it,
// so a program nothing draws with (world sprites in a game without them)
// costs the driver nothing (the software renderer keeps up to about a
// megabyte for every linked program).
#pragma once

#include <memory>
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
    // Keeps the sources for a Build at the first Ready().
    void Defer(const char* vertexBody, const char* fragmentBody, bool es, std::string name);
    // Builds a deferred program the first time; false when it failed, which is
    // logged once and never tried again.
    bool Ready();
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    bool valid() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
    struct Deferred {
        std::string vertex, fragment, name;
        bool es = false;
    };
    std::unique_ptr<Deferred> deferred_;  // sources not built yet; none once tried
};

}  // namespace platform
