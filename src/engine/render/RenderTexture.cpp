/*
 * Keeps a render target's size and its RGBA8 bytes, replaced as a whole by each store and read
 * back one pixel at a time.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      depthBits_(depthBits),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

bool RenderTexture::StorePixels(std::vector<uint8_t> rgba) {
    // GetPixel indexes by width and height alone, so the byte count must never change.
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

}  // namespace engine
