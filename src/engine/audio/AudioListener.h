// The ears of the scene: the sound output hears from this object's position
// and orientation. One is expected; with several the first live one is used.
// Pause and volume are global, as the game's pause and mute switches expect,
// and belong to the current engine.
#pragma once

#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    // While paused no source plays on (those with ignoreListenerPause do);
    // sources keep their isPlaying and position.
    static bool pause();
    static void SetPause(bool paused);
    // Master volume 0..1 over every sound.
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
