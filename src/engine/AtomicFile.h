// Crash-safe file writing and careful reading. Every file the game writes goes
// through here: a write either lands whole or leaves the previous file untouched,
// and the version it replaces is kept as "<path>.bak".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A staged write. Stage() writes, flushes and fsyncs a temporary file of this
// writer's own in the target's folder, "<path>.tmp.<pid>.<n>", created exclusively,
// so two writers (or two processes) on one folder never share one. Commit() keeps the
// current file as "<path>.bak" (copied to a temporary name of its own, synced, renamed,
// so the backup is never half-written either) and then renames the temp file over the
// path. A writer destroyed before Commit() removes its temp file: the old file stays
// as it was. Temporary files left by a process that died are never read; the next
// commit of the same path removes them (and the single "<path>.tmp" older builds
// used). Failures are logged once, naming the file and the reason.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Stage(std::string_view bytes);  // creates missing parent folders; may be repeated
    bool Commit();                       // false when nothing is staged or the rename fails

    const std::filesystem::path& Target() const { return target_; }
    // The file the last Stage() wrote (empty before one succeeded).
    const std::filesystem::path& TempPath() const { return temp_; }

  private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    bool staged_ = false;
};

namespace AtomicFile {

// Stage + Commit; creates parent folders; logs one clear line on failure.
bool Write(const std::filesystem::path& path, std::string_view bytes);

enum class ReadStatus {
    Ok,
    Absent,      // nothing at the path
    Unreadable,  // something is there but cannot be read as a file (a folder, no permission, I/O error)
};
struct ReadResult {
    ReadStatus status;
    std::string bytes;
    bool fromBackup = false;
};

// Reads do not log: the caller knows what the file is and says so in its own line.
ReadResult Read(const std::filesystem::path& path);
// The path when it reads Ok, else "<path>.bak" when that does (fromBackup set);
// otherwise the status of the path itself.
ReadResult ReadWithBackup(const std::filesystem::path& path);

// Renames an unreadable file (or folder) to "<path>.broken-<UTC yyyymmdd-hhmmss>",
// adding "-1", "-2", ... when that name is taken, so a later write never overwrites
// what the user had. Then only the newest KEPT_BROKEN_COPIES copies of that file
// stay; older ones are removed, so a file that breaks at every start does not
// fill the folder. Logs the move; returns the new path, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

inline constexpr int KEPT_BROKEN_COPIES = 5;

// The moved-aside copies of `path` in its folder, newest first (by the stamp and
// number in their names; other files are never taken for one).
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& path);

std::filesystem::path BackupPath(const std::filesystem::path& path);  // "<path>.bak"

// Whether `name` (a file name, no folder) is a temporary file staged for the file
// named `target`: "<target>.tmp", "<target>.tmp.<pid>.<n>", or the same for its backup.
// `pid` is set to the writer's process id, or 0 for the name without one.
bool IsStagedName(std::string_view name, std::string_view target, long long& pid);

}  // namespace AtomicFile
}  // namespace engine
