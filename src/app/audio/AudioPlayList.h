// The register of what is playing, under keys the callers choose (the audio
// manager's own name when they give none), so that one caller's sounds can be
// stopped together.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/audio/AudioPlayInfo.h"

namespace Quillnest::Core::Audio {

using AudioKey = std::string;

class AudioPlayList {
  public:
    // Appends under the key; when the key already had a list, every list is
    // first rid of the infos that stopped playing.
    void Add(const AudioKey& key, const AudioPlayInfo& info);
    void StopAll();
    void StopKey(const AudioKey& key);

    // The infos under a key (empty when none), for tests and tools.
    const std::vector<AudioPlayInfo>& Get(const AudioKey& key) const;
    size_t KeyCount() const { return _dict.size(); }

  private:
    void RemoveFinished();

    std::map<AudioKey, std::vector<AudioPlayInfo>> _dict;
};

}  // namespace Quillnest::Core::Audio
