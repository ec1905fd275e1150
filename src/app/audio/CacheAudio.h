// The audio manager's clip cache, by resource path. When it fills up to its
// auto-clear condition it first drops the least-started clips that are not
// playing, down to its target size.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/audio/ClipInfo.h"

namespace Quillnest::Core::Audio {

class CacheAudio {
  public:
    // The condition is at least 16 and the target at least 8.
    CacheAudio(int autoClearCondition, int autoClearTargetCount);

    // True when the clip is cached (now or already); false, with a warning,
    // when there is no clip at the path. Clips are loaded whole, so
    // `preloadData` has nothing more to do.
    bool Cache(const std::string& resourcePath, bool preloadData);
    // The cached record, caching it first; null (and a warning) when missing.
    // Shared, so a record dropped from the cache stays valid for whoever holds it.
    std::shared_ptr<ClipInfo> GetClipInfo(const std::string& resourcePath, bool preloadData);

    // Drops records until at most `targetRemaingCount` are left, least started
    // first, and never one whose clip is playing. Dropped clips stay loaded.
    void ClearAudio_BasedOnPriority(int targetRemaingCount);
    // Forgets every record and its clip.
    void ClearAudio_All();

    size_t Count() const { return _dict.size(); }
    bool Contains(const std::string& resourcePath) const { return _dict.count(resourcePath) > 0; }
    int AutoClearCondition() const { return _autoClearCondition; }
    int AutoClearTargetCount() const { return _autoClearTargetCount; }

  private:
    std::map<std::string, std::shared_ptr<ClipInfo>> _dict;
    int _autoClearCondition;
    int _autoClearTargetCount;
};

}  // namespace Quillnest::Core::Audio
