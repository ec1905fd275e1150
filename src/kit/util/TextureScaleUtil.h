// Resamples a texture to a new size, nearest or bilinear, splitting the rows
// among the machine's cores. The calling thread works on the last band and
// joins the others before the texture changes, so the call is synchronous.
// When a worker cannot start, the calling thread does its rows instead.
#pragma once

#include <functional>
#include <thread>

namespace engine {
class Texture2D;
}

namespace Quillnest::Util {

class TextureScaleUtil {
  public:
    // False, with one log line and the texture unchanged, for no texture, a
    // width or height of 0 or less, or a source smaller than 2 x 2 (bilinear
    // blending needs a neighbour on each axis).
    static bool ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear);
    // As above on `threads` threads (0 or less: one per core, at most one per
    // row). Every row is computed alike whichever thread takes it, so the
    // pixels never depend on the split.
    static bool ChangeScale(engine::Texture2D* texture, int width, int height, bool useBilinear, int threads);

    // How worker threads are started (tests inject a failure here; empty, the
    // default, starts a std::thread). A starter that throws std::system_error
    // is taken as "no more threads": the rows left run on the calling thread.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    static void SetThreadStarter(ThreadStarter starter);
};

}  // namespace Quillnest::Util
