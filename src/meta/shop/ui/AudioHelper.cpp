/*
 * Keeps a clip and a play count per sound type in static maps, shared by the shop's views until
 * Clear.
 */
#include "meta/shop/ui/AudioHelper.h"

#include "presentation/SoundManager.h"

namespace Kestrun::Shop::UI {

void AudioHelper::AddClip(EAudioClipType type, std::shared_ptr<engine::AudioClip> clip) {
    clips_[type] = std::move(clip);
}

void AudioHelper::PlaySFX(EAudioClipType clipType) {
    auto it = clips_.find(clipType);
    if (it == clips_.end() || !it->second) return;
    // Counted before the sound manager is looked up, so a play without a manager still counts.
    ++played_[clipType];
    if (SoundManager* sm = SoundManager::Shared()) sm->PlaySfx(it->second, 1.f, 1.f);
}

int AudioHelper::PlayedCount(EAudioClipType clipType) {
    auto it = played_.find(clipType);
    return it == played_.end() ? 0 : it->second;
}

void AudioHelper::Clear() {
    clips_.clear();
    played_.clear();
}

}  // namespace Kestrun::Shop::UI
