/*
 * Looks clips up by path and loads one on its first request. Before a new path is added to a
 * nearly full cache, records are shed by how rarely they were started. Each record's own chain of
 * sources says whether its clip still plays, so playing clips can hold the cache above its target.
 */
#include "app/audio/CacheAudio.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Quillnest::Core::Audio {

CacheAudio::CacheAudio(int autoClearCondition, int autoClearTargetCount)
    : _autoClearCondition(std::max(16, autoClearCondition)),
      _autoClearTargetCount(std::max(8, autoClearTargetCount)) {}

bool CacheAudio::Cache(const std::string& resourcePath, bool /*preloadData*/) {
    auto found = _dict.find(resourcePath);
    if (found != _dict.end() && found->second->Clip()) return true;

    auto clip = engine::Resources::Load<engine::AudioClip>(resourcePath);
    if (!clip) {
        engine::Log::Warning("[CacheAudio - OnPreloadAudio] Clip(" + resourcePath + ") is null !");
        return false;
    }
    // With a condition of 64 and a target of 32, the 64th path finds 63 records, cuts them to 31
    // and becomes the 32nd. Replacing a record adds none, so it cuts nothing.
    if (found == _dict.end() && static_cast<int>(_dict.size()) >= _autoClearCondition - 1)
        ClearAudio_BasedOnPriority(_autoClearTargetCount - 1);
    _dict[resourcePath] = std::make_shared<ClipInfo>(resourcePath, std::move(clip));
    return true;
}

std::shared_ptr<ClipInfo> CacheAudio::GetClipInfo(const std::string& resourcePath, bool preloadData) {
    if (!Cache(resourcePath, preloadData)) {
        engine::Log::Warning("[CacheAudio - GetClipInfo] Clip(" + resourcePath + ") is null !");
        return nullptr;
    }
    return _dict.at(resourcePath);
}

void CacheAudio::ClearAudio_BasedOnPriority(int targetRemaingCount) {
    if (static_cast<int>(_dict.size()) <= targetRemaingCount) return;
    struct Entry {
        ClipInfo* info;
        bool playing;
    };
    std::vector<Entry> entries;
    entries.reserve(_dict.size());
    for (auto& [path, info] : _dict) entries.push_back({info.get(), info->HasValidChain()});
    // Playing clips first, then the most started; the walk from the back drops
    // the least started clips that are not playing.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.playing != b.playing) return a.playing;
        return a.info->Priority() > b.info->Priority();
    });
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Playing records are sorted to the front, so the first one met from the back means only
        // playing ones remain.
        if (it->playing || static_cast<int>(_dict.size()) <= targetRemaingCount) break;
        const std::string path = it->info->Path();  // the record goes with its key
        _dict.erase(path);
    }
}

void CacheAudio::ClearAudio_All() {
    // Others may share a record, so its clip is released here and not just left to the map.
    for (auto& [path, info] : _dict) info->Release();
    _dict.clear();
}

}  // namespace Quillnest::Core::Audio
