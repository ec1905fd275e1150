// One cached clip: its resource path, the clip, how many times it was started
// (its priority when the cache must shrink) and the sources playing it now.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Quillnest::Core::Audio {

class ClipInfo {
  public:
    ClipInfo(std::string path, std::shared_ptr<engine::AudioClip> clip);

    const std::string& Path() const { return _path; }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    uint32_t Priority() const { return _priority; }
    // Prunes the chain first; true while some source still plays this clip.
    bool HasValidChain();

    // A source has started this clip: remember it and count the start.
    void Chain(engine::AudioSource* source);
    // Drops the sources that are gone, stopped, or now hold another clip.
    void UpdateChain();
    // Forgets the clip, the count and the chain (the cache is being emptied).
    void Release();

  private:
    std::string _path;
    std::shared_ptr<engine::AudioClip> _clip;
    uint32_t _priority = 0;
    std::optional<std::list<engine::Ref<engine::AudioSource>>> _chain;
};

}  // namespace Quillnest::Core::Audio
