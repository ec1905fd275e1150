// An image in memory: width x height colours, bottom row first, as screenshots
// and the resampler use it.
#pragma once

#include <vector>

#include "engine/Color.h"

namespace engine {

class RenderTexture;

class Texture2D {
  public:
    Texture2D() = default;
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    const std::vector<Color>& GetPixels() const { return pixels_; }
    // False (and no change) when the count does not match the size.
    bool SetPixels(std::vector<Color> pixels);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // New size; the contents become transparent black.
    void Resize(int width, int height);

    // Copies the rectangle (x, y, w, h) of `source` to (0, 0) here, clipped to
    // both images.
    void ReadPixels(const RenderTexture& source, int x, int y, int w, int h);

    // RGBA8, bottom row first.
    std::vector<unsigned char> ToRgba8() const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace engine
