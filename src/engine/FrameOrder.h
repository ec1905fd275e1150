// The order of one engine frame. Every system and every component hook runs in
// exactly this order; code that depends on "before" or "after" relies on it.
// Within a phase, systems run in the order they were added; the engine's own
// services add theirs as the engine starts, in the order listed here (see
// Engine::CreateCoreServices), so game systems added later run after them.
//
//  1. Input         input is polled (InputDevice), finished web requests deliver
//                   (WebDelivery), last frame's draw calls are dropped (DrawQueue),
//                   then UI pointer events are dispatched (EventSystem)
//  2. SceneLoads    scene loads that are due finish; loaded callbacks run
//  3. Start         Start() of every live component that has not started, in the
//                   order the components became live (object pre-order, then the
//                   component order on each object); objects created during this
//                   phase start in it too
//  4. Fixed         0..n fixed steps of FixedDeltaTime scaled seconds: FixedUpdate()
//                   of each component, then the Fixed systems (PhysicsWorld: bodies
//                   integrate, contacts are detected and enter/stay/exit delivered)
//  5. Update        Update() of each live, started component, in the order they
//                   were created; components created during this phase wait
//                   until the next frame's Start phase
//  6. Routines      routines waiting on a frame, on seconds or on a condition
//  7. Animation     animators advance, clips are sampled, events delivered
//                   (AnimationSystem)
//  8. LateUpdate    LateUpdate() of each live, started component, then the UI
//                   layout of every root canvas (EventSystem), then the particle
//                   systems advance (ParticleWorld, from the first one enabled)
//  9. EndOfFrame    routines waiting for the end of the frame
// 10. Destroy       objects and components passed to Destroy() are destroyed
//                   (OnDisable, then OnDestroy), and timed destroys that are due;
//                   then the audio mix advances (AudioSystem)
// 11. Render        the front end draws (nothing in headless runs)
#pragma once

namespace engine {

enum class FramePhase {
    Input,
    SceneLoads,
    Start,
    Fixed,
    Update,
    Routines,
    Animation,
    LateUpdate,
    EndOfFrame,
    Destroy,
    Render
};

}  // namespace engine
