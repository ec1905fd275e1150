/*
 * Writes a short crash note when the process dies and hands it back at the next start. Install()
 * prepares the paths in fixed buffers and hooks the handlers, and Log() keeps refreshing the last
 * error text. A fatal signal or std::terminate then combines the cause with that text in one file.
 * On POSIX systems the note is written with plain system calls, elsewhere through the engine's
 * atomic file writer. TakeLastNote() reads the file and removes it.
 */
#include "app/core/CrashKit.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define KESTRUN_CRASH_POSIX 1
#endif

#ifndef KESTRUN_VERSION
#define KESTRUN_VERSION "0.0.0"
#endif

namespace Quillnest::Core {

namespace {

// Everything the handlers touch is fixed-size and made ready beforehand: a
// process that is going down may not allocate or take locks.
constexpr size_t kPathLimit = 1024;
char gNotePath[kPathLimit] = {};
char gTempPath[kPathLimit] = {};
char gLastError[CrashKit::LAST_ERROR_LIMIT + 1] = {};
std::atomic<bool> gInstalled{false};
// Set by the first handler to write and not cleared again, so the first cause wins when one
// failure sets off another.
std::atomic<bool> gWriting{false};
// Keeps Log() calls on different threads from mixing their texts. The handlers do not take it,
// since the interrupted thread might be holding it.
std::mutex gLastErrorMutex;

#ifdef KESTRUN_CRASH_POSIX
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

const char* SignalCause(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "fatal signal SIGSEGV (segmentation fault)";
        case SIGABRT:
            return "fatal signal SIGABRT (abort)";
        case SIGFPE:
            return "fatal signal SIGFPE (arithmetic fault)";
        case SIGILL:
            return "fatal signal SIGILL (illegal instruction)";
        case SIGBUS:
            return "fatal signal SIGBUS (bus error)";
        default:
            return "fatal signal";
    }
}

// write() may take fewer bytes than offered: if 10 of 30 go out, the loop continues with the other
// 20. An error or a zero result ends it.
void WriteAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Only calls that are safe in a signal handler.
bool WriteNoteNow(const char* cause) {
    const int fd = ::open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    WriteAll(fd, "Kestrun v" KESTRUN_VERSION " crashed: ");
    WriteAll(fd, cause);
    WriteAll(fd, "\nlast error: ");
    WriteAll(fd, gLastError[0] ? gLastError : "<none>");
    WriteAll(fd, "\n");
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete note. If the sync fails, an earlier note stays in place.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced && ::rename(gTempPath, gNotePath) == 0;
}

constexpr size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
// Entry i belongs to kFatalSignals[i]; both loops rely on the shared index.
struct sigaction gPrevious[kSignalCount];

void OnFatalSignal(int sig) {
    // A second fault while the note is written goes straight on.
    if (!gWriting.exchange(true)) WriteNoteNow(SignalCause(sig));
    // Whoever handled the signal before (the default action, a sanitizer's
    // report) takes it from here, so the process ends as it would have.
    for (size_t i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i] == sig) sigaction(sig, &gPrevious[i], nullptr);
    ::raise(sig);
}

void HookSignals() {
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_handler = &OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // Without this flag the signal would be blocked while its handler runs, and the raise() at
        // the handler's end would take effect only after it returned.
        action.sa_flags = SA_NODEFER;
        sigaction(kFatalSignals[i], &action, &gPrevious[i]);
    }
}
#else
bool WriteNoteNow(const char* cause) {
    std::string note = std::string("Kestrun v" KESTRUN_VERSION " crashed: ") + cause +
                       "\nlast error: " + (gLastError[0] ? gLastError : "<none>") + "\n";
    return engine::AtomicFile::Write(gNotePath, note);
}
// With no signals hooked here, only std::terminate or a direct WriteNote() call leaves a note.
void HookSignals() {}
#endif

[[noreturn]] void OnTerminate() {
    std::string cause = "uncaught exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is how the exception's text is reached; a type not derived from
            // std::exception keeps the plain wording.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            cause += std::string(": ") + e.what();
        } catch (...) {
        }
    } else {
        cause = "std::terminate without an exception";
    }
    if (!gWriting.exchange(true)) WriteNoteNow(cause.c_str());
    // The abort that follows must not write a second note over this one.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// The terminator counts too: a path of 1023 bytes fits, one of 1024 is refused.
bool CopyPath(const std::filesystem::path& path, char (&out)[kPathLimit]) {
    const std::string text = path.string();
    if (text.size() + 1 > kPathLimit) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool CrashKit::Install(const std::filesystem::path& folder) {
    const std::filesystem::path note = folder / NOTE_FILE;
    const std::filesystem::path temp = folder / (std::string(NOTE_FILE) + ".tmp");
    char notePath[kPathLimit];
    char tempPath[kPathLimit];
    // Both paths are checked in local buffers first, so a refused folder leaves the previous one
    // in force.
    if (!CopyPath(note, notePath) || !CopyPath(temp, tempPath)) {
        engine::Log::Warning("[CrashKit] the data folder's path is too long; crashes leave no note");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::memcpy(gNotePath, notePath, sizeof notePath);
    std::memcpy(gTempPath, tempPath, sizeof tempPath);
    // Hooking happens once per process. A second HookSignals() would save OnFatalSignal as its own
    // predecessor, and the raised signal would then come back to it without end.
    if (!gInstalled.exchange(true)) {
        HookSignals();
        std::set_terminate(&OnTerminate);
    }
    return true;
}

bool CrashKit::Installed() {
    return gInstalled.load();
}

void CrashKit::Log(std::string_view text) {
    std::lock_guard<std::mutex> lock(gLastErrorMutex);
    // Counted in bytes: of a 3000-byte text the first 2048 are kept, and the terminator goes to
    // index 2048.
    const size_t n = std::min(text.size(), LAST_ERROR_LIMIT);
    std::memcpy(gLastError, text.data(), n);
    gLastError[n] = '\0';
}

std::optional<std::string> CrashKit::TakeLastNote(const std::filesystem::path& folder) {
    const std::filesystem::path note = folder / NOTE_FILE;
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(note);
    if (read.status != engine::AtomicFile::ReadStatus::Ok) return std::nullopt;
    std::error_code ec;
    std::filesystem::remove(note, ec);
    // The note is still returned when it cannot be removed, so the next start may report it again.
    if (ec) engine::Log::Warning("[CrashKit] the crash note could not be removed: " + ec.message());
    return std::move(read.bytes);
}

bool CrashKit::WriteNote(const char* cause) {
    if (!gInstalled.load()) return false;
    // This path leaves gWriting alone, so it can be called repeatedly, each note replacing the
    // last, and a later crash can still write its own.
    return WriteNoteNow(cause ? cause : "");
}

}  // namespace Quillnest::Core
