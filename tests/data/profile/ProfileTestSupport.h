// Shared by the profile tests: a fresh persistent data folder per test, the log
// lines of the test, the fixture files, and an encoder of the save-file scheme
// written independently of the game's own, so a test that builds a file with it
// proves the game reads what the scheme says rather than what its own writer does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/profile/LocalClock.h"
#include "data/profile/User.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"

namespace profile_test {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& name) {
    return Slurp(fs::path(KESTRUN_TEST_FIXTURES) / "profile" / name);
}

// Base64 of UTF-16LE for text of the Basic Multilingual Plane, done the long way:
// code point by code point, then three bytes at a time.
inline std::string HandEncode(const std::string& utf8) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[k])); };
        unsigned cp;
        if (b(i) < 0x80) {
            cp = b(i);
            i += 1;
        } else if (b(i) < 0xE0) {
            cp = ((b(i) & 0x1F) << 6) | (b(i + 1) & 0x3F);
            i += 2;
        } else {
            cp = ((b(i) & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
            i += 3;
        }
        bytes.push_back(static_cast<unsigned char>(cp & 0xFF));
        bytes.push_back(static_cast<unsigned char>(cp >> 8));
    }
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

// The profile file's name as the scheme makes it: Base64 of "UserData" in UTF-16LE.
inline constexpr const char* kProfileFileName = "VQBzAGUAcgBEAGEAdABhAA==";

// A fixed local clock the test can move.
struct TestClock {
    Quillnest::Core::LocalDateTime now{2024, 6, 15, 15, 4, 5};
};

// A fresh persistent data folder, a fixed local clock and a profile that is not
// loaded yet: what every profile test starts from. Used by fixtures with and
// without an engine.
class ScratchProfile {
  public:
    void Open() {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("kestrun-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::DataPaths::SetPersistent(dir);
        Quillnest::Core::LocalClock::Override([this] { return clock.now; });
        ResetUser();
    }
    void Close() {
        ResetUser();
        Quillnest::Core::LocalClock::Override({});
        engine::DataPaths::SetPersistent({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static void ResetUser() {
        Quillnest::Core::User::Unload();
        Quillnest::Core::User::OnChangedCoinEvent().Clear();
        Quillnest::Core::User::RefreshNoAds().Clear();
    }

    fs::path ProfilePath() const { return dir / kProfileFileName; }

    // Files in the data folder whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }

    fs::path dir;
    TestClock clock;
};

class ProfileFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { logs_.push_back(e); });
        scratch_.Open();
    }
    void TearDown() override {
        scratch_.Close();
        engine::Log::Unsubscribe(logId_);
        engine::Log::SetConsoleOutput(true);
    }

    fs::path ProfilePath() const { return scratch_.ProfilePath(); }
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        return scratch_.FilesStartingWith(prefix);
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : logs_)
            if (e.level == level && e.message.find(part) != std::string::npos) return true;
        return false;
    }
    size_t CountAtLeast(engine::LogLevel level) const {
        size_t n = 0;
        for (const auto& e : logs_)
            if (e.level >= level) ++n;
        return n;
    }

    ScratchProfile scratch_;
    const fs::path& dir_ = scratch_.dir;
    TestClock& clock_ = scratch_.clock;
    std::vector<engine::LogEntry> logs_;
    int logId_ = 0;
};

}  // namespace profile_test
