// The per-engine vibration output: a RecordingHapticsBackend until the front
// end installs a real one (a game controller's rumble on the desktop). The game
// reaches it through Current(); it keeps no state of its own beyond the output.
#pragma once

#include <memory>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class Engine;
class RecordingHapticsBackend;

class HapticsSystem {
  public:
    explicit HapticsSystem(Engine& engine);
    ~HapticsSystem();
    HapticsSystem(const HapticsSystem&) = delete;
    HapticsSystem& operator=(const HapticsSystem&) = delete;

    // The current engine's haptics (made on first use); null with no engine.
    static HapticsSystem* Current();

    // The outgoing output is stopped first, so nothing it started keeps
    // vibrating. Null puts the recorder back.
    void SetBackend(std::unique_ptr<HapticsBackend> backend);
    HapticsBackend& backend() { return *backend_; }
    // The output when it is the recorder, else null.
    RecordingHapticsBackend* recording();

  private:
    std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine
