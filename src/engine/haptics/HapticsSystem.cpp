/*
 * Owns the vibration output and swaps it on request. `backend_` is set in the constructor and
 * replaced only by another output, so the methods use it without a null check.
 */
#include "engine/haptics/HapticsSystem.h"

#include "engine/Engine.h"
#include "engine/haptics/RecordingHapticsBackend.h"

namespace engine {

HapticsSystem::HapticsSystem(Engine&) : backend_(std::make_unique<RecordingHapticsBackend>()) {}

HapticsSystem::~HapticsSystem() {
    backend_->StopAll();  // a controller must not go on rumbling after the engine is gone
}

HapticsSystem* HapticsSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<HapticsSystem>() : nullptr;
}

void HapticsSystem::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // Must come before the assignment, which destroys the old output.
    backend_->StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

RecordingHapticsBackend* HapticsSystem::recording() {
    return dynamic_cast<RecordingHapticsBackend*>(backend_.get());
}

}  // namespace engine
