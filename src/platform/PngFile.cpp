/*
 * Converts between RGBA pixels held bottom row first and PNG files stored top row first. Encoding
 * flips the rows into a copy and collects stb's output in memory, so the same function serves both
 * the file writer and the engine's encoder hook. Reading decodes to four channels and flips the
 * rows back. An empty result is how encoding reports failure.
 */
#include "platform/PngFile.h"

#include <algorithm>
#include <string_view>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
// The decoder's body comes with libstb.
#include <stb_image.h>

#include <fstream>
#include <iterator>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/render/PngEncoding.h"

namespace platform {

namespace {
// stb may hand over its output in several pieces; each is added to the end of the vector passed as
// context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Returns an empty vector for a size that is not positive, a pixel count that does not match it,
// or a failed encode. A 2x3 image must be exactly 24 bytes.
std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgba, int width, int height) {
    std::vector<unsigned char> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    // The rows come bottom first; a PNG starts at the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    // For 2x3 pixels the stride is 8, so output row 0 is copied from offset 16, the last row of
    // the input.
    std::vector<unsigned char> topFirst(rgba.size());
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        std::copy_n(rgba.data() + (static_cast<size_t>(height) - 1 - row) * stride, stride,
                    topFirst.data() + row * stride);
    // Clearing drops output already appended, so a failure cannot pass for a finished image.
    if (!stbi_write_png_to_func(Append, &out, width, height, 4, topFirst.data(), static_cast<int>(stride)))
        out.clear();
    return out;
}

// Encodes completely before touching the disk, so an image that cannot be encoded leaves an
// existing file as it was.
bool WritePng(const std::filesystem::path& file, const std::vector<unsigned char>& rgba, int width,
              int height) {
    const std::vector<unsigned char> png = EncodePng(rgba, width, height);
    if (png.empty()) {
        engine::Log::Error("[PngFile] could not encode a " + std::to_string(width) + "x" +
                           std::to_string(height) + " image for " + file.string());
        return false;
    }
    return engine::AtomicFile::Write(file,
                                     std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// When it returns false, rgba is left as it was; it is resized only after decoding succeeds.
bool ReadPng(const std::filesystem::path& file, std::vector<unsigned char>& rgba, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    int channels = 0;
    // The final 4 makes stb expand every image to RGBA, so the stride below holds whatever channel
    // count the file has.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(stride * static_cast<size_t>(height));
    // The file is top row first; callers work bottom row first, as GL reads.
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        std::copy_n(pixels + row * stride, stride,
                    rgba.data() + (static_cast<size_t>(height) - 1 - row) * stride);
    // The pixels belong to stb and are released only after the rows are copied out.
    stbi_image_free(pixels);
    return true;
}

void InstallPngEncoder() {
    engine::SetPngEncoder(EncodePng);
}

}  // namespace platform
