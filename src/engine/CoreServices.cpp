// The engine's own services, made as the engine starts so that their systems run
// in the order FrameOrder.h lists, whichever of them game code touches first.
#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/WebDelivery.h"

namespace engine {

void Engine::CreateCoreServices() {
    // Input phase, in this order: the poll, web completions, the draw list reset,
    // then the pointer events that read the polled input.
    Service<InputDevice>();
    Service<WebDelivery>();
    Service<DrawQueue>();
    Service<EventSystem>();      // its canvas layout runs in LateUpdate
    Service<PhysicsWorld>();     // Fixed
    Service<AnimationSystem>();  // Animation
    Service<AudioSystem>();      // Destroy, after the deferred destroys
}

}  // namespace engine
