// The one file all analytics sinks write to: JSON lines in the data folder
// ("analytics.jsonl"), nothing sent anywhere. Each record is appended as one
// complete line with a single write, so a line lands whole or not at all: a
// short write is cut back off, and a torn last line left by a crash is dropped
// before the next line is added (readers skip it too). When a line would take
// the file past its size limit the file becomes "analytics.jsonl.1" (replacing
// the previous one) and a new file starts. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quillnest::Core {

class AnalyticsLogFile {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr uintmax_t DEFAULT_ROTATE_BYTES = uintmax_t{1} << 20;

    // `where` is asked at every write, so a data folder chosen later is followed.
    explicit AnalyticsLogFile(std::function<std::filesystem::path()> where,
                              uintmax_t rotateBytes = DEFAULT_ROTATE_BYTES);
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    static std::filesystem::path DefaultPath();  // the data folder's analytics.jsonl
    static std::filesystem::path RotatedPath(const std::filesystem::path& file);  // "<file>.1"

    // Appends {"ts": UTC time, "kit": kit, "type": type, ...fields} as one line.
    // False when analytics are switched off or the write failed; a failure is
    // logged once, and again only after a write has succeeded in between.
    bool Write(std::string_view kit, std::string_view type,
               const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    std::filesystem::path Path() const;
    uintmax_t RotateBytes() const { return rotateBytes_; }

  private:
    bool Append(const std::filesystem::path& file, const std::string& line);
    void ReportFailure(const std::filesystem::path& file, const std::string& what);

    std::function<std::filesystem::path()> where_;
    uintmax_t rotateBytes_;
    std::mutex mutex_;
    bool failing_ = false;
};

}  // namespace Quillnest::Core
