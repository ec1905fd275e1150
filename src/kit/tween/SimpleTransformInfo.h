// A pose marker: an object placed in the scene whose transform is a named pose
// that the tweeners move, turn and scale other objects to.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Quillnest::Util::SimpleTF {

class SimpleTransformInfo : public engine::Component {
  public:
    std::string Key;  // the pose's name; empty markers cannot be looked up
};

}  // namespace Quillnest::Util::SimpleTF
