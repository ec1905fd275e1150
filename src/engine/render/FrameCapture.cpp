/*
 * Holds one process-wide grabber and checks what it returns before passing it on, so callers get
 * either a complete frame or nothing.
 */
#include "engine/render/FrameCapture.h"

#include <cstddef>

#include "engine/render/PngEncoding.h"

namespace engine {

namespace {
FrameGrabber& Grabber() {
    static auto* grabber = new FrameGrabber();  // process-wide; never freed
    return *grabber;
}
}  // namespace

void SetFrameGrabber(FrameGrabber grabber) {
    Grabber() = std::move(grabber);
}

bool HasFrameGrabber() {
    return static_cast<bool>(Grabber());
}

std::optional<FramePixels> CaptureFrame() {
    if (!Grabber()) return std::nullopt;
    std::optional<FramePixels> frame = Grabber()();
    if (!frame || frame->width <= 0 || frame->height <= 0) return std::nullopt;
    // Four bytes a pixel; widening before the multiplication keeps large sizes from overflowing
    // int.
    const size_t expected = static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 4u;
    if (frame->rgba.size() != expected) return std::nullopt;
    return frame;
}

std::vector<unsigned char> CaptureFramePng() {
    // Tested first so that no frame is grabbed when it could not be encoded.
    if (!HasPngEncoder()) return {};
    const std::optional<FramePixels> frame = CaptureFrame();
    if (!frame) return {};
    return EncodeRgbaToPNG(frame->rgba, frame->width, frame->height);
}

}  // namespace engine
