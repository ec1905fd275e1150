/*
 * Stores an image as float colours in one row-by-row list whose length is always width times
 * height. Resize sets that length, SetPixels keeps to it, and the pixel accessors rely on it after
 * their bounds check. ReadPixels fills the image from a render target, and ToRgba8 turns it into
 * bytes.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"

namespace engine {

Texture2D::Texture2D(int width, int height) {
    Resize(width, height);
}

bool Texture2D::SetPixels(std::vector<Color> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = std::move(pixels);
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
}

void Texture2D::ReadPixels(const RenderTexture& source, int x, int y, int w, int h) {
    // The image keeps its own size, and pixels beyond the rectangle keep their colours. Positions
    // outside the source read as clear and are written as such.
    for (int row = 0; row < std::min(h, height_); ++row)
        for (int col = 0; col < std::min(w, width_); ++col)
            SetPixel(col, row, source.GetPixel(x + col, y + row));
}

std::vector<unsigned char> Texture2D::ToRgba8() const {
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * 4);
    auto byte = [](float v) {
        // Clamped first so the cast can't wrap, then rounded to nearest: 0.5 becomes 128, and a
        // byte read from a render target comes back unchanged.
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    for (const Color& c : pixels_) out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    return out;
}

}  // namespace engine
