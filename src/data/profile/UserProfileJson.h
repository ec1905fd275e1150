// The profile file's JSON text: one object with the document's keys in their
// fixed order, compact, numbers as JSON numbers, flags as true/false.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/profile/UserProfileDocument.h"

namespace Quillnest::Core::UserProfileJson {

std::string Write(const UserProfileDocument& profile);

// Nothing when the text is not a JSON object. Otherwise the profile: keys missing
// from the text keep the new-profile values; a value of the wrong kind keeps it too
// (named in one log line); whole numbers beyond 32 bits are clamped; lists are cut
// to LIST_LENGTH_LIMIT, and the skin lists and the banner lists are each evened
// out to one length (an id must mean the same slot in all of them).
std::optional<UserProfileDocument> Read(std::string_view text);

}  // namespace Quillnest::Core::UserProfileJson
