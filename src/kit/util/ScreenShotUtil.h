// Saves what a camera sees as a square PNG file in a folder: the camera's own
// render target when it has one, otherwise one render into a temporary
// texture of outputSize x outputSize.
#pragma once

#include <string>

namespace engine {
class Camera;
}

namespace Quillnest::Util {

class ScreenShotUtil {
  public:
    enum class EOutputPostProcessing { None = 0, ChangeScale = 1 };

    // `fileName` is a bare file name (".png" is added unless the name holds
    // ".png" somewhere, so "a.png.bak" stays as it is); folder parts and ".." are refused so the file cannot land outside
    // `folder`, which is made when missing. The camera keeps its own target.
    // False, with one log line, when nothing was written.
    static bool SaveScene(const std::string& folder, const std::string& fileName, engine::Camera* camera,
                          int outputSize);
};

}  // namespace Quillnest::Util
