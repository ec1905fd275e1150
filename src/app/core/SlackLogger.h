// Development builds only: every distinct error the application logs is posted
// once to the team chat channel (build setting SLACK) with device rows, and a
// screenshot is uploaded as a reply in the message's thread.
//
// Safety: the bot token comes from the environment or the ignored local
// settings and is never logged, shown or written; only HTTPS addresses are
// used (plain HTTP only to a loopback address, for tests); each report writes
// its own screenshot file so reports in flight never share one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "engine/web/WebClient.h"

namespace Quillnest::Core {

class SlackLogger {
  public:
    static constexpr const char* MESSAGE_PATH = "/api/chat.postMessage";
    static constexpr const char* UPLOAD_PATH = "/api/files.upload";
    static constexpr const char* PLATFORM_TAG = "linux";
    static constexpr const char* PRODUCT_NAME = "Kestrun";
    static constexpr double REQUEST_TIMEOUT_SECONDS = 30.0;
    static constexpr float SCREENSHOT_SETTLE_SECONDS = 2.f;

    // PNG bytes of the whole screen, or nothing when no picture can be taken.
    using ScreenCapture = std::function<std::optional<std::string>()>;
    // The capture every reporter uses: by default the engine's capture of the
    // current frame (nothing in a run that draws none); null restores it.
    static void SetScreenCapture(ScreenCapture capture);

    SlackLogger();

    void SetupAdditionalData(const std::string& inTitle, const std::string& inContents);
    void SendToRemote(const std::string& inCondition, const std::string& inStackTrace);

    // "Exception Occured : <os> v<version> <product>".
    static std::string MessageText(const std::string& os, const std::string& version,
                                   const std::string& product);
    // Plain HTTP is accepted only for 127.0.0.1, localhost and [::1].
    static bool IsAllowedAddress(const std::string& url);

    const std::string& os() const { return os_; }
    size_t reportedCount() const { return reportHashValue.size(); }

  private:
    struct Report;
    static engine::Routine UploadScreenShot(std::shared_ptr<Report> report);

    std::vector<uint64_t> reportHashValue;
    nlohmann::ordered_json additionalDataList = nlohmann::ordered_json::array();
    std::string os_ = PLATFORM_TAG;
    std::optional<bool> _enabled;
    uint64_t reportsStarted_ = 0;
};

}  // namespace Quillnest::Core
