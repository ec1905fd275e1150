// A render target: a camera draws into it instead of the window, and its
// pixels come back as RGBA8 (bottom row first) for screenshots and tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"

namespace engine {

class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

    // What the last render wrote (transparent black before any).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The back end stores its read-back here; false for a wrong byte count.
    bool StorePixels(std::vector<uint8_t> rgba);
    // Counts the stores, so a front end showing the pixels uploads them only
    // when they changed.
    uint64_t version() const { return version_; }
    Color GetPixel(int x, int y) const;

  private:
    int width_, height_, depthBits_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

}  // namespace engine
