/*
 * Compiles and links shader pairs and looks up their uniforms. Build is the one path to a program:
 * callers reach it directly, or through Defer, which stores the sources, and Ready, which uses
 * them up on its first call. Only a successful link leaves id_ non-zero, and that is what valid
 * and Ready report.
 */
#include "platform/GlProgram.h"

#include <vector>

#include "engine/Log.h"

namespace platform {

namespace {

GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a terminated string even when the driver has
        // no log to give.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        engine::Log::Error("[GlProgram] " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                           " shader: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, bool es, const std::string& name) {
    const std::string header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked by this and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        engine::Log::Error("[GlProgram] " + name + " link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Defer(const char* vertexBody, const char* fragmentBody, bool es, std::string name) {
    deferred_ = std::make_unique<Deferred>(Deferred{vertexBody, fragmentBody, std::move(name), es});
}

bool GlProgram::Ready() {
    if (id_ || !deferred_) return id_ != 0;
    // Taken out before the build, so after a failure there are no sources left and later calls
    // return false without compiling again.
    const std::unique_ptr<Deferred> sources = std::move(deferred_);
    return Build(sources->vertex.c_str(), sources->fragment.c_str(), sources->es, sources->name);
}

// A name the linker dropped gives -1, which is cached like the rest; glUniform calls ignore that
// location. The program must be linked before the first lookup, because the answer is kept.
GLint GlProgram::Uniform(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint at = glGetUniformLocation(id_, name);
    locations_.emplace(name, at);
    return at;
}

}  // namespace platform
