// The shop's three sounds (the roulette tick, an item won, a button touch), set
// once by the shop root and played as sound effects from any shop view.
#pragma once

#include <map>
#include <memory>

namespace engine {
class AudioClip;
}

namespace Kestrun::Shop::UI {

class AudioHelper {
  public:
    enum class EAudioClipType { Roullet = 0, GetItem = 1, Button = 2 };

    // Replaces the clip of a type.
    static void AddClip(EAudioClipType type, std::shared_ptr<engine::AudioClip> clip);
    // Plays the type's clip through the sound manager; nothing without a clip.
    static void PlaySFX(EAudioClipType clipType);
    // How many times a type was played (tests, logs).
    static int PlayedCount(EAudioClipType clipType);
    static void Clear();

  private:
    static inline std::map<EAudioClipType, std::shared_ptr<engine::AudioClip>> clips_;
    static inline std::map<EAudioClipType, int> played_;
};

}  // namespace Kestrun::Shop::UI
