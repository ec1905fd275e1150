// Reading a remote configuration value by key.
#pragma once

#include <string>
#include <string_view>

namespace Quillnest::Statics::RemoteConfigExtension {

// The value text of the RemoteConfig row with that key; empty when there is none.
std::string GetRemoteConfigValue(std::string_view key);

}  // namespace Quillnest::Statics::RemoteConfigExtension
