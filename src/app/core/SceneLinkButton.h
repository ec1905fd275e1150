// Put next to a Button: pressing it loads the named scene (a screen's "back").
#pragma once

#include <string>

#include "engine/Component.h"

namespace Quillnest::Core {

class SceneLinkButton : public engine::Component {
  public:
    std::string sceneName;

    void Awake() override;
};

}  // namespace Quillnest::Core
