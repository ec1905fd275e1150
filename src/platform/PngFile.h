// PNG output with stb_image_write, and the encoder the engine's screenshot
// utility uses when the front end is present.
#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// RGBA8 pixels, bottom row first (as GL reads them); the file is top row first.
std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgba, int width, int height);
// Written atomically (a temporary file renamed over the target); false, with
// one log line, on failure.
bool WritePng(const std::filesystem::path& file, const std::vector<unsigned char>& rgba, int width,
              int height);

// RGBA8, bottom row first, of a PNG file; false (nothing logged: callers know
// what a missing file means to them) when it cannot be read.
bool ReadPng(const std::filesystem::path& file, std::vector<unsigned char>& rgba, int& width, int& height);

// Makes engine::EncodePng use the encoder above.
void InstallPngEncoder();

}  // namespace platform
