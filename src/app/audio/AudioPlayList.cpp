/*
 * Keeps play infos in one list per key and stops them by key or all together, dropping finished
 * ones as new ones are added.
 */
#include "app/audio/AudioPlayList.h"

#include <algorithm>

namespace Quillnest::Core::Audio {

void AudioPlayList::Add(const AudioKey& key, const AudioPlayInfo& info) {
    auto it = _dict.find(key);
    if (it == _dict.end()) {
        _dict[key].push_back(info);
        return;
    }
    it->second.push_back(info);
    // Runs after the append and over every key, so lists of keys that are no longer used shrink
    // too.
    RemoveFinished();
}

void AudioPlayList::RemoveFinished() {
    for (auto& [key, infos] : _dict)
        infos.erase(
            std::remove_if(infos.begin(), infos.end(), [](const AudioPlayInfo& i) { return !i.IsPlaying(); }),
            infos.end());
}

void AudioPlayList::StopAll() {
    for (auto& [key, infos] : _dict) {
        for (AudioPlayInfo& info : infos) info.Stop();
        infos.clear();
    }
}

void AudioPlayList::StopKey(const AudioKey& key) {
    auto it = _dict.find(key);
    if (it == _dict.end()) return;
    for (AudioPlayInfo& info : it->second) info.Stop();
    // The emptied list keeps its key, so the next Add here prunes all lists.
    it->second.clear();
}

const std::vector<AudioPlayInfo>& AudioPlayList::Get(const AudioKey& key) const {
    static const std::vector<AudioPlayInfo> none;
    auto it = _dict.find(key);
    return it == _dict.end() ? none : it->second;
}

}  // namespace Quillnest::Core::Audio
