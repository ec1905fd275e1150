// Steps every live particle system once a frame, in FramePhase::LateUpdate
// after the components' LateUpdate, so emitters follow objects moved during
// the frame; and hands each system that starts playing its own random seed.
#pragma once

#include <cstdint>

namespace engine {

class Engine;

class ParticleWorld {
  public:
    explicit ParticleWorld(Engine& engine);
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    // Advances every live system by the frame's scaled seconds.
    void Step(float deltaTime);

    // Seeds follow the engine-wide seed and the order systems start playing,
    // so a seeded run replays the same particles, while drawing no numbers
    // from the game's own stream (effects never change the game's luck).
    uint32_t NextSeed();

    // The current engine's world, made on first use; null outside an engine.
    static ParticleWorld* Current();

  private:
    Engine& engine_;
    int systemId_ = 0;
    uint32_t plays_ = 0;
};

}  // namespace engine
