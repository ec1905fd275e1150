// Reads and writes the game's small save files (the profile, the shop's purchase
// file) in the persistent data folder, optionally with the file name and the
// content in the Base64-of-UTF-16LE scheme of Utf16Base64.h.
//
// Writes are atomic and keep the replaced version as a backup. A file that is
// there but cannot be read or decoded is never overwritten: it is moved aside
// under a new name and the backup is tried instead.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Quillnest::Core {

enum class FileLoadStatus {
    Ok,
    Absent,      // neither the file nor its backup exists
    Unreadable,  // something was there but could not be read, decoded or used (now moved aside)
};

struct FileLoadResult {
    FileLoadStatus status = FileLoadStatus::Absent;
    std::string text;
    bool fromBackup = false;
};

class FileSaveUtil {
  public:
    // Replaces the whole file. Refuses (false, with one log line) an empty or unsafe
    // file name and empty data: writing nothing over a save is never what a caller meant.
    static bool Save(std::string_view fileName, std::string_view data, bool useEncodeFileName,
                     bool useEncodeData);

    // The decoded content, or the empty string when there is none to be had.
    static std::string Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData);

    // Load that tells an absent file from an unreadable one. `usable` (optional) judges
    // decoded text; text it rejects counts as unreadable. An unreadable file is moved
    // aside and logged, then the backup is tried (and moved aside in turn when it is
    // no better). A missing file with a usable backup reads from the backup.
    static FileLoadResult Read(std::string_view fileName, bool useEncodeFileName, bool useEncodeData,
                               const std::function<bool(const std::string&)>& usable = {});

    // Where the file lives; empty for a name that is empty or not one plain name
    // inside the data folder (a separator, "." or "..": outside input must never
    // steer a write elsewhere). The encoded name can contain '/', so it is checked too.
    static std::filesystem::path PathOf(std::string_view fileName, bool useEncodeFileName);
};

}  // namespace Quillnest::Core
