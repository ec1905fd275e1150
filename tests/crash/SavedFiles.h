// The three files the player's progress lives in, each reduced to one short
// token that names what matters of it: the profile's coins and stage, the two
// settings the churn changes, and every payment record of "shop_pm". The churn
// prints these tokens for the states it saved; the inspector reads the same
// tokens straight from the bytes on disk, without the game's recovery, so a torn
// or empty file shows as such instead of being repaired first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace crash_churn {

enum class SavedFile { Profile, Settings, Shop };
inline constexpr SavedFile kSavedFiles[] = {SavedFile::Profile, SavedFile::Settings, SavedFile::Shop};

const char* FileLabel(SavedFile file);  // "profile", "settings", "shop"

// Settings keys and their values before anything was written.
inline constexpr int kDefaultStartLevel = 1;
inline constexpr int kDefaultBossKills = 0;

std::string ProfileToken(int coin, int stage);
std::string SettingsToken(int startLevel, int bossKills);
struct Payment {
    int id;
    int paid;
};
std::string ShopToken(std::vector<Payment> payments);  // sorted by id; "none" when empty

// How a file reads on disk.
enum class DiskStatus { Ok, Absent, Empty, Torn };
const char* DiskStatusLabel(DiskStatus status);  // "ok", "absent", "empty", "torn"

struct DiskRead {
    DiskStatus status = DiskStatus::Absent;
    std::string token;   // only for Ok
    std::string detail;  // what was wrong, for the others
};

std::filesystem::path SettingsPath(const std::filesystem::path& dataDir);
// The file itself; the data folder must be the persistent one (DataPaths) for the
// two files kept under an encoded name.
// `backup`: the kept previous version ("<file>.bak") instead of the file.
std::filesystem::path DiskPath(SavedFile file, const std::filesystem::path& dataDir, bool backup = false);
DiskRead ReadFromDisk(SavedFile file, const std::filesystem::path& dataDir, bool backup = false);

}  // namespace crash_churn
