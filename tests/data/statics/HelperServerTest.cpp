/*
 * Drives Helper::LoadFromServer with a fake web client, shipped fixture tables and a temporary
 * data folder. A load fetches the version list, downloads the tables whose listed version is not
 * shipped, parses the set, saves the versions and reports through a callback. If the list or any
 * table fails, the shipped tables are used as a whole and the callback still receives true. A load
 * with a client and an address moves on only as frames are stepped, so those tests call Start and
 * then RunFor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/RecordingParser.h"
#include "data/statics/StaticsTest.h"
#include "data/statics/Upgrade.h"
#include "engine/DataPaths.h"
#include "engine/Resources.h"
#include "engine/web/FakeWebClient.h"

namespace {

using namespace Quillnest::Statics;
namespace fs = std::filesystem;

// Must equal the address and build code given to SetContentServer in SetUp, joined by a slash. The
// canned answers are stored under it, so a mismatch would leave requests unanswered until they
// time out.
constexpr const char* kBase = "https://content.example/build7";
// The text differs from the shipped "Complete!", so reading this one row tells which source the
// table came from.
constexpr const char* kLocale3 =
    R"([{"id": 0, "key": ""}, {"id": 1, "key": "RESULT_COMPLETE", "en": "Server text"}])";

class HelperServerTest : public statics_test::StaticsTest {
  protected:
    void SetUp() override {
        StaticsTest::SetUp();
        engine::Resources::SetRoots({std::string(KESTRUN_TEST_FIXTURES) + "/data/statics/server_shipped"});
        // Named after the running test, so tests in this file do not share a folder.
        dataDir_ = fs::temp_directory_path() /
                   ("kestrun_helper_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since some tests check whether
        // versions.txt exists or what it holds.
        fs::remove_all(dataDir_);
        engine::DataPaths::SetPersistent(dataDir_);
        parser_ = std::make_shared<statics_test::RecordingParser>();
        helper_ = Helper::Init(parser_);
        helper_->SetContentServer("https://content.example", "build7");
        client_ = std::make_shared<engine::FakeWebClient>();
    }
    void TearDown() override {
        // Resets the global path before the folder goes, so that nothing later is pointed at a
        // deleted directory.
        engine::DataPaths::SetPersistent({});
        fs::remove_all(dataDir_);
        StaticsTest::TearDown();
    }
    // The path starts with a slash and is appended to kBase. A request with no registered answer
    // stays pending, which is how the time-out tests work.
    void Answer(const std::string& path, int status, std::string body) {
        client_->SetResponse(std::string(kBase) + path, engine::WebResponse{status, std::move(body), {}});
    }
    void Start() {
        // The callback writes into the fixture, so the fixture must outlive the load. Counting the
        // calls exposes a second report, which result_ alone would hide.
        helper_->LoadFromServer(client_, [this](bool ok) {
            result_ = ok;
            ++callbacks_;
        });
    }
    // Steps until the loader reports, at most `seconds` of frames.
    void RunFor(double seconds) {
        // Counts 60 frames to the second and drops any fraction: 14.5 seconds is 870 steps. Once
        // result_ is set this returns without stepping at all.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !result_; ++i) Step();
    }
    // The marker keeps a missing row apart from a row whose text is empty.
    std::string LocaleText() const {
        const Locale* row = DataBase::Get<Locale>("RESULT_COMPLETE");
        return row ? row->en : std::string("<none>");
    }

    fs::path dataDir_;
    std::shared_ptr<statics_test::RecordingParser> parser_;
    Helper* helper_ = nullptr;
    std::shared_ptr<engine::FakeWebClient> client_;
    std::optional<bool> result_;
    int callbacks_ = 0;
};

TEST_F(HelperServerTest, AddressIsTheServerAndTheBuildCode) {
    EXPECT_EQ(helper_->URL(), kBase);
}

// Locale 3 is not shipped and is downloaded; Upgrade 2 is, so it is read locally and no request
// for it may appear in the list.
TEST_F(HelperServerTest, DownloadsTablesWhoseVersionIsNotShipped) {
    Answer("/versions.json", 200, R"({"Locale": 3, "Upgrade": 2})");
    Answer("/Locale/data.json", 200, kLocale3);
    Start();
    RunFor(2);
    EXPECT_EQ(result_, true);
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(client_->RequestedUrls(), (std::vector<std::string>{std::string(kBase) + "/versions.json",
                                                                  std::string(kBase) + "/Locale/data.json"}));
    EXPECT_EQ(parser_->parsed, (std::vector<std::string>{"Locale", "Upgrade"}));
    EXPECT_EQ(LocaleText(), "Server text");
    EXPECT_EQ(DataBase::Get<Upgrade>(2)->cost, "1,250");  // shipped Upgrade_2
    EXPECT_EQ(helper_->staticVersions(), R"({"Locale":3,"Upgrade":2})");

    // The saved text has no spaces although the server's answer had them, so it is written out
    // anew from the accepted versions rather than copied from the response.
    std::ifstream saved(dataDir_ / "versions.txt");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str(), R"({"Locale":3,"Upgrade":2})");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "path " + (dataDir_ / "versions.txt").string()));
}

// The answer is already waiting and Upgrade 2 needs no download, yet the callback must not run
// inside LoadFromServer. Callers with a client and an address can therefore finish their own setup
// after the call.
TEST_F(HelperServerTest, CompletionArrivesOnALaterFrameNotInsideTheCall) {
    Answer("/versions.json", 200, R"({"Upgrade": 2})");
    Start();
    EXPECT_FALSE(result_.has_value());
    RunFor(1);
    EXPECT_EQ(result_, true);
}

// Names in the version list come from outside and would become part of addresses and file paths,
// so they are matched against the known tables first. The two unknown ones are logged and left out
// of the saved versions; the load goes on with Locale.
TEST_F(HelperServerTest, UnknownTableNamesNeverReachAnAddressOrThePath) {
    Answer("/versions.json", 200, R"({"../../secrets": 1, "Upgrade?x=1": 1, "Locale": 3})");
    Answer("/Locale/data.json", 200, kLocale3);
    Start();
    RunFor(2);
    EXPECT_EQ(result_, true);
    for (const std::string& url : client_->RequestedUrls()) {
        EXPECT_EQ(url.find("secrets"), std::string::npos) << url;
        EXPECT_EQ(url.find("Upgrade"), std::string::npos) << url;
    }
    EXPECT_EQ(parser_->parsed, std::vector<std::string>{"Locale"});
    EXPECT_EQ(CountLogged("알 수 없는 테이블"), 2u);
    EXPECT_EQ(helper_->staticVersions(), R"({"Locale":3})");
}

// The name becomes the test's suffix, so it has to be unique and made of characters GoogleTest
// accepts.
struct FailedVersions {
    const char* name;
    int status;
    const char* body;
};

class HelperServerVersionsFailure : public HelperServerTest,
                                    public ::testing::WithParamInterface<FailedVersions> {};

// Falling back counts as success, hence true. The single request shows that no table is asked for
// once the list has failed.
TEST_P(HelperServerVersionsFailure, FallsBackToTheShippedTables) {
    Answer("/versions.json", GetParam().status, GetParam().body);
    Start();
    RunFor(2);
    EXPECT_EQ(result_, true);
    EXPECT_EQ(LocaleText(), "Complete!");  // the shipped Locale_2
    EXPECT_EQ(client_->requests().size(), 1u);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[Helper.Co_LoadFromServer]"));
}

// The first body is a usable list, so only status 500 can reject it. The second is valid JSON of
// the wrong shape.
INSTANTIATE_TEST_SUITE_P(Cases, HelperServerVersionsFailure,
                         ::testing::Values(FailedVersions{"ServerError", 500, R"({"Locale": 3})"},
                                           FailedVersions{"NotAnObject", 200, R"(["Locale", 3])"},
                                           FailedVersions{"NotJson", 200, "<html>oops</html>"},
                                           FailedVersions{"Empty", 200, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperServerTest, VersionsThatNeverArriveTimeOutAfterFifteenSeconds) {
    Start();
    // No answer is registered. After 870 frames the load must still be waiting; 60 more make 930,
    // past the 900 frames that fifteen seconds take.
    RunFor(14.5);
    EXPECT_FALSE(result_.has_value());
    RunFor(1.0);
    EXPECT_EQ(result_, true);
    EXPECT_EQ(LocaleText(), "Complete!");
    // A late answer after the time-out changes nothing.
    client_->Complete(0, engine::WebResponse{200, R"({"Locale": 3})", {}});
    // Steps directly because RunFor does nothing once result_ is set.
    Step(3);
    EXPECT_EQ(callbacks_, 1);
}

// Status 0 with an error text stands for a request that got no HTTP response; the other cases fail
// by status or by body.
struct FailedTable {
    const char* name;
    int status;
    const char* body;
    const char* error;
};

class HelperServerTableFailure : public HelperServerTest,
                                 public ::testing::WithParamInterface<FailedTable> {};

// One bad table rejects the whole download. Each name is parsed just once, so parsing must wait
// until all downloads have been accepted. With no versions.txt written, no record of Locale 3 is
// left behind.
TEST_P(HelperServerTableFailure, FallsBackToTheShippedTablesAsAWhole) {
    Answer("/versions.json", 200, R"({"Upgrade": 2, "Locale": 3})");
    client_->SetResponse(std::string(kBase) + "/Locale/data.json",
                         engine::WebResponse{GetParam().status, GetParam().body, GetParam().error});
    Start();
    RunFor(2);
    EXPECT_EQ(result_, true);
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(LocaleText(), "Complete!");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "table: Locale"));
    // Nothing from the failed download was parsed, and the shipped set is in use.
    EXPECT_EQ(parser_->parsed, (std::vector<std::string>{"Locale", "Upgrade"}));
    EXPECT_EQ(helper_->staticVersions(), R"({"Locale":2,"Upgrade":2})");
    EXPECT_FALSE(fs::exists(dataDir_ / "versions.txt"));
}

// Status 200 is not enough: a sign-in page, a bare object and a header without rows all have to be
// refused before they replace the shipped table.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelperServerTableFailure,
    ::testing::Values(FailedTable{"NotFound", 404, "", ""}, FailedTable{"EmptyAnswer", 200, "", ""},
                      FailedTable{"NetworkError", 0, "", "could not connect"},
                      FailedTable{"HtmlPage", 200, "<html><body>Sign in</body></html>", ""},
                      FailedTable{"NotAnArray", 200, R"({"id": 1, "key": "A"})", ""},
                      FailedTable{"HeaderOnly", 200, R"([{"id": 0, "key": ""}])", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The list arrives but the table does not, so this covers the wait of the second stage: pending
// after 840 frames, given up by 960. A failed table is logged as an error, a failed list only as a
// warning.
TEST_F(HelperServerTest, TableThatNeverArrivesTimesOut) {
    Answer("/versions.json", 200, R"({"Locale": 3})");
    Start();
    RunFor(14);
    EXPECT_FALSE(result_.has_value());
    RunFor(2);
    EXPECT_EQ(result_, true);
    EXPECT_EQ(LocaleText(), "Complete!");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no answer in time"));
}

// With nothing to wait for, the callback runs inside the call, unlike a normal load, so no frames
// are stepped here.
TEST_F(HelperServerTest, WithoutAClientOrAnAddressLoadsTheShippedTablesAtOnce) {
    helper_->LoadFromServer(nullptr, [this](bool ok) { result_ = ok; });
    EXPECT_EQ(result_, true);
    EXPECT_EQ(LocaleText(), "Complete!");

    // Clears the tables and the result, so the second half cannot pass on what the first half
    // loaded.
    DataBase::Reset();
    result_.reset();
    helper_->SetContentServer("", "build7");
    Start();
    EXPECT_EQ(result_, true);
    EXPECT_TRUE(client_->requests().empty());
}

}  // namespace
