/*
 * Turns an error text and stack trace into a chat message and follows it with a screenshot reply.
 * SendToRemote settles once whether reporting is on, drops errors it has seen before, gathers what
 * the upload needs into a Report and starts the UploadScreenShot coroutine. The coroutine posts
 * the message, waits for the answer, takes the thread id from it, then captures, saves, reads back
 * and uploads the picture. A failed post or a missing picture ends the report early. Rows added
 * through SetupAdditionalData appear only in reports started afterwards.
 */
#include "app/core/SlackLogger.h"

#include <algorithm>
#include <filesystem>

#include "app/core/App.h"
#include "app/core/BuildSetting.h"
#include "engine/AtomicFile.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/web/DefaultWebClient.h"

#ifndef KESTRUN_VERSION
#define KESTRUN_VERSION "0.0.0"
#endif

namespace Quillnest::Core {

using BuildTools::BuildSetting;
using OrderedJson = nlohmann::ordered_json;

namespace {

// The whole current frame through the engine's frame capture; nothing in a
// run that draws no frames.
std::optional<std::string> CaptureCurrentFrame() {
    const std::vector<unsigned char> png = engine::CaptureFramePng();
    if (png.empty()) return std::nullopt;
    return std::string(png.begin(), png.end());
}

SlackLogger::ScreenCapture& Capture() {
    static auto* capture = new SlackLogger::ScreenCapture(&CaptureCurrentFrame);  // process-wide; never freed
    return *capture;
}

OrderedJson Row(const std::string& color, const std::string& title, const std::string& text) {
    OrderedJson row = OrderedJson::object();
    row["color"] = color;
    row["title"] = title;
    row["text"] = text;
    return row;
}

// A 64-bit FNV-1a hash: stable across runs, unlike std::hash.
uint64_t HashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The answer as it may be logged: a token echoed back by the server is cut out.
std::string WithoutToken(std::string text, const std::string& token) {
    // An empty token would match at every position, and the loop below would insert markers
    // without end.
    if (token.empty()) return text;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), "<token>");
    return text;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// A snapshot for one report. The coroutine goes on after SendToRemote has returned, so it works
// from this copy and does not touch the logger's own fields.
struct SlackLogger::Report {
    std::shared_ptr<engine::WebClient> client;
    std::string token;
    std::string channel;
    std::string host;
    std::string emoji;
    std::string text;
    std::string attachments;
    std::filesystem::path screenshot;
};

void SlackLogger::SetScreenCapture(ScreenCapture capture) {
    // The capture is looked up when a picture is taken, so a change here also reaches reports
    // still waiting for their answer.
    Capture() = capture ? std::move(capture) : ScreenCapture(&CaptureCurrentFrame);
}

SlackLogger::SlackLogger() = default;

void SlackLogger::SetupAdditionalData(const std::string& inTitle, const std::string& inContents) {
    additionalDataList.push_back(Row("5040ff", inTitle, inContents));
}

std::string SlackLogger::MessageText(const std::string& os, const std::string& version,
                                     const std::string& product) {
    return "Exception Occured : " + os + " v" + version + " " + product;
}

bool SlackLogger::IsAllowedAddress(const std::string& url) {
    // The scheme alone is 8 characters, so an address with nothing after it is refused.
    if (StartsWith(url, "https://")) return url.size() > 8;
    for (std::string_view loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (!StartsWith(url, loopback)) continue;
        // The character after the loopback name must end it or start a port or path; localhostile
        // goes on with an 'i' and is refused.
        const char next = url.size() > loopback.size() ? url[loopback.size()] : '\0';
        if (next == '\0' || next == ':' || next == '/') return true;
    }
    return false;
}

void SlackLogger::SendToRemote(const std::string& inCondition, const std::string& inStackTrace) {
    // The settings are judged on the first call and the result is kept, so later changes to them
    // do not switch this logger on or off.
    if (!_enabled) {
        const BuildSetting& settings = BuildSetting::singleton();
        bool on = !settings._slack.empty() && !settings._slack_token.empty();
        if (on && !IsAllowedAddress(settings._slack_host)) {
            engine::Log::Warning(
                "[SlackLogger] the chat service address is not HTTPS; error reports are off");
            on = false;
        }
        _enabled = on;
    }
    if (!*_enabled) return;
    // Errors logged without a stack trace are told apart by their text, so
    // that they do not all count as one and go unreported.
    const uint64_t hash = HashOf(inStackTrace.empty() ? "\x01" + inCondition : inStackTrace);
    // When there is a trace the text plays no part in the hash, so one call path failing with two
    // different messages is reported once.
    if (std::find(reportHashValue.begin(), reportHashValue.end(), hash) != reportHashValue.end()) return;
    reportHashValue.push_back(hash);

    auto report = std::make_shared<Report>();
    report->client = engine::DefaultWebClient();
    if (!report->client) {
        engine::Log::Warning("[SlackLogger] no web client; the error is not reported");
        return;
    }
    const BuildSetting& settings = BuildSetting::singleton();
    report->token = settings._slack_token;
    report->channel = settings._slack;
    report->host = settings._slack_host;
    report->emoji = ":" + settings._code + ":";
    report->text = MessageText(os_, KESTRUN_VERSION, PRODUCT_NAME);
    OrderedJson attachments = OrderedJson::array();
    attachments.push_back(Row("ff5040", "Exception type", inCondition));
    attachments.push_back(Row("50ff40", "Callstack", inStackTrace));
    for (const auto& row : additionalDataList) attachments.push_back(row);
    report->attachments = attachments.dump();
    // The counter goes up before use, so the first report's file is screen_shot_1.png and the
    // second's screen_shot_2.png.
    report->screenshot =
        engine::DataPaths::Persistent() / ("screen_shot_" + std::to_string(++reportsStarted_) + ".png");
    App::Coroutine(UploadScreenShot(report));
}

// The report is taken by value so that the coroutine frame shares ownership; a reference could
// dangle after the first suspension.
engine::Routine SlackLogger::UploadScreenShot(std::shared_ptr<Report> report) {
    struct Answer {
        bool arrived = false;
        engine::WebResponse response;
    };
    // The answer lives as long as the coroutine. The handler holds it weakly, so an answer that
    // arrives after the coroutine is gone is dropped instead of written to freed memory.
    auto answer = std::make_shared<Answer>();
    std::weak_ptr<Answer> weak = answer;
    auto onAnswer = [weak](const engine::WebResponse& response) {
        if (auto a = weak.lock()) {
            a->response = response;
            a->arrived = true;
        }
    };
    const std::vector<engine::WebFormField> message = {
        {"token", report->token},      {"channel", report->channel},
        {"text", report->text},        {"attachments", report->attachments},
        {"icon_emoji", report->emoji}, {"username", PRODUCT_NAME},
    };
    report->client->PostForm(report->host + MESSAGE_PATH, message, REQUEST_TIMEOUT_SECONDS, onAnswer);
    Answer* raw = answer.get();
    co_await engine::WaitUntil([raw] { return raw->arrived; });

    const engine::WebResponse& response = raw->response;
    engine::Log::Info("[SlackLogger] " + (response.body.empty()
                                              ? std::string("ERROR")
                                              : WithoutToken(response.body, report->token)));
    if (!response.Succeeded() || response.body.empty()) co_return;
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and stops below like an answer without "ts".
    const OrderedJson parsed = OrderedJson::parse(response.body, nullptr, false);
    const auto ts = parsed.is_object() ? parsed.find("ts") : parsed.end();
    if (!parsed.is_object() || ts == parsed.end() || !ts->is_string()) {
        engine::Log::Warning("[SlackLogger] the chat service's answer has no \"ts\"; no screenshot is sent");
        co_return;
    }
    const std::string threadId = ts->get<std::string>();
    co_await engine::WaitForEndOfFrame{};

    std::optional<std::string> png;
    if (const auto& capture = Capture()) png = capture();
    co_await engine::WaitForEndOfFrame{};

    if (png && !png->empty()) engine::AtomicFile::Write(report->screenshot, *png);
    co_await engine::WaitForSecondsRealtime{SCREENSHOT_SETTLE_SECONDS};

    auto read = engine::AtomicFile::Read(report->screenshot);
    std::error_code ec;
    // Removed before the status check so that a failed read leaves no file behind; the error code
    // keeps a failing removal from throwing.
    std::filesystem::remove(report->screenshot, ec);
    if (read.status != engine::AtomicFile::ReadStatus::Ok) co_return;

    const std::vector<engine::WebFormField> upload = {
        {"token", report->token},      {"thread_ts", threadId},    {"channels", report->channel},
        {"icon_emoji", report->emoji}, {"username", PRODUCT_NAME},
    };
    engine::WebFilePart file{"file", "screenshot.png", "image/png", std::move(read.bytes)};
    // Nothing waits for this answer and its result is ignored, so a failed upload is not logged
    // here.
    report->client->PostMultipart(report->host + UPLOAD_PATH, upload, file, REQUEST_TIMEOUT_SECONDS,
                                  [](const engine::WebResponse&) {});
}

}  // namespace Quillnest::Core
