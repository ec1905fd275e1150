// The desktop build's crash-reporting kit. Started with the application, it
// keeps the last error the application logged; when the process then dies of
// an uncaught exception or a fatal signal (segmentation fault, abort,
// arithmetic or illegal-instruction fault, bus error), it writes a crash note
// into the data folder: to a temporary file first, renamed over the note, so
// a note is whole or absent. The next start takes the note back (and removes
// it); the application reports it there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quillnest::Core {

class CrashKit {
  public:
    static constexpr const char* NOTE_FILE = "crash_note.txt";
    // The longest last-error text a note keeps; longer text is cut.
    static constexpr size_t LAST_ERROR_LIMIT = 2048;

    // Hooks the process's uncaught-exception and fatal-signal handlers; notes
    // go into `folder` from then on. Calling it again moves the notes to the
    // new folder. False (one log line) when the folder path is too long to keep.
    static bool Install(const std::filesystem::path& folder);
    static bool Installed();

    // The application's log receiver hands every error here (any thread).
    static void Log(std::string_view text);

    // The note a crashed run left in `folder`, removed as it is read; nothing
    // when the last run ended without one.
    static std::optional<std::string> TakeLastNote(const std::filesystem::path& folder);

    // Writes the note for `cause` now, as the handlers do; false when the kit
    // is not installed or the file could not be written.
    static bool WriteNote(const char* cause);
};

}  // namespace Quillnest::Core
