// The error reporter against a fake chat service: one report per distinct
// error, the form fields in order, the screenshot in the thread, nothing
// without a channel or token, and the token in no log line.
#include "app/core/AppTestSupport.h"
#include "engine/DataPaths.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/PngEncoding.h"
#include "engine/web/DefaultWebClient.h"
#include "engine/web/FakeWebClient.h"
#include "support/ScratchDir.h"

#include <set>
#include <thread>

namespace app_test {
namespace {

using engine::FakeWebClient;
using Quillnest::BuildTools::BuildSetting;
using Quillnest::Core::App;
using Quillnest::Core::SlackLogger;

constexpr const char* kToken = "xoxb-test-token-0123456789abcdefghijklmnopqrstuvwxyzABCD";
constexpr const char* kHost = "https://chat.test";
const std::string kMessageUrl = std::string(kHost) + SlackLogger::MESSAGE_PATH;
const std::string kUploadUrl = std::string(kHost) + SlackLogger::UPLOAD_PATH;

class SlackLoggerTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::DataPaths::SetPersistent(scratch.path());
        Configure("#errors", kToken, kHost);
        client = std::make_shared<FakeWebClient>();
        engine::SetDefaultWebClient(client);
        captures = 0;
        SlackLogger::SetScreenCapture(
            [this] { return std::optional<std::string>("png-" + std::to_string(++captures)); });
    }
    void TearDown() override {
        SlackLogger::SetScreenCapture(nullptr);
        engine::SetDefaultWebClient(nullptr);
        engine::DataPaths::SetPersistent({});
        AppTest::TearDown();
    }
    void Configure(const std::string& channel, const std::string& token, const std::string& host) {
        BuildSetting s = BuildSetting::singleton();
        s._slack = channel;
        s._slack_token = token;
        s._slack_host = host;
        BuildSetting::Override(s);
    }
    App* StartedApp() {
        App* app = MakeApp();
        Step(20);
        return app;
    }
    std::vector<size_t> RequestsTo(const std::string& url) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < client->requests().size(); ++i)
            if (client->requests()[i].url == url) out.push_back(i);
        return out;
    }
    static std::vector<std::string> FieldNames(const FakeWebClient::Request& r) {
        std::vector<std::string> names;
        for (const auto& f : r.fields) names.push_back(f.name);
        return names;
    }
    static std::string Field(const FakeWebClient::Request& r, const std::string& name) {
        for (const auto& f : r.fields)
            if (f.name == name) return f.value;
        return "<absent>";
    }
    void AnswerMessages(const std::string& body) {
        for (size_t i : RequestsTo(kMessageUrl))
            if (!client->requests()[i].completed) client->Complete(i, engine::WebResponse{200, body, {}});
    }

    testing_support::ScratchDir scratch{"slack-logger"};
    std::shared_ptr<FakeWebClient> client;
    int captures = 0;
};

TEST_F(SlackLoggerTest, OneReportPerDistinctStackTrace) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A\nat B");
    app->slack()->SendToRemote("boom again", "at A\nat B");
    app->slack()->SendToRemote("other", "at C");
    EXPECT_EQ(RequestsTo(kMessageUrl).size(), 2u);
}

TEST_F(SlackLoggerTest, ErrorsWithoutStackTraceAreToldApartByText) {
    StartedApp();
    engine::Log::Error("first failure");
    engine::Log::Error("second failure");
    engine::Log::Error("first failure");
    EXPECT_EQ(RequestsTo(kMessageUrl).size(), 2u);
}

TEST_F(SlackLoggerTest, MessageFormFieldsInOrder) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    ASSERT_EQ(RequestsTo(kMessageUrl).size(), 1u);
    const auto& r = client->requests()[RequestsTo(kMessageUrl)[0]];
    EXPECT_EQ(FieldNames(r), (std::vector<std::string>{"token", "channel", "text", "attachments",
                                                       "icon_emoji", "username"}));
    EXPECT_EQ(Field(r, "token"), kToken);
    EXPECT_EQ(Field(r, "channel"), "#errors");
    EXPECT_EQ(Field(r, "text"), std::string("Exception Occured : linux v") + KESTRUN_VERSION + " Kestrun");
    EXPECT_EQ(Field(r, "icon_emoji"), ":kestrun:");
    const auto attachments = nlohmann::ordered_json::parse(Field(r, "attachments"));
    ASSERT_EQ(attachments.size(), 5u) << "condition, stack and the three device rows";
    EXPECT_EQ(attachments[0].dump(), R"({"color":"ff5040","title":"Exception type","text":"boom"})");
    EXPECT_EQ(attachments[1].dump(), R"({"color":"50ff40","title":"Callstack","text":"at A"})");
    EXPECT_EQ(attachments[2]["title"], "Device Name");
    EXPECT_EQ(attachments[3]["title"], "Device Model");
    EXPECT_EQ(attachments[4]["title"], "Operating System");
    EXPECT_EQ(attachments[4]["color"], "5040ff");
}

TEST(SlackLoggerTextTest, MessageTextNamesPlatformVersionAndProduct) {
    EXPECT_EQ(SlackLogger::MessageText("aos", "1.2.3", "Demo"), "Exception Occured : aos v1.2.3 Demo");
}

TEST_F(SlackLoggerTest, ScreenshotGoesIntoTheThread) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    AnswerMessages(R"({"ok":true,"ts":"1700000000.000100"})");
    Step(3 * 60);
    ASSERT_EQ(RequestsTo(kUploadUrl).size(), 1u);
    const auto& up = client->requests()[RequestsTo(kUploadUrl)[0]];
    EXPECT_EQ(FieldNames(up),
              (std::vector<std::string>{"token", "thread_ts", "channels", "icon_emoji", "username"}));
    EXPECT_EQ(Field(up, "thread_ts"), "1700000000.000100");
    EXPECT_EQ(up.file.fieldName, "file");
    EXPECT_EQ(up.file.fileName, "screenshot.png");
    EXPECT_EQ(up.file.contentType, "image/png");
    EXPECT_EQ(up.file.bytes, "png-1");
}

// Without a test's capture the reporter takes the engine's capture of the
// current frame: the upload is that frame's PNG, grabbed when the report
// reaches its picture, and a run that draws no frames uploads nothing.
class SlackLoggerFrameCaptureTest : public SlackLoggerTest {
  protected:
    void SetUp() override {
        SlackLoggerTest::SetUp();
        SlackLogger::SetScreenCapture(nullptr);
        engine::SetPngEncoder([](const std::vector<unsigned char>& rgba, int w, int h) {
            std::vector<unsigned char> out = {'P', static_cast<unsigned char>(w),
                                              static_cast<unsigned char>(h)};
            out.insert(out.end(), rgba.begin(), rgba.end());
            return out;
        });
    }
    void TearDown() override {
        engine::SetFrameGrabber({});
        engine::SetPngEncoder({});
        SlackLoggerTest::TearDown();
    }
    std::vector<std::string> Uploads() const {
        std::vector<std::string> bytes;
        for (size_t i : RequestsTo(kUploadUrl)) bytes.push_back(client->requests()[i].file.bytes);
        return bytes;
    }
};

TEST_F(SlackLoggerFrameCaptureTest, UploadsTheFrameOnScreenWhenThePictureIsTaken) {
    unsigned char shade = 0;
    engine::SetFrameGrabber([&shade]() -> std::optional<engine::FramePixels> {
        return engine::FramePixels{2, 1, {shade, 1, 2, 255, shade, 3, 4, 255}};
    });
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    shade = 7;  // what is on screen once the answer has come
    AnswerMessages(R"({"ok":true,"ts":"1"})");
    Step(3 * 60);
    const std::string expected = {'P', 2, 1, 7, 1, 2, '\xff', 7, 3, 4, '\xff'};
    EXPECT_EQ(Uploads(), (std::vector<std::string>{expected}));
}

TEST_F(SlackLoggerFrameCaptureTest, ARunThatDrawsNoFramesUploadsNothing) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    AnswerMessages(R"({"ok":true,"ts":"1"})");
    Step(3 * 60);
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(RequestsTo(kMessageUrl).size(), 1u) << "the message itself still went";
}

TEST_F(SlackLoggerFrameCaptureTest, AWrongSizedGrabIsNoPicture) {
    engine::SetFrameGrabber([]() -> std::optional<engine::FramePixels> {
        return engine::FramePixels{4, 4, {1, 2, 3, 4}};
    });
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    AnswerMessages(R"({"ok":true,"ts":"1"})");
    Step(3 * 60);
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(SlackLoggerTest, ReportsInFlightKeepTheirOwnScreenshots) {
    App* app = StartedApp();
    app->slack()->SendToRemote("one", "at A");
    app->slack()->SendToRemote("two", "at B");
    Step();
    AnswerMessages(R"({"ok":true,"ts":"1"})");
    Step(3 * 60);
    ASSERT_EQ(RequestsTo(kUploadUrl).size(), 2u);
    std::set<std::string> bytes;
    for (size_t i : RequestsTo(kUploadUrl)) bytes.insert(client->requests()[i].file.bytes);
    EXPECT_EQ(bytes, (std::set<std::string>{"png-1", "png-2"})) << "neither overwrote the other's file";
}

TEST_F(SlackLoggerTest, AnswerWithoutTsEndsTheReportWithOneLine) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    AnswerMessages(R"({"ok":false,"error":"not_in_channel"})");
    Step(3 * 60);
    EXPECT_TRUE(RequestsTo(kUploadUrl).empty());
    EXPECT_EQ(CountLogged("has no \"ts\""), 1u);
    EXPECT_EQ(captures, 0) << "no screenshot is taken";
}

TEST_F(SlackLoggerTest, FailedAnswerLogsErrorAndSendsNoScreenshot) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    client->TimeOutPending();
    Step(3 * 60);
    EXPECT_TRUE(RequestsTo(kUploadUrl).empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[SlackLogger] ERROR"));
}

TEST_F(SlackLoggerTest, TokenIsInNoLogLine) {
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    Step();
    // A service that echoes the request back must not put the token in the log.
    AnswerMessages(std::string(R"({"ok":true,"ts":"1","echo":")") + kToken + "\"}");
    Step(3 * 60);
    ASSERT_FALSE(RequestsTo(kUploadUrl).empty());
    for (const auto& e : logs_) EXPECT_EQ(e.message.find(kToken), std::string::npos) << e.message;
}

struct OffCase {
    const char* name;
    const char* channel;
    const char* token;
    const char* host;
};

class SlackLoggerOffTest : public SlackLoggerTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(SlackLoggerOffTest, NothingIsSent) {
    Configure(GetParam().channel, GetParam().token, GetParam().host);
    App* app = StartedApp();
    app->slack()->SendToRemote("boom", "at A");
    // Decided once: a channel set later is not read again.
    Configure("#errors", kToken, kHost);
    app->slack()->SendToRemote("boom", "at B");
    Step(3);
    EXPECT_TRUE(client->requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SlackLoggerOffTest,
    ::testing::Values(OffCase{"EmptyChannel", "", kToken, kHost}, OffCase{"EmptyToken", "#errors", "", kHost},
                      OffCase{"PlainHttpToTheInternet", "#errors", kToken, "http://chat.test"},
                      OffCase{"LoopbackLookalike", "#errors", kToken, "http://127.0.0.1.chat.test"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlackLoggerAddressTest, HttpsOrLoopbackOnly) {
    EXPECT_TRUE(SlackLogger::IsAllowedAddress("https://slack.com"));
    EXPECT_TRUE(SlackLogger::IsAllowedAddress("http://127.0.0.1:8080"));
    EXPECT_TRUE(SlackLogger::IsAllowedAddress("http://localhost"));
    EXPECT_FALSE(SlackLogger::IsAllowedAddress("http://slack.com"));
    EXPECT_FALSE(SlackLogger::IsAllowedAddress("http://localhost.evil.test"));
    EXPECT_FALSE(SlackLogger::IsAllowedAddress("ftp://127.0.0.1"));
}

TEST_F(SlackLoggerTest, ErrorFromAnotherThreadIsReportedOnTheMainThread) {
    StartedApp();
    std::thread([] { engine::Log::Error("worker failure"); }).join();
    EXPECT_TRUE(RequestsTo(kMessageUrl).empty()) << "no routine started off the main thread";
    Step();
    EXPECT_EQ(RequestsTo(kMessageUrl).size(), 1u);
}

TEST_F(SlackLoggerTest, ASecondAppDoesNotReportTwice) {
    StartedApp();
    MakeApp("Second");
    engine::Log::Error("boom");
    EXPECT_EQ(RequestsTo(kMessageUrl).size(), 1u);
}

}  // namespace
}  // namespace app_test
