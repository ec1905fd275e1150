/*
 * Holds one process-wide encoder function and passes images to it, returning no bytes when there
 * is no encoder or nothing to encode.
 */
#include "engine/render/PngEncoding.h"

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
PngEncoder& Encoder() {
    // Built on the first call, so an encoder can be installed even while other static objects are
    // still being constructed.
    static PngEncoder encoder;
    return encoder;
}
}  // namespace

void SetPngEncoder(PngEncoder encoder) {
    Encoder() = std::move(encoder);
}
bool HasPngEncoder() {
    return static_cast<bool>(Encoder());
}

std::vector<unsigned char> EncodeToPNG(const Texture2D& texture) {
    if (!Encoder() || texture.width() <= 0 || texture.height() <= 0) return {};
    return Encoder()(texture.ToRgba8(), texture.width(), texture.height());
}

std::vector<unsigned char> EncodeRgbaToPNG(const std::vector<unsigned char>& rgba, int width, int height) {
    if (!Encoder() || width <= 0 || height <= 0) return {};
    // Widened to size_t before multiplying so large sizes don't overflow int; a 2 x 2 image must
    // bring 16 bytes.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) return {};
    return Encoder()(rgba, width, height);
}

}  // namespace engine
