// Placed on a camera viewpoint object: the field of view the main camera takes
// when it moves there.
#pragma once

#include "engine/Component.h"

namespace Quillnest::Util::SimpleCC {

class CameraInfo : public engine::Component {
  public:
    float _fieldOfView = 60.f;  // vertical, degrees

    float FieldOfView() const { return _fieldOfView; }
};

}  // namespace Quillnest::Util::SimpleCC
