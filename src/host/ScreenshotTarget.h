// Whether a screenshot can go where the command line asks, checked before the
// run so a bad target fails at once rather than after every frame; and whether
// the run actually wrote it, since only the file itself can say so.
#pragma once

#include <filesystem>
#include <string>

namespace Kestrun {

// Empty when a file can be written at `target`; otherwise what stands in the
// way, for one line to the user.
std::string ScreenshotTargetProblem(const std::filesystem::path& target);

// What stood at the target before the run: a picture left from an earlier
// run must not pass for this run's.
struct FileStamp {
    bool existed = false;
    std::filesystem::file_time_type written{};
};
FileStamp StampOf(const std::filesystem::path& target);

// True when `target` is now a non-empty regular file that was not there before
// or has been written again since `before`.
bool ScreenshotWritten(const std::filesystem::path& target, const FileStamp& before);

}  // namespace Kestrun
