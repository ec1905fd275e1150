// The loader scene's second component: waits until the application object
// reports itself initialised, loads the game scene and, 2.5 seconds later,
// raises OnLoadComplete once and destroys itself.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

namespace Quillnest::Core {

class Loader : public engine::Component {
  public:
    static constexpr float LOGO_SECONDS = 2.5f;
    static inline int NextSceneIdx = 1;

    static bool IsDone() { return _isDone; }
    static engine::Event<>& OnLoadComplete() { return _onLoadComplete; }
    // Back to the state before any loader ran (tests).
    static void ResetForTests();

    // The logo animation, enabled while the game scene loads; optional.
    engine::Ref<engine::Component> _LogoAni;

    void Start() override;

  private:
    engine::Routine Co_Load();

    static inline bool _isDone = false;
    static inline engine::Event<> _onLoadComplete;
};

}  // namespace Quillnest::Core
