#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/QuotedPath.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path p = path;
    p += std::string(suffix);
    return p;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Numbers the temporary files of this process, so no two writers share one.
std::atomic<unsigned long long> gStagedCount{0};

// Opens a new temporary file next to `base` ("<base>.tmp.<pid>.<n>"), created
// exclusively: a name already taken (by a leftover of an earlier process with
// the same id) is passed over for the next number. -1 with `error` set on failure.
int CreateStagingFile(const fs::path& base, fs::path& made, std::string& error) {
    const std::string prefix = base.string() + ".tmp." + std::to_string(::getpid()) + ".";
    for (int tries = 0; tries < 100; ++tries) {
        made = prefix + std::to_string(gStagedCount.fetch_add(1));
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = "cannot create " + Quoted(made) + ": " + ErrnoText(errno);
    made.clear();
    return -1;
}

// Writes all bytes to a new temporary file next to `base` and forces them to the
// disk before returning, so a rename that follows can never expose a short or
// empty file after a power cut. On failure nothing of it is left.
bool WriteSynced(const fs::path& base, std::string_view bytes, fs::path& made, std::string& error) {
    int fd = CreateStagingFile(base, made, error);
    if (fd < 0) return false;
    const fs::path path = made;
    auto fail = [&](std::string text) {
        error = std::move(text);
        ::close(fd);
        std::error_code ec;
        fs::remove(path, ec);
        made.clear();
        return false;
    };
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + Quoted(path) + ": " + ErrnoText(errno));
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync " + Quoted(path) + ": " + ErrnoText(errno));
    if (::close(fd) != 0) {
        error = "cannot close " + Quoted(path) + ": " + ErrnoText(errno);
        std::error_code ec;
        fs::remove(path, ec);
        made.clear();
        return false;
    }
    return true;
}

bool SyncExisting(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes a rename durable. Best effort: some file systems refuse to sync folders.
void SyncFolderOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Keeps the current file as the backup. A copy rather than a hard link: a backup
// that shares the file's storage would change with it if anything ever wrote the
// file in place.
bool MakeBackup(const fs::path& target, std::string& error) {
    const fs::path bak = AtomicFile::BackupPath(target);
    fs::path bakTmp;
    const int fd = CreateStagingFile(bak, bakTmp, error);
    if (fd < 0) return false;
    ::close(fd);
    std::error_code ec;
    if (!fs::copy_file(target, bakTmp, fs::copy_options::overwrite_existing, ec)) {
        error = "cannot copy " + Quoted(target) + " to " + Quoted(bakTmp) + ": " + ec.message();
        fs::remove(bakTmp, ec);
        return false;
    }
    if (!SyncExisting(bakTmp)) {
        error = "cannot sync " + Quoted(bakTmp) + ": " + ErrnoText(errno);
        fs::remove(bakTmp, ec);
        return false;
    }
    if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
        error = "cannot rename " + Quoted(bakTmp) + " to " + Quoted(bak) + ": " + ErrnoText(errno);
        fs::remove(bakTmp, ec);
        return false;
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Whether a process of this id still runs (one we may not signal runs too).
bool ProcessRuns(long long pid) {
    if (pid <= 0 || pid > INT32_MAX) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the temporary files staged for `target` by processes that are gone,
// and the fixed "<target>.tmp" older builds staged to: nobody finishes them, so
// they are only ever removed. A live writer's file (this process's included) is
// left alone: it is still being written.
void RemoveLeftovers(const fs::path& target) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();
    const long long self = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long long pid = 0;
        if (!AtomicFile::IsStagedName(it->path().filename().string(), name, pid)) continue;
        if (pid == self || (pid != 0 && ProcessRuns(pid))) continue;
        std::error_code removeError;
        if (!it->is_directory(removeError)) fs::remove(it->path(), removeError);
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (staged_) {
        std::error_code ec;
        fs::remove(temp_, ec);
    }
}

bool AtomicFileWriter::Stage(std::string_view bytes) {
    std::error_code ec;
    const fs::path parent = target_.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("[AtomicFile.Write] cannot write " + Quoted(target_) + ": cannot create folder " +
                       Quoted(parent) + ": " + ec.message());
            return false;
        }
    }
    // A second Stage replaces what the first one wrote.
    if (staged_) fs::remove(temp_, ec);
    staged_ = false;
    std::string error;
    if (!WriteSynced(target_, bytes, temp_, error)) {
        Log::Error("[AtomicFile.Write] cannot write " + Quoted(target_) + ": " + error);
        return false;
    }
    staged_ = true;  // from here on the temp file is ours to remove
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!staged_) {
        Log::Error("[AtomicFile.Write] cannot commit " + Quoted(target_) + ": nothing was staged");
        return false;
    }
    std::error_code ec;
    if (fs::is_regular_file(target_, ec)) {
        std::string error;
        if (!MakeBackup(target_, error)) {
            // The new version is still written: refusing the save would lose it, while
            // the old .bak (if any) stays as it was.
            Log::Warning("[AtomicFile.Write] no backup kept for " + Quoted(target_) + ": " + error);
        }
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Log::Error("[AtomicFile.Write] cannot write " + Quoted(target_) + ": cannot rename " + Quoted(temp_) +
                   " over it: " + ErrnoText(errno));
        return false;  // the destructor removes the temp file
    }
    staged_ = false;
    SyncFolderOf(target_);
    RemoveLeftovers(target_);
    return true;
}

namespace AtomicFile {

bool Write(const fs::path& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    return writer.Stage(bytes) && writer.Commit();
}

ReadResult Read(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return {ReadStatus::Absent, {}};
    if (st.type() != fs::file_type::regular) return {ReadStatus::Unreadable, {}};

    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {errno == ENOENT ? ReadStatus::Absent : ReadStatus::Unreadable, {}};
    std::string bytes;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return {ReadStatus::Unreadable, {}};
    return {ReadStatus::Ok, std::move(bytes)};
}

ReadResult ReadWithBackup(const fs::path& path) {
    ReadResult primary = Read(path);
    if (primary.status == ReadStatus::Ok) return primary;
    ReadResult backup = Read(BackupPath(path));
    if (backup.status == ReadStatus::Ok) {
        backup.fromBackup = true;
        return backup;
    }
    return primary;
}

namespace {

constexpr std::string_view kBrokenMark = ".broken-";

// "yyyymmdd-hhmmss" or "yyyymmdd-hhmmss-<n>" after "<name>.broken-": the stamp
// and the number (0 for none), or nothing for any other name.
std::optional<std::pair<std::string, long long>> BrokenStamp(std::string_view rest) {
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (rest.size() < 15 || !digits(rest.substr(0, 8)) || rest[8] != '-' || !digits(rest.substr(9, 6)))
        return std::nullopt;
    const std::string stamp(rest.substr(0, 15));
    if (rest.size() == 15) return std::make_pair(stamp, 0LL);
    const std::string_view number = rest.substr(16);
    if (rest[15] != '-' || !digits(number) || number.size() > 9) return std::nullopt;
    return std::make_pair(stamp, std::stoll(std::string(number)));
}

struct BrokenCopy {
    std::string stamp;
    long long number;
    fs::path path;
};

// Newest first: by stamp, then by number.
std::vector<BrokenCopy> FindBrokenCopies(const fs::path& path) {
    std::vector<BrokenCopy> found;
    const std::string prefix = path.filename().string() + std::string(kBrokenMark);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (auto stamp = BrokenStamp(std::string_view(name).substr(prefix.size())))
            found.push_back({stamp->first, stamp->second, it->path()});
    }
    std::sort(found.begin(), found.end(), [](const BrokenCopy& a, const BrokenCopy& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    return found;
}

// Keeps `made` (even when a clock set back gave it an older stamp) and the
// newest others up to KEPT_BROKEN_COPIES in all.
void RemoveOldBrokenCopies(const fs::path& path, const fs::path& made) {
    int kept = 1;
    int removed = 0;
    for (const BrokenCopy& copy : FindBrokenCopies(path)) {
        if (copy.path == made) continue;
        if (kept < KEPT_BROKEN_COPIES) {
            ++kept;
            continue;
        }
        std::error_code ec;
        fs::remove_all(copy.path, ec);
        if (ec) {
            Log::Error("[AtomicFile.MoveAside] cannot remove the old copy " + Quoted(copy.path) + ": " +
                       ec.message());
            continue;
        }
        ++removed;
    }
    if (removed > 0) {
        SyncFolderOf(path);
        Log::Info("[AtomicFile.MoveAside] removed " + std::to_string(removed) +
                  " older unreadable copies of " + Quoted(path) + ", keeping the newest " +
                  std::to_string(KEPT_BROKEN_COPIES));
    }
}

}  // namespace

std::vector<fs::path> BrokenCopies(const fs::path& path) {
    std::vector<fs::path> out;
    for (BrokenCopy& copy : FindBrokenCopies(path)) out.push_back(std::move(copy.path));
    return out;
}

fs::path MoveAside(const fs::path& path) {
    if (!Exists(path)) {
        Log::Error("[AtomicFile.MoveAside] cannot move " + Quoted(path) + " aside: it does not exist");
        return {};
    }
    const std::string stamp = UtcStamp();
    const fs::path base = WithSuffix(path, std::string(kBrokenMark) + stamp);
    // Within one second the numbers only go up: a lower number freed by the
    // pruning must not be taken again, or the newest copy would read as the oldest.
    long long next = 0;
    for (const BrokenCopy& copy : FindBrokenCopies(path))
        if (copy.stamp == stamp) next = std::max(next, copy.number + 1);
    auto named = [&](long long n) {
        return n == 0 ? base : WithSuffix(base, std::string(1, '-').append(std::to_string(n)));
    };
    fs::path aside = named(next);
    for (int tries = 0; Exists(aside); ++tries) {
        if (tries > 9999) {
            Log::Error("[AtomicFile.MoveAside] cannot move " + Quoted(path) + " aside: no free name");
            return {};
        }
        aside = named(++next);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("[AtomicFile.MoveAside] cannot move " + Quoted(path) + " aside to " + Quoted(aside) +
                   ": " + ErrnoText(errno));
        return {};
    }
    SyncFolderOf(path);
    Log::Warning("[AtomicFile.MoveAside] moved unreadable " + Quoted(path) + " aside to " + Quoted(aside));
    RemoveOldBrokenCopies(path, aside);
    return aside;
}

fs::path BackupPath(const fs::path& path) {
    return WithSuffix(path, ".bak");
}

bool IsStagedName(std::string_view name, std::string_view target, long long& pid) {
    pid = 0;
    if (name.size() <= target.size() || name.substr(0, target.size()) != target) return false;
    std::string_view rest = name.substr(target.size());
    if (rest.starts_with(".bak")) rest.remove_prefix(4);
    if (!rest.starts_with(".tmp")) return false;
    rest.remove_prefix(4);
    if (rest.empty()) return true;  // the fixed name older builds used
    auto number = [](std::string_view& s, long long& out) {
        size_t n = 0;
        while (n < s.size() && n < 18 && s[n] >= '0' && s[n] <= '9') ++n;
        if (n == 0) return false;
        out = std::stoll(std::string(s.substr(0, n)));
        s.remove_prefix(n);
        return true;
    };
    long long count = 0;
    if (!rest.starts_with('.')) return false;
    rest.remove_prefix(1);
    if (!number(rest, pid) || !rest.starts_with('.')) return false;
    rest.remove_prefix(1);
    return number(rest, count) && rest.empty() && pid > 0;
}

}  // namespace AtomicFile
}  // namespace engine
