// Turning an image into PNG bytes. The engine itself has no image codec; the
// desktop front end installs one, so headless runs and tests can do without
// (or install a fake).
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Texture2D;

// RGBA8, bottom row first, to the bytes of a PNG file.
using PngEncoder =
    std::function<std::vector<unsigned char>(const std::vector<unsigned char>& rgba, int width, int height)>;

void SetPngEncoder(PngEncoder encoder);
bool HasPngEncoder();
// Empty when no encoder is installed or the image is empty.
std::vector<unsigned char> EncodeToPNG(const Texture2D& texture);
// The same for RGBA8 pixels, bottom row first; empty for a size that does not match.
std::vector<unsigned char> EncodeRgbaToPNG(const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace engine
