// What the engine asks of a renderer. The desktop front end implements it with
// OpenGL; headless runs have none, and nothing is drawn.
#pragma once

namespace engine {

class Camera;
class RenderTexture;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws the current frame as `camera` sees it (RenderFrame::Collect) into
    // `target`, whose pixels are then read back, or to the window when null.
    virtual bool Render(const Camera& camera, RenderTexture* target) = 0;
};

}  // namespace engine
