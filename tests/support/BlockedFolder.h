// Makes every write into a folder fail for a while, even for root: the folder
// is moved aside and a plain file takes its name, so nothing can be created in
// it; the destructor puts the folder back as it was.
#pragma once

#include <filesystem>
#include <fstream>

namespace testing_support {

class BlockedFolder {
  public:
    explicit BlockedFolder(std::filesystem::path folder)
        : folder_(std::move(folder)), aside_(folder_.string() + ".blocked") {
        std::filesystem::rename(folder_, aside_);
        std::ofstream(folder_) << "not a folder";
    }
    ~BlockedFolder() {
        std::error_code ec;
        std::filesystem::remove(folder_, ec);
        std::filesystem::rename(aside_, folder_, ec);
    }
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

  private:
    std::filesystem::path folder_;
    std::filesystem::path aside_;
};

}  // namespace testing_support
