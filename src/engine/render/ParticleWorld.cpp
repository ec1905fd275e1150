#include "engine/render/ParticleWorld.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/detail/LiveList.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleWorld::ParticleWorld(Engine& engine) : engine_(engine) {
    systemId_ = engine_.AddSystem(FramePhase::LateUpdate, [this] { Step(Time::DeltaTime()); });
}

ParticleWorld::~ParticleWorld() {
    engine_.RemoveSystem(systemId_);
}

ParticleWorld* ParticleWorld::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<ParticleWorld>() : nullptr;
}

void ParticleWorld::Step(float deltaTime) {
    const LiveList<ParticleSystem>* list = Live<ParticleSystem>::Find();
    if (!list || deltaTime <= 0.f) return;
    // Handles: a finished system may switch off or destroy its object (and
    // other systems under it) while the walk goes on.
    for (const Ref<ParticleSystem>& ref : list->Handles())
        if (ParticleSystem* system = ref.Get(); system && system->isActiveAndEnabled())
            system->Simulate(deltaTime);
}

uint32_t ParticleWorld::NextSeed() {
    // A splitmix step over (engine seed, play number): neighbouring plays get
    // unrelated streams.
    uint64_t z = (static_cast<uint64_t>(Random::Seed()) << 32) + ++plays_ + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace engine
