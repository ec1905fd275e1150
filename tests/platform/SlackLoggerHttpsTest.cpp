// The error reporter end to end over the real HTTP client: a chat service
// stand-in on 127.0.0.1 speaking HTTPS with a self-signed certificate that the
// client is told to trust. An error logged by the game is posted once, with
// its form fields in order, and the screenshot goes into the message's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/core/App.h"
#include "app/core/AppServices.h"
#include "app/core/BuildSetting.h"
#include "app/core/SlackLogger.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/web/DefaultWebClient.h"
#include "platform/web/CurlWebClient.h"
#include "platform/EchoServer.h"
#include "support/ScratchDir.h"

namespace {

using Quillnest::BuildTools::BuildSetting;
using Quillnest::Core::SlackLogger;

constexpr const char* kToken = "xoxb-https-test-token-0123456789abcdefghijklmnopqrstuvwx";

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

std::vector<std::string> FormNames(const std::string& body) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        names.push_back(body.substr(start, body.find('=', start) - start));
        start = end + 1;
    }
    return names;
}

class SlackLoggerHttpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (scratch / "key.pem").string() + "' -out '" + (scratch / "cert.pem").string() +
            "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate here";
        engine::Log::SetConsoleOutput(false);
        logId = engine::Log::Subscribe([this](const engine::LogEntry& e) { logs.push_back(e.message); });
        engine::DataPaths::SetPersistent(scratch / "data");
        // Only the start-up steps the reporter needs: the tables "load" at once.
        auto services = std::make_shared<Quillnest::Core::AppServices>();
        services->loadStaticTables = [](std::function<void(bool)> done) {
            done(true);
            return true;
        };
        Quillnest::Core::SetAppServices(services);
        SlackLogger::SetScreenCapture([] { return std::optional<std::string>("\x89PNG-test-bytes"); });
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::SetDefaultWebClient(nullptr);
        SlackLogger::SetScreenCapture(nullptr);
        Quillnest::Core::SetAppServices(nullptr);
        BuildSetting::Reset();
        engine::DataPaths::SetPersistent({});
        engine::Log::Unsubscribe(logId);
        engine::Log::SetConsoleOutput(true);
    }
    void StepUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine_->Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    testing_support::ScratchDir scratch{"slack-https"};
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> logs;
    int logId = 0;
};

TEST_F(SlackLoggerHttpsTest, ErrorIsPostedOnceWithItsScreenshotInTheThread) {
    const auto requestLog = scratch / "requests.jsonl";
    platform_test::EchoServer server({"--cert", (scratch / "cert.pem").string(), "--key",
                                      (scratch / "key.pem").string(), "--log", requestLog.string()});
    ASSERT_GT(server.port(), 0);
    BuildSetting settings;
    settings._dev = true;
    settings._code = "kestrun";
    settings._slack = "#errors";
    settings._slack_token = kToken;
    settings._slack_host = "https://127.0.0.1:" + std::to_string(server.port());
    BuildSetting::Override(settings);
    engine::SetDefaultWebClient(std::make_shared<platform::CurlWebClient>(
        platform::CurlWebClient::Options{(scratch / "cert.pem").string()}));

    engine::GameObject::Create("App")->AddComponent<Quillnest::Core::App>();
    engine_->Step(1.0 / 60.0);
    engine::Log::Error("[Test] something broke");
    engine::Log::Error("[Test] something broke");
    StepUntil([&] { return ReadLines(requestLog).size() >= 2; });
    // Anything more would have had time to arrive.
    for (int i = 0; i < 30; ++i) engine_->Step(1.0 / 60.0);

    const auto requests = ReadLines(requestLog);
    ASSERT_EQ(requests.size(), 2u) << "one message and one upload";
    EXPECT_EQ(requests[0]["path"], "/api/chat.postMessage");
    EXPECT_EQ(
        FormNames(requests[0]["body"]),
        (std::vector<std::string>{"token", "channel", "text", "attachments", "icon_emoji", "username"}));
    EXPECT_EQ(requests[1]["path"], "/api/files.upload");
    const std::string upload = requests[1]["body"];
    EXPECT_NE(upload.find("1700000000.000100"), std::string::npos)
        << "the reply goes into the message's thread";
    EXPECT_NE(upload.find("filename=\"screenshot.png\""), std::string::npos);
    EXPECT_NE(upload.find("PNG-test-bytes"), std::string::npos);
    for (const auto& line : logs) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

}  // namespace
