// Fuzzes the load of the profile file: the text the file holds, decoded from
// Base64 of UTF-16LE, parsed into the profile record, as User::Init does it
// (without the file itself, so the player's data folder is never touched).
//
// Each input is tried twice: as the file's text, and as the JSON a save would
// hold (encoded the way the game writes it), because mutations that must pass
// through Base64 seldom reach the JSON parser's corners.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "data/profile/UserProfileDocument.h"
#include "data/profile/UserProfileJson.h"
#include "data/profile/Utf16Base64.h"
#include "engine/Log.h"

namespace {

using Quillnest::Core::UserProfileDocument;
namespace Codec = Quillnest::Core::ExtensionMethod;
namespace ProfileJson = Quillnest::Core::UserProfileJson;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "ProfileFileFuzz: %s\n", what);
    std::abort();
}

// What the reader promises about any profile it hands out: the lists of one
// kind have one length, at least the new-profile length, at most the limit.
void CheckListShapes(const UserProfileDocument& p) {
    const size_t banners = p.banner_total_cnt.size();
    if (p.banner_daily_cnt.size() != banners || p.banner_daily_time.size() != banners)
        Fail("banner lists of different lengths");
    const size_t skins = p.skin_piece_cnt.size();
    if (p.skin_unlock.size() != skins || p.skin_find.size() != skins) Fail("skin lists of different lengths");
    if (banners < UserProfileDocument::BANNER_ID_MAX + 1 || skins < UserProfileDocument::SKIN_ID_MAX + 1)
        Fail("a list shorter than a new profile's");
    if (banners > UserProfileDocument::LIST_LENGTH_LIMIT || skins > UserProfileDocument::LIST_LENGTH_LIMIT)
        Fail("a list beyond the length limit");
}

void LoadFileText(std::string_view fileText) {
    const std::optional<std::string> text = Codec::TryDecodeFromBase64(fileText);
    if (!text) return;
    // Decoded text is well-formed UTF-8, so the save side must carry it over unchanged.
    if (Codec::TryDecodeFromBase64(Codec::EncodeToBase64(*text)) != text)
        Fail("decoded text does not survive encoding and decoding");

    const std::optional<UserProfileDocument> profile = ProfileJson::Read(*text);
    if (!profile) return;
    CheckListShapes(*profile);
    // A profile once read must save and read back as itself: nothing drifts
    // from one start of the game to the next.
    const std::string written = ProfileJson::Write(*profile);
    const std::optional<UserProfileDocument> again = ProfileJson::Read(written);
    if (!again) Fail("a written profile does not read back");
    if (ProfileJson::Write(*again) != written) Fail("a profile changes when written and read again");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Repaired profiles log a line each; printing millions of them would drown the fuzzer's own output.
    engine::Log::SetConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadFileText(bytes);
    LoadFileText(Codec::EncodeToBase64(bytes));
    return 0;
}
