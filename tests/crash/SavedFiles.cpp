/*
 * Turns one of the player's save files into a short token, or into a status that says why there is
 * none. ReadFromDisk gets the location from DiskPath and hands it to the reader for that file.
 * Each reader loads the bytes, undoes the Base64 layer where the file has one, parses the JSON and
 * passes the values to a token builder. The token builders are public and take plain values, so a
 * state held in memory and one read from disk can be compared as text. Content that does not parse
 * ends as Torn with a reason, not as an exception.
 */
#include "crash/SavedFiles.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/profile/UserProfileJson.h"
#include "data/profile/Utf16Base64.h"
#include "engine/AtomicFile.h"
#include "meta/shop/PaymentData.h"
#include "meta/shop/PurchaseManager.h"

namespace fs = std::filesystem;

namespace crash_churn {
namespace {

using Json = nlohmann::ordered_json;
using Quillnest::Core::ExtensionMethod::EncodeToBase64;
using Quillnest::Core::ExtensionMethod::TryDecodeFromBase64;

// The token stays empty here; a DiskRead carries one only together with Ok.
DiskRead Failed(DiskStatus status, std::string detail) {
    return {status, {}, std::move(detail)};
}

// Reads the raw bytes; absent, empty or unreadable files end here.
std::optional<DiskRead> ReadBytes(const fs::path& path, std::string& bytes) {
    // The result has an inverted sense: a DiskRead means stop and report it, nullopt means `bytes`
    // is filled and the caller may go on. `bytes` is left untouched on every early return.
    engine::AtomicFile::ReadResult raw = engine::AtomicFile::Read(path);
    if (raw.status == engine::AtomicFile::ReadStatus::Absent) return Failed(DiskStatus::Absent, {});
    if (raw.status != engine::AtomicFile::ReadStatus::Ok) return Failed(DiskStatus::Torn, "cannot be read");
    if (raw.bytes.empty()) return Failed(DiskStatus::Empty, "no bytes");
    bytes = std::move(raw.bytes);
    return std::nullopt;
}

std::optional<std::string> Decoded(const std::string& bytes) {
    return TryDecodeFromBase64(bytes);
}

DiskRead ReadProfile(const fs::path& path) {
    std::string bytes;
    if (auto early = ReadBytes(path, bytes)) return *early;
    const std::optional<std::string> text = Decoded(bytes);
    if (!text) return Failed(DiskStatus::Torn, "not Base64 of UTF-16 text");
    const auto profile = Quillnest::Core::UserProfileJson::Read(*text);
    if (!profile) return Failed(DiskStatus::Torn, "not a profile document");
    return {DiskStatus::Ok, ProfileToken(profile->coin, profile->stage), {}};
}

// Settings are stored as objects with the number under "v": for {"k": {"v": 3}} the key "k" gives
// 3. A missing key, an entry that is not an object, or a "v" that is no integer (3.5, "3") gives
// the fallback, so a single odd entry does not make the whole file Torn.
int SettingsInt(const Json& doc, const char* key, int fallback) {
    auto entry = doc.find(key);
    if (entry == doc.end() || !entry->is_object()) return fallback;
    auto value = entry->find("v");
    if (value == entry->end() || !value->is_number_integer()) return fallback;
    return value->get<int>();
}

DiskRead ReadSettings(const fs::path& path) {
    std::string bytes;
    if (auto early = ReadBytes(path, bytes)) return *early;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // has to test before any lookup.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failed(DiskStatus::Torn, "not a JSON object");
    using Kestrun::Common::UserData;
    // A valid file that lacks both keys gives "level=1,bosses=0", the same token as a state in
    // which neither setting was ever written.
    return {DiskStatus::Ok,
            SettingsToken(SettingsInt(doc, UserData::KEY_UPGRADE_START_LEVEL, kDefaultStartLevel),
                          SettingsInt(doc, UserData::KEY_BOSS_KILL, kDefaultBossKills)),
            {}};
}

DiskRead ReadShop(const fs::path& path) {
    std::string bytes;
    if (auto early = ReadBytes(path, bytes)) return *early;
    const std::optional<std::string> text = Decoded(bytes);
    if (!text) return Failed(DiskStatus::Torn, "not Base64 of UTF-16 text");
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failed(DiskStatus::Torn, "not a JSON object");
    auto groups = doc.find("p");
    if (groups == doc.end() || !groups->is_array()) return Failed(DiskStatus::Torn, "no group list");
    std::vector<Payment> payments;
    for (const Json& group : *groups) {
        auto records = group.find("d");
        // find() on a JSON value that is not an object returns end(), so the lookup above may come
        // before the is_object test.
        if (!group.is_object() || records == group.end() || !records->is_array())
            return Failed(DiskStatus::Torn, "a group without records");
        for (const Json& record : *records) {
            // One bad record rejects the whole file; a token built from the records before it
            // would look like a complete but shorter list.
            if (!record.is_object()) return Failed(DiskStatus::Torn, "a record that is not an object");
            payments.push_back(
                {Kestrun::Shop::ReadSavedInt(record, "i"), Kestrun::Shop::ReadSavedInt(record, "p")});
        }
    }
    // A document with an empty group list is still Ok and gives "none", unlike a file of zero
    // bytes, which is Empty.
    return {DiskStatus::Ok, ShopToken(std::move(payments)), {}};
}

}  // namespace

const char* FileLabel(SavedFile file) {
    switch (file) {
        case SavedFile::Profile:
            return "profile";
        case SavedFile::Settings:
            return "settings";
        case SavedFile::Shop:
            return "shop";
    }
    return "?";
}

const char* DiskStatusLabel(DiskStatus status) {
    switch (status) {
        case DiskStatus::Ok:
            return "ok";
        case DiskStatus::Absent:
            return "absent";
        case DiskStatus::Empty:
            return "empty";
        case DiskStatus::Torn:
            return "torn";
    }
    return "?";
}

std::string ProfileToken(int coin, int stage) {
    return "coin=" + std::to_string(coin) + ",stage=" + std::to_string(stage);
}

std::string SettingsToken(int startLevel, int bossKills) {
    return "level=" + std::to_string(startLevel) + ",bosses=" + std::to_string(bossKills);
}

// Works on its own copy, so sorting leaves the caller's list alone. The order of the records on
// disk does not show in the token: {7,1},{3,2} and {3,2},{7,1} both give "3:2;7:1".
std::string ShopToken(std::vector<Payment> payments) {
    if (payments.empty()) return "none";
    std::sort(payments.begin(), payments.end(),
              [](const Payment& a, const Payment& b) { return a.id < b.id; });
    std::string out;
    for (const Payment& p : payments) {
        if (!out.empty()) out += ';';
        out += std::to_string(p.id) + ':' + std::to_string(p.paid);
    }
    return out;
}

fs::path SettingsPath(const fs::path& dataDir) {
    return dataDir / "settings.json";
}

fs::path DiskPath(SavedFile file, const fs::path& dataDir, bool backup) {
    // Calls itself with `backup` false, so it goes one level deep and the backup name is built
    // from the file's final, possibly encoded, name.
    if (backup) return engine::AtomicFile::BackupPath(DiskPath(file, dataDir));
    switch (file) {
        case SavedFile::Profile:
            return dataDir / EncodeToBase64(Quillnest::Core::User::FILE_NAME);
        case SavedFile::Settings:
            return SettingsPath(dataDir);
        case SavedFile::Shop:
            return dataDir / EncodeToBase64(Kestrun::Shop::PurchaseManager::FILE_NAME);
    }
    return {};
}

DiskRead ReadFromDisk(SavedFile file, const fs::path& dataDir, bool backup) {
    const fs::path path = DiskPath(file, dataDir, backup);
    switch (file) {
        case SavedFile::Profile:
            return ReadProfile(path);
        case SavedFile::Settings:
            return ReadSettings(path);
        case SavedFile::Shop:
            return ReadShop(path);
    }
    // Reached only for a value outside the enum, for which DiskPath has returned an empty path.
    return Failed(DiskStatus::Torn, "unknown file");
}

}  // namespace crash_churn
