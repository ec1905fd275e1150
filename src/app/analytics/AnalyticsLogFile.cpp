/*
 * Turns a record into one JSON line and appends it to the log, repairing and rotating the file
 * first. Write() builds the line without the lock, then holds mutex_ while Append() makes the
 * folder, checks the file, cuts off a torn end, rotates, opens and writes, in that order. No
 * descriptor or size is kept between calls, so a file that was moved or replaced is picked up by
 * the next write. What carries over is failing_, guarded by the same mutex, which silences
 * repeated warnings.
 */
#include "app/analytics/AnalyticsLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "app/analytics/AnalyticsSwitch.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"

namespace Quillnest::Core {
namespace {

namespace fs = std::filesystem;

// Runs outside the lock, so it uses gmtime_r, which fills the caller's struct instead of a buffer
// shared between threads.
std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The milliseconds within the current second: 1234567 gives 567, printed as ".567".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

// Owns the descriptor, so each return from Append() closes it; copying is off because two owners
// would close it twice. O_APPEND puts a write at the file's current end, even if another writer
// has added to it.
class OpenFile {
  public:
    explicit OpenFile(const fs::path& file)
        : fd_(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

std::string ErrnoText() {
    return std::strerror(errno);
}

// Where the last complete line ends: just past the last newline, or 0. Reads
// backwards in blocks so a large file is not read whole. -1 on a read error.
off_t EndOfLastCompleteLine(const fs::path& file, off_t size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::vector<char> block(4096);
    off_t end = size;
    off_t found = 0;
    while (end > 0) {
        // Example: 10000 bytes are read as blocks starting at 5904, 1808 and 0, the last one 1808
        // bytes long. A newline at index 95 of the first block gives 5904 + 95 + 1 = 6000.
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(block.size()));
        const auto want = static_cast<size_t>(end - start);
        const ssize_t got = ::pread(fd, block.data(), want, start);
        // A short read counts as an error, because the bytes not read could hold the newline that
        // decides where to cut.
        if (got != static_cast<ssize_t>(want)) {
            ::close(fd);
            return -1;
        }
        bool hit = false;
        for (size_t i = want; i-- > 0;)
            if (block[i] == '\n') {
                found = start + static_cast<off_t>(i) + 1;
                hit = true;
                break;
            }
        if (hit) break;
        end = start;
    }
    ::close(fd);
    return found;
}

// The size must be above 0, since the last byte is read at size - 1. A failed open or read also
// gives false, which sends Append() on to the backward scan.
bool EndsWithNewline(const fs::path& file, off_t size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char last = 0;
    const bool ok = ::pread(fd, &last, 1, size - 1) == 1;
    ::close(fd);
    return ok && last == '\n';
}

}  // namespace

// A limit of 0 becomes 1; with either, each line after the first moves the file aside.
AnalyticsLogFile::AnalyticsLogFile(std::function<fs::path()> where, uintmax_t rotateBytes)
    : where_(std::move(where)), rotateBytes_(std::max<uintmax_t>(rotateBytes, 1)) {}

fs::path AnalyticsLogFile::DefaultPath() {
    return engine::DataPaths::Persistent() / FILE_NAME;
}

fs::path AnalyticsLogFile::RotatedPath(const fs::path& file) {
    fs::path rotated = file;
    rotated += ".1";
    return rotated;
}

fs::path AnalyticsLogFile::Path() const {
    return where_ ? where_() : DefaultPath();
}

bool AnalyticsLogFile::Write(std::string_view kit, std::string_view type,
                             const nlohmann::ordered_json& fields) {
    if (!AnalyticsSwitch::IsOn()) return false;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["ts"] = UtcStamp();
    record["kit"] = kit;
    record["type"] = type;
    // The fields come after ts, kit and type. One with such a name replaces the value but keeps
    // its place in the line; a value that is not an object adds nothing.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) record[key] = value;
    // Escaped JSON never holds a raw newline, so the record is exactly one line.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';

    // Path() calls where_ under this lock, and the mutex is not recursive, so where_ must not
    // write through the same object.
    const std::lock_guard<std::mutex> lock(mutex_);
    return Append(Path(), line);
}

bool AnalyticsLogFile::Append(const fs::path& file, const std::string& line) {
    std::error_code ec;
    if (file.has_parent_path() && !fs::exists(file.parent_path(), ec))
        fs::create_directories(file.parent_path(), ec);

    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    // Refused before the open below, which could block on a pipe.
    if (exists && !S_ISREG(st.st_mode)) {
        ReportFailure(file, "is not a regular file");
        return false;
    }
    off_t size = exists ? st.st_size : 0;

    // A crash in the middle of an earlier write leaves a line without its end;
    // appending after it would spoil the new line too.
    if (size > 0 && !EndsWithNewline(file, size)) {
        // A file without a single newline gives 0 and is emptied.
        const off_t keep = EndOfLastCompleteLine(file, size);
        if (keep < 0 || ::truncate(file.c_str(), keep) != 0) {
            ReportFailure(file, "cannot cut off a torn last line: " + ErrnoText());
            return false;
        }
        engine::Log::Warning("[AnalyticsLogFile] dropped a torn last line (" + std::to_string(size - keep) +
                             " bytes) of " + file.string());
        size = keep;
    }

    // With a limit of 1000 and 950 bytes present, a line of 50 still fits and one of 51 rotates.
    // An empty file is not rotated, so a line longer than the limit is still written.
    if (size > 0 && static_cast<uintmax_t>(size) + line.size() > rotateBytes_) {
        // On POSIX the rename replaces an earlier rotated file in one step.
        fs::rename(file, RotatedPath(file), ec);
        if (ec) {
            ReportFailure(file, "cannot rotate to " + RotatedPath(file).string() + ": " + ec.message());
            return false;
        }
        size = 0;
    }

    const OpenFile out(file);
    if (out.fd() < 0) {
        ReportFailure(file, "cannot open: " + ErrnoText());
        return false;
    }
    // The file may have changed between stat and open (another writer); the cut
    // below must go back to where this line began.
    if (::fstat(out.fd(), &st) == 0) size = st.st_size;

    ssize_t written;
    do {
        // An EINTR failure means that no byte was written, so the repeat cannot double the line.
        written = ::write(out.fd(), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(line.size())) {
        // Taken before ftruncate, which may change errno.
        const std::string why = written < 0 ? ErrnoText() : "short write";
        if (written > 0 && ::ftruncate(out.fd(), size) != 0) {
            ReportFailure(file, "a partial line could not be cut off: " + ErrnoText());
            return false;
        }
        ReportFailure(file, "cannot append: " + why);
        return false;
    }
    // Lets the next failure be logged again.
    failing_ = false;
    return true;
}

void AnalyticsLogFile::ReportFailure(const fs::path& file, const std::string& what) {
    if (failing_) return;
    failing_ = true;
    engine::Log::Warning("[AnalyticsLogFile] " + file.string() + ": " + what +
                         "; analytics lines are dropped");
}

}  // namespace Quillnest::Core
