/*
 * Looks up a RemoteConfig row by key and returns a copy of its text; a missing row and an empty
 * value look alike to callers.
 */
#include "data/statics/RemoteConfigExtension.h"

#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"

namespace Quillnest::Statics::RemoteConfigExtension {

std::string GetRemoteConfigValue(std::string_view key) {
    const RemoteConfig* row = DataBase::Get<RemoteConfig>(key);
    return row ? row->value : std::string();
}

}  // namespace Quillnest::Statics::RemoteConfigExtension
