// Keeps the driver at most one frame behind the program. A window's swap
// usually waits for the display, but SDL's offscreen driver swaps at once, and
// a software renderer then queues frame after frame (with the vertex data each
// one uploaded) faster than it draws them: memory grows without bound. After
// each swap the pacer fences the frame just asked for and waits until the
// frame before it is drawn, so one frame is drawn while the next is built.
#pragma once

#include "platform/Gl.h"

namespace platform {

class FramePacer {
  public:
    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Call right after the swap, with the context current.
    void FrameSubmitted();
    // Frames the pacer has waited for (for tests and the benchmark).
    int waits() const { return waits_; }

  private:
    GLsync previous_ = nullptr;
    int waits_ = 0;
};

}  // namespace platform
