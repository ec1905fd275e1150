/*
 * Turns sprite paths into GL textures on demand and remembers every outcome. A lookup inserts the
 * entry first, then locates, decodes and uploads the PNG, so a failure stays behind as an entry
 * with id 0 and is not tried again. GL calls here need the context current, including those in the
 * destructor.
 */
#include "platform/GlTextureCache.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/PngFile.h"

namespace platform {

namespace {

GLuint Upload(const unsigned char* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up bottom first, so texture v runs up as sprite rectangles do.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [path, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// The reference survives later lookups, since unordered_map does not move its elements when it
// grows.
const GlTextureCache::Texture& GlTextureCache::Get(const std::string& path) {
    auto [it, added] = textures_.try_emplace(path);
    if (!added || path.empty()) return it->second;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    const auto file = engine::Resources::Locate(path, {".png"});
    if (file && ReadPng(*file, rgba, w, h)) {
        it->second = {Upload(rgba.data(), w, h), w, h};
    } else {
        engine::Log::Warning("[GlTextureCache] no readable PNG for the sprite texture \"" + path +
                             "\"; drawing it flat");
    }
    return it->second;
}

GLuint GlTextureCache::White() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = Upload(pixel, 1, 1);
    }
    return white_;
}

}  // namespace platform
