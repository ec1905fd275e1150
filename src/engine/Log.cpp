#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    // Recursive because a subscriber runs under the lock (lines reach subscribers one
    // at a time) and may itself subscribe, unsubscribe or log.
    std::recursive_mutex mutex;
    std::map<int, std::shared_ptr<Log::Subscriber>> subscribers;
    int nextId = 1;
    LogLevel minLevel = LogLevel::Debug;
    bool console = true;
    std::function<std::string()> stackTraceProvider;
};

LogState& State() {
    // Never destroyed: objects torn down during static destruction may still log.
    static LogState* state = new LogState();
    return *state;
}

// Set while this thread is handing a line to subscribers (or asking for a stack
// trace); a line logged meanwhile is printed only.
thread_local bool t_dispatching = false;

struct DispatchGuard {
    DispatchGuard() { t_dispatching = true; }
    ~DispatchGuard() { t_dispatching = false; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
};

void PrintToConsole(const LogEntry& entry) {
    std::string line;
    line.reserve(entry.message.size() + entry.stackTrace.size() + 16);
    line += '[';
    line += Log::LevelName(entry.level);
    line += "] ";
    line += entry.message;
    line += '\n';
    if (!entry.stackTrace.empty()) {
        line += entry.stackTrace;
        if (line.back() != '\n') line += '\n';
    }
    // One write per line so lines from two threads never interleave mid-line.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Unknown";
}

void Log::Debug(std::string_view msg) {
    Write(LogLevel::Debug, msg);
}
void Log::Info(std::string_view msg) {
    Write(LogLevel::Info, msg);
}
void Log::Warning(std::string_view msg) {
    Write(LogLevel::Warning, msg);
}
void Log::Error(std::string_view msg) {
    Write(LogLevel::Error, msg);
}

void Log::Write(LogLevel level, std::string_view msg) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (static_cast<int>(level) < static_cast<int>(s.minLevel)) return;

    const bool nested = t_dispatching;
    LogEntry entry{level, std::string(msg), {}};
    if (level == LogLevel::Error && s.stackTraceProvider && !nested) {
        DispatchGuard guard;
        // Copy: the provider may replace itself while it runs.
        auto provider = s.stackTraceProvider;
        try {
            entry.stackTrace = provider();
        } catch (...) {
            entry.stackTrace.clear();
        }
    }
    if (s.console) PrintToConsole(entry);
    if (nested || s.subscribers.empty()) return;

    // Subscribers added during this dispatch do not see this line; ones removed
    // before their turn are skipped. The shared_ptr keeps a subscriber alive while it
    // runs even if it unsubscribes itself.
    std::vector<int> ids;
    ids.reserve(s.subscribers.size());
    for (const auto& [id, fn] : s.subscribers) ids.push_back(id);
    DispatchGuard guard;
    for (int id : ids) {
        auto it = s.subscribers.find(id);
        if (it == s.subscribers.end()) continue;
        std::shared_ptr<Subscriber> fn = it->second;
        try {
            (*fn)(entry);
        } catch (...) {
            // A throwing subscriber must not take the logging caller down with it.
        }
    }
}

int Log::Subscribe(Subscriber s) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    if (!s) return 0;
    const int id = st.nextId++;
    st.subscribers.emplace(id, std::make_shared<Subscriber>(std::move(s)));
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.subscribers.erase(id);
}

void Log::SetMinLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}

LogLevel Log::MinLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.minLevel;
}

void Log::SetStackTraceProvider(std::function<std::string()> p) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stackTraceProvider = std::move(p);
}

void Log::SetConsoleOutput(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

}  // namespace engine
