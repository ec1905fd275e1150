// GPU copies of the textures sprites name (resource paths of PNG files),
// loaded on first use and kept for the session. A path that cannot be read is
// logged once and draws as a flat, untextured quad.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Gl.h"

namespace platform {

class GlTextureCache {
  public:
    struct Texture {
        GLuint id = 0;  // 0: none (draw flat)
        int width = 0, height = 0;
    };

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    const Texture& Get(const std::string& path);
    // A 1x1 white texture, for quads without a picture.
    GLuint White();

  private:
    std::unordered_map<std::string, Texture> textures_;
    GLuint white_ = 0;
};

}  // namespace platform
