// A picture on a canvas: a sprite tinted by the colour, drawn whole, nine-sliced,
// tiled, or partly (filled) for progress bars and cool-down wipes.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Share of the picture shown when filled, 0..1 (see SetFillAmount).
    float fillAmount = 1.f;
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels at the canvas's density.
    void SetNativeSize();

    glm::vec2 preferredSize() const override;
};

}  // namespace engine
