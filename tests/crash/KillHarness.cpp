// kill_harness: starts save_churn on a data folder, kills it with SIGKILL at a
// random moment, reads the three save files as they lie on disk, starts it again
// and checks what it loaded. Every file must read back whole and hold either the
// last state the churn reported saved or the state of the save it was in the
// middle of; a purchase reported saved must never be missing afterwards.
//
//   kill_harness --churn <save_churn> [--kills N] [--seed S] [--max-delay-ms M]
//                [--kills-per-player K] [--work DIR] [--keep]
//
// Every K kills the churn starts over in a fresh folder (a new player), so the
// catalogue never runs out. The work folder (a new one under the temp folder by
// default) is removed at the end unless something failed or --keep was given.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"profile", "settings", "shop"};
constexpr const char* kAbsent = "(absent)";

struct Options {
    std::string churn;
    long kills = 50;
    unsigned long seed = 1;
    int maxDelayMs = 150;
    long killsPerPlayer = 50;
    std::string work;
    bool keep = false;
};

struct Tally {
    long kills = 0;
    long duringLoad = 0;
    long duringOperation = 0;
    long betweenOperations = 0;
    long recoveries = 0;      // restarts that loaded every file as it lay on disk
    long fromBackup = 0;      // files the game read from their backup
    long inFlightLanded = 0;  // files holding the state of the save cut short
    long inFlightOld = 0;     // files still holding the state before it
    long operations = 0;      // operations reported done
    long torn = 0;            // files that did not read back whole
    long lostFiles = 0;       // a file that had been saved and is gone
    long lostPurchases = 0;   // payments reported saved that the disk no longer has
    long unexpected = 0;      // any other state
    long churnFailures = 0;   // the churn stopped by itself or reported a fault
};

struct FileState {
    std::string current = kAbsent;       // the last state reported saved (or found on disk)
    std::optional<std::string> pending;  // the state of a save in progress
};

struct Player {
    fs::path dir;
    std::map<std::string, FileState> files;
    bool killed = false;  // a start of this player was killed: the next start is a recovery
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "id:paid;id:paid" -> id -> paid ("none" and "(absent)" give nothing).
std::map<int, int> Payments(const std::string& token) {
    std::map<int, int> out;
    std::istringstream in(token);
    for (std::string part; std::getline(in, part, ';');) {
        const auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        out[std::atoi(part.substr(0, colon).c_str())] = std::atoi(part.substr(colon + 1).c_str());
    }
    return out;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const std::vector<std::string>& args, const fs::path& errorLog) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("kill_harness: pipe");
        std::exit(2);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("kill_harness: fork");
        std::exit(2);
    }
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int err = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads what the child writes until `deadline` (none: until it closes its end).
// True when the pipe closed.
bool ReadUntil(int fd, std::string& into, std::optional<std::chrono::steady_clock::time_point> deadline) {
    char buf[65536];
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            timeout = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        into.append(buf, static_cast<size_t>(n));
    }
}

// The whole lines; a last line cut short by the kill was never printed whole.
std::vector<std::string> WholeLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

class Harness {
  public:
    explicit Harness(Options o) : o_(std::move(o)), random_(static_cast<uint32_t>(o_.seed)) {}

    int Run() {
        fs::path work = o_.work;
        if (work.empty()) {
            std::string pattern = (fs::temp_directory_path() / "kestrun-kill-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) {
                std::perror("kill_harness: mkdtemp");
                return 2;
            }
            work = pattern;
        }
        fs::create_directories(work);
        errorLog_ = work / "churn-stderr.log";
        const auto started = std::chrono::steady_clock::now();

        std::optional<Player> player;
        for (long k = 0; k < o_.kills; ++k) {
            if (!player || k % o_.killsPerPlayer == 0) {
                if (player) CheckRestart(*player);
                player = Player{work / ("player-" + std::to_string(k / o_.killsPerPlayer)), {}};
                fs::create_directories(player->dir);
                for (const char* f : kFiles) player->files[f] = FileState{};
            }
            KillOnce(*player, k);
        }
        if (player) CheckRestart(*player);

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const bool ok = Failures() == 0;
        std::printf(
            "kill harness: %ld kills in %.1f s (%ld while loading, %ld during an operation, %ld between "
            "operations), %ld operations completed\n",
            t_.kills, seconds, t_.duringLoad, t_.duringOperation, t_.betweenOperations, t_.operations);
        std::printf(
            "kill harness: %ld recoveries (restarts that read every file back as it lay on disk), %ld files "
            "read from their backup; a save cut short left its new state %ld times and the state before it "
            "%ld "
            "times\n",
            t_.recoveries, t_.fromBackup, t_.inFlightLanded, t_.inFlightOld);
        std::printf(
            "kill harness: losses: %ld torn or empty files (or backups), %ld lost files, %ld lost purchases, "
            "%ld "
            "unexpected "
            "states, %ld churn failures\n",
            t_.torn, t_.lostFiles, t_.lostPurchases, t_.unexpected, t_.churnFailures);
        if (ok && !o_.keep) {
            std::error_code ec;
            fs::remove_all(work, ec);
        } else {
            std::printf("kill harness: the data folders are kept in %s\n", work.c_str());
        }
        std::printf("kill harness: %s\n", ok ? "ok" : "FAILED");
        return ok ? 0 : 1;
    }

  private:
    long Failures() const {
        return t_.torn + t_.lostFiles + t_.lostPurchases + t_.unexpected + t_.churnFailures;
    }

    void Problem(long& counter, const std::string& what) {
        ++counter;
        if (Failures() <= 20) std::printf("kill harness: %s\n", what.c_str());
    }

    // Applies the churn's lines. Returns whether every file was loaded.
    bool Follow(Player& p, const std::vector<std::string>& lines, long& inOperation) {
        int loaded = 0;
        inOperation = 0;
        const long failuresBefore = Failures();
        for (const std::string& line : lines) {
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w[0] == "loaded" && w.size() == 4) {
                ++loaded;
                FileState& f = p.files[w[1]];
                if (w[2] == "backup") ++t_.fromBackup;
                // A file on disk must load as it lies there; a missing one starts fresh.
                if (f.current != kAbsent && w[3] != f.current)
                    Problem(t_.unexpected, p.dir.filename().string() + ": " + w[1] + " loaded as " + w[3] +
                                               " but the disk held " + f.current);
                if (f.current == kAbsent && w[2] != "new")
                    Problem(t_.unexpected, p.dir.filename().string() + ": " + w[1] +
                                               " loaded from a file the harness found absent");
                // A file the start announced as fresh was written by the time loading ended.
                if (w[2] == "new" && f.pending) {
                    f.current = *f.pending;
                    f.pending.reset();
                }
                if (loaded == 3 && p.killed && Failures() == failuresBefore) ++t_.recoveries;
            } else if (w[0] == "fresh" && w.size() == 3) {
                p.files[w[1]].pending = w[2];
            } else if (w[0] == "op") {
                inOperation = 1;
                for (size_t i = 3; i < w.size(); ++i) {
                    const auto eq = w[i].find('=');
                    p.files[w[i].substr(0, eq)].pending = w[i].substr(eq + 1);
                }
            } else if (w[0] == "done") {
                inOperation = 0;
                ++t_.operations;
                for (size_t i = 2; i < w.size(); ++i) {
                    const auto eq = w[i].find('=');
                    FileState& f = p.files[w[i].substr(0, eq)];
                    f.current = w[i].substr(eq + 1);
                    f.pending.reset();
                }
            } else if (w[0] == "fault") {
                Problem(t_.churnFailures, p.dir.filename().string() + ": the churn reported: " + line);
            }
        }
        return loaded == 3;
    }

    uint32_t ChurnSeed(long k) {
        return static_cast<uint32_t>(o_.seed * 1000003UL + static_cast<unsigned long>(k));
    }

    void KillOnce(Player& p, long k) {
        const int delay = std::uniform_int_distribution<int>(0, o_.maxDelayMs)(random_);
        const Child c = Spawn({o_.churn, "run", p.dir.string(), std::to_string(ChurnSeed(k))}, errorLog_);
        std::string out;
        const bool closed =
            ReadUntil(c.out, out, std::chrono::steady_clock::now() + std::chrono::milliseconds(delay));
        ::kill(c.pid, SIGKILL);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        if (!closed) ReadUntil(c.out, out, std::nullopt);
        ::close(c.out);
        ++t_.kills;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            Problem(t_.churnFailures, p.dir.filename().string() + ": the churn ended by itself (status " +
                                          std::to_string(status) + ")");

        long inOperation = 0;
        const bool allLoaded = Follow(p, WholeLines(out), inOperation);
        if (!allLoaded)
            ++t_.duringLoad;
        else if (inOperation)
            ++t_.duringOperation;
        else
            ++t_.betweenOperations;
        p.killed = true;
        Inspect(p);
    }

    // The files as they lie on disk against what the churn reported.
    void Inspect(Player& p) {
        const Child c = Spawn({o_.churn, "inspect", p.dir.string()}, errorLog_);
        std::string out;
        ReadUntil(c.out, out, std::nullopt);
        ::close(c.out);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        const std::string who = p.dir.filename().string() + ": ";
        int seen = 0;
        for (const std::string& line : WholeLines(out)) {
            const std::vector<std::string> w = Words(line);
            if (w.size() >= 3 && w[0] == "backup") {
                if (w[2] == "empty" || w[2] == "torn") Problem(t_.torn, who + "the backup of " + line);
                continue;
            }
            if (w.size() < 4 || w[0] != "file") continue;
            ++seen;
            FileState& f = p.files[w[1]];
            const std::string& disk = w[3];
            if (w[2] == "empty" || w[2] == "torn") {
                Problem(t_.torn, who + w[1] + " is " + w[2] + ": " + line);
            } else if (w[2] == "absent") {
                if (f.current != kAbsent)
                    Problem(t_.lostFiles, who + w[1] + " is gone; it held " + f.current);
            } else if (disk == f.current) {
                if (f.pending) ++t_.inFlightOld;
            } else if (f.pending && disk == *f.pending) {
                ++t_.inFlightLanded;
            } else {
                bool lost = false;
                if (w[1] == std::string("shop")) {
                    const std::map<int, int> now = Payments(disk);
                    for (const auto& [id, paid] : Payments(f.current)) {
                        auto it = now.find(id);
                        if (it == now.end() || it->second < paid) lost = true;
                    }
                }
                Problem(lost ? t_.lostPurchases : t_.unexpected,
                        who + w[1] + " holds " + disk + "; it should hold " + f.current +
                            (f.pending ? " or " + *f.pending : std::string()));
            }
            f.pending.reset();
            f.current = w[2] == "ok" ? disk : f.current;
        }
        if (seen != 3 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Problem(t_.churnFailures, who + "the inspection did not finish: " + out);
    }

    // A start that does nothing but load: the last kill of a player is checked too.
    void CheckRestart(Player& p) {
        const Child c = Spawn({o_.churn, "run", p.dir.string(), "0", "0"}, errorLog_);
        std::string out;
        ReadUntil(c.out, out, std::nullopt);
        ::close(c.out);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        long inOperation = 0;
        if (!Follow(p, WholeLines(out), inOperation) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Problem(t_.churnFailures, p.dir.filename().string() + ": the last restart did not load: " + out);
    }

    Options o_;
    std::mt19937 random_;
    fs::path errorLog_;
    Tally t_;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: kill_harness --churn <save_churn> [--kills N] [--seed S] [--max-delay-ms M]\n"
                 "                    [--kills-per-player K] [--work DIR] [--keep]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto number = [&](long& into, long least) {
            const char* v = value();
            if (!v) return false;
            char* end = nullptr;
            into = std::strtol(v, &end, 10);
            return *end == '\0' && into >= least;
        };
        long n = 0;
        if (a == "--churn") {
            const char* v = value();
            if (!v) return Usage();
            o.churn = v;
        } else if (a == "--kills") {
            if (!number(o.kills, 1)) return Usage();
        } else if (a == "--seed") {
            if (!number(n, 0)) return Usage();
            o.seed = static_cast<unsigned long>(n);
        } else if (a == "--max-delay-ms") {
            if (!number(n, 1)) return Usage();
            o.maxDelayMs = static_cast<int>(n);
        } else if (a == "--kills-per-player") {
            if (!number(o.killsPerPlayer, 1)) return Usage();
        } else if (a == "--work") {
            const char* v = value();
            if (!v) return Usage();
            o.work = v;
        } else if (a == "--keep") {
            o.keep = true;
        } else {
            return Usage();
        }
    }
    if (o.churn.empty()) return Usage();
    ::signal(SIGPIPE, SIG_IGN);
    return Harness(std::move(o)).Run();
}
