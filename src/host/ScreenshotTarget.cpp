/*
 * Checks before a run that a screenshot could be written, and afterwards that one was. StampOf
 * records the file's state before the run, and ScreenshotWritten compares against it, so a picture
 * left by an earlier run does not count.
 */
#include "host/ScreenshotTarget.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define KESTRUN_HAVE_ACCESS 1
#endif

namespace Kestrun {

namespace fs = std::filesystem;

std::string ScreenshotTargetProblem(const fs::path& target) {
    std::error_code ec;
    if (target.empty()) return "no file name given";
    if (fs::is_directory(target, ec)) return target.string() + " is a folder, not a file";
    // A bare name such as "shot.png" has no parent path, so the current folder is checked.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
#ifdef KESTRUN_HAVE_ACCESS
    if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
#endif
    return {};
}

FileStamp StampOf(const fs::path& target) {
    std::error_code ec;
    FileStamp stamp;
    if (!fs::is_regular_file(target, ec)) return stamp;
    stamp.written = fs::last_write_time(target, ec);
    // If the time cannot be read, the file counts as not there before.
    stamp.existed = !ec;
    return stamp;
}

bool ScreenshotWritten(const fs::path& target, const FileStamp& before) {
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) return false;
    const auto size = fs::file_size(target, ec);
    if (ec || size == 0) return false;
    const fs::file_time_type written = fs::last_write_time(target, ec);
    // A file that existed before must have a different write time; a new one needs only to be
    // non-empty.
    return !ec && (!before.existed || written != before.written);
}

}  // namespace Kestrun
