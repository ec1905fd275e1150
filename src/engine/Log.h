// Levelled log lines with subscribers, a level filter and a stack-trace slot.
// Every subsystem reports problems here; the application installs one subscriber
// that forwards errors to the crash and error reporters.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string stackTrace;  // filled for Error lines when a provider is set, else empty
};

// All members are thread-safe: a background task may log while the main thread does.
// Subscribers are called one line at a time (never concurrently), on the thread that
// logged. A subscriber may subscribe or unsubscribe (itself included) while it runs;
// a line it logs itself is still printed but not handed to subscribers again, so a
// subscriber that logs cannot recurse forever.
class Log {
  public:
    static void Debug(std::string_view msg);
    static void Info(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void Write(LogLevel level, std::string_view msg);

    using Subscriber = std::function<void(const LogEntry&)>;
    static int Subscribe(Subscriber s);  // returns an id; 0 (subscribed nothing) for an empty function
    static void Unsubscribe(int id);     // unknown ids are ignored

    // Lines below the minimum level are dropped entirely (not printed, not dispatched).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    // The stack-trace slot: called for Error lines only; an empty function clears it.
    static void SetStackTraceProvider(std::function<std::string()> p);

    // Default on: each line is printed to stderr as "[Level] message".
    static void SetConsoleOutput(bool on);

    // "Debug", "Info", "Warning" or "Error".
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
