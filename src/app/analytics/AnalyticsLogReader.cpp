/*
 * Loads the whole file into memory, cuts it at the newlines and parses each piece by itself, so
 * one bad line does not cost the records around it.
 */
#include "app/analytics/AnalyticsLogReader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace Quillnest::Core {

AnalyticsLogContents ReadAnalyticsLog(const std::filesystem::path& file) {
    AnalyticsLogContents contents;
    std::ifstream in(file, std::ios::binary);
    if (!in) return contents;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};

    size_t begin = 0;
    while (begin < bytes.size()) {
        const size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) {
            contents.tornLastLine = true;
            break;
        }
        const std::string_view line(bytes.data() + begin, end - begin);
        begin = end + 1;
        if (line.empty()) continue;
        // With exceptions off, a syntax error gives a discarded value, which is not an object and
        // so is counted below; empty lines were skipped uncounted.
        auto record = nlohmann::ordered_json::parse(line, nullptr, false);
        if (record.is_object())
            contents.records.push_back(std::move(record));
        else
            ++contents.unreadableLines;
    }
    return contents;
}

}  // namespace Quillnest::Core
