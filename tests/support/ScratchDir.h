// A fresh folder under the system temp folder for one test, removed afterwards,
// and whole-file reads and writes for checking what landed on disk.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testing_support {

// Creates a folder of its own when constructed and deletes it with its contents when destroyed.
// Tests build paths below it with operator/ and use the two free functions to plant and compare
// exact bytes.
class ScratchDir {
  public:
    explicit ScratchDir(std::string_view tag) {
        // The process id separates test programs running side by side, and the counter separates
        // folders within one process.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kestrun-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++));
        // Process ids are reused, so a folder left by a killed run could carry this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testing_support
