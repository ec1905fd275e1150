// Reading an analytics file back: one JSON record per complete line. A last line
// without its newline was not written whole (a crash mid-write) and is skipped,
// as is any complete line that is not a JSON object; both are counted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillnest::Core {

struct AnalyticsLogContents {
    std::vector<nlohmann::ordered_json> records;
    bool tornLastLine = false;
    size_t unreadableLines = 0;
};

// An absent or unreadable file reads as no records.
AnalyticsLogContents ReadAnalyticsLog(const std::filesystem::path& file);

}  // namespace Quillnest::Core
