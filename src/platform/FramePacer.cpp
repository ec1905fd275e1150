#include "platform/FramePacer.h"

#include <cstdint>

namespace platform {

namespace {
// A driver that never signals must not hang the program: after this long the
// frame is let go (a second is far beyond any frame worth waiting for).
constexpr GLuint64 kWaitLimitNanoseconds = 1'000'000'000ull;
}  // namespace

FramePacer::~FramePacer() {
    if (previous_) glDeleteSync(previous_);
}

void FramePacer::FrameSubmitted() {
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous_) {
        glClientWaitSync(previous_, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNanoseconds);
        glDeleteSync(previous_);
        ++waits_;
    }
    previous_ = current;
    // The fence is only seen once the commands before it reach the driver.
    glFlush();
}

}  // namespace platform
