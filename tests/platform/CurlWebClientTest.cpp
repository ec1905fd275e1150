// The libcurl client against a server on 127.0.0.1 started by the test: plain
// HTTP, and HTTPS with a self-signed certificate the client is told to trust.
// Answers arrive on the main thread in a later engine frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/EchoServer.h"
#include "platform/web/CurlWebClient.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Tests build a client, start a request through Await and check the WebResponse that comes back.
// Await steps engine frames while it waits, because the answer is delivered by those frames and
// not by the request call, so the fixture's engine has to exist first. The echo server replies
// with JSON describing the request it received, which Body parses for comparison. Two derived
// fixtures reuse the same loop: one sends each kind of request with a library that cannot be
// found, the other makes a throwaway certificate for HTTPS.
const fs::path kServerScript =
    fs::path(KESTRUN_SOURCE_ASSETS).parent_path() / "tests" / "platform" / "web_echo_server.py";

class CurlWebClientTest : public ::testing::Test {
  protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }
    void TearDown() override { engine_.reset(); }

    // Steps frames until the answer arrives (or 15 s of real time pass).
    std::optional<engine::WebResponse> Await(const std::function<void(engine::WebCallback)>& start,
                                             bool* answeredInCall = nullptr) {
        // The callback below captures these locals by reference, so it may only run while Await is
        // still waiting. The requests here use time limits of 10 or less, which keeps their
        // answers ahead of the 15 s cut-off.
        std::optional<engine::WebResponse> got;
        bool stepping = false;
        bool inCall = false;
        start([&](const engine::WebResponse& r) {
            // stepping is still false until start returns, so an answer given inside the request
            // call itself records true here.
            inCall = !stepping;
            got = r;
            EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "answers come on the main thread";
        });
        stepping = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!got && std::chrono::steady_clock::now() < until) {
            engine_->Step(1.0 / 60.0);
            // Each step advances the engine by 1/60 s while about 5 ms of real time passes; the
            // sleep leaves time for the network without spinning a core.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also false when no answer came at all, so callers check the returned optional before
        // trusting it.
        if (answeredInCall) *answeredInCall = inCall;
        return got;
    }

    static nlohmann::json Body(const engine::WebResponse& r) {
        // The last argument turns parse exceptions off: a body that is not JSON gives a discarded
        // value instead of throwing out of the test.
        return nlohmann::json::parse(r.body, nullptr, false);
    }

    std::unique_ptr<engine::Engine> engine_;
    // Taken when the fixture is constructed, on the same thread that later runs the test body and
    // steps the engine.
    std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(CurlWebClientTest, GetAnswersInALaterFrame) {
    platform_test::EchoServer server({});
    ASSERT_GT(server.port(), 0) << "the echo server did not start";
    platform::CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/hello";
    // Starts as true so the check below passes only if Await really wrote false.
    bool inCall = true;
    auto r = Await([&](engine::WebCallback done) { client.Get(url, 10, done); }, &inCall);
    ASSERT_TRUE(r);
    EXPECT_FALSE(inCall) << "never inside the call that started it";
    EXPECT_TRUE(r->Succeeded()) << r->error;
    EXPECT_EQ(Body(*r)["method"], "GET");
    EXPECT_EQ(Body(*r)["path"], "/hello");
}

TEST_F(CurlWebClientTest, FormFieldsAreEncodedInOrder) {
    platform_test::EchoServer server({});
    ASSERT_GT(server.port(), 0);
    platform::CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/form";
    auto r = Await([&](engine::WebCallback done) {
        client.PostForm(url, {{"token", "a&b=c"}, {"channel", "#errors"}, {"text", "한 줄"}}, 10, done);
    });
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Succeeded()) << r->error;
    EXPECT_EQ(Body(*r)["content_type"], "application/x-www-form-urlencoded");
    // The separators stay bare while the values are escaped: & becomes %26, = becomes %3D, #
    // becomes %23 and a space %20 rather than +. Each Hangul syllable is three UTF-8 bytes, so 한
    // turns into %ED%95%9C. The field order is not alphabetical, so sorting the fields would fail
    // here.
    EXPECT_EQ(Body(*r)["body"], "token=a%26b%3Dc&channel=%23errors&text=%ED%95%9C%20%EC%A4%84");
}

TEST_F(CurlWebClientTest, MultipartCarriesFieldsAndTheFile) {
    platform_test::EchoServer server({});
    ASSERT_GT(server.port(), 0);
    platform::CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/upload";
    // The length is given because the data holds a zero byte. Built from the bare literal, the
    // string would stop after the first 8 bytes and lose "bytes"; with 14 it keeps 8 + 1 + 5.
    engine::WebFilePart file{"file", "screenshot.png", "image/png",
                             std::string("\x89PNG\r\n\x1a\n\0bytes", 14)};
    auto r = Await([&](engine::WebCallback done) {
        client.PostMultipart(url, {{"thread_ts", "1.5"}, {"channels", "#errors"}}, file, 10, done);
    });
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Succeeded()) << r->error;
    const nlohmann::json body = Body(*r);
    // rfind with position 0 can only match at the very start, so this is a prefix test; the
    // boundary text after it is left open.
    EXPECT_EQ(body["content_type"].get<std::string>().rfind("multipart/form-data; boundary=", 0), 0u);
    const std::string text = body["body"];
    const size_t ts = text.find("name=\"thread_ts\"");
    const size_t channels = text.find("name=\"channels\"");
    const size_t part = text.find("name=\"file\"; filename=\"screenshot.png\"");
    // These must stop the test before the order checks: npos is the largest size_t, so a missing
    // later part would still compare as "after" the earlier one.
    ASSERT_NE(ts, std::string::npos);
    ASSERT_NE(channels, std::string::npos);
    ASSERT_NE(part, std::string::npos);
    EXPECT_LT(ts, channels);
    EXPECT_LT(channels, part);
    EXPECT_NE(text.find("Content-Type: image/png"), std::string::npos);
    EXPECT_NE(text.find(std::string("\x89PNG\r\n\x1a\n\0bytes", 14)), std::string::npos) << "the bytes whole";
}

TEST_F(CurlWebClientTest, ErrorStatusIsAnAnswerNotASuccess) {
    platform_test::EchoServer server({});
    ASSERT_GT(server.port(), 0);
    platform::CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/missing";
    auto r = Await([&](engine::WebCallback done) { client.Get(url, 10, done); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    // An empty error means the exchange itself worked. Succeeded() must therefore look at the
    // status too, or a 404 would pass for a success.
    EXPECT_TRUE(r->error.empty());
    EXPECT_FALSE(r->Succeeded());
}

TEST_F(CurlWebClientTest, SlowServerTimesOut) {
    platform_test::EchoServer server({});
    ASSERT_GT(server.port(), 0);
    platform::CurlWebClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/slow";
    const auto start = std::chrono::steady_clock::now();
    auto r = Await([&](engine::WebCallback done) { client.Get(url, 0.5, done); });
    ASSERT_TRUE(r);
    // Status 0 stands for no HTTP reply, which sets a timeout apart from an error status sent by
    // the server.
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->error, "timed out");
    // Far above the 0.5 s limit to allow for a busy machine, yet well under Await's 15 s, so it is
    // the client's own limit that ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(CurlWebClientTest, NobodyListeningIsAFailure) {
    platform::CurlWebClient client;
    // Nothing is expected to listen on port 1, so the connection fails without a server having to
    // be started.
    auto r = Await([&](engine::WebCallback done) { client.Get("http://127.0.0.1:1/", 5, done); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_FALSE(r->error.empty());
}

TEST_F(CurlWebClientTest, OtherSchemesAreRefused) {
    testing_support::ScratchDir scratch("curl-scheme");
    platform::CurlWebClient client;
    const std::string url = "file://" + (scratch / "secret.txt").string();
    auto r = Await([&](engine::WebCallback done) { client.Get(url, 5, done); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_FALSE(r->error.empty());
}

// Without libcurl on the machine the client still answers every request, as a
// failure in a later frame, and says why once rather than on every request.
struct MissingLibraryCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(platform::CurlWebClient&, engine::WebCallback)> send;
};

// The base fixture brings the engine and Await; the parameter interface adds GetParam, which picks
// the request kind.
class CurlWithoutLibraryTest : public CurlWebClientTest,
                               public ::testing::WithParamInterface<MissingLibraryCase> {
  protected:
    // A name no library has, fresh for each test so the once-per-name log line
    // is seen again when the tests repeat.
    static std::string MissingLibraryName() {
        // Outlives the single test, so the cases of one run ask for names numbered 1, 2, 3 and so
        // on.
        static int serial = 0;
        return "libkestrun-no-such-curl-" + std::to_string(++serial) + ".so";
    }
};

TEST_P(CurlWithoutLibraryTest, RequestFailsInALaterFrameWithOneLogLine) {
    std::vector<std::string> lines;
    // Subscribed before the client is built, so a line logged during construction would be counted
    // as well. The tag filter keeps other messages out of the count.
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.message.find("[CurlWebClient]") != std::string::npos) lines.push_back(e.message);
    });
    platform::CurlWebClient::Options options;
    options.library = MissingLibraryName();
    platform::CurlWebClient client(options);
    // The second attempt shows that a client whose library is missing goes on answering, and that
    // it adds no further log line.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool inCall = true;
        auto r = Await([&](engine::WebCallback done) { GetParam().send(client, done); }, &inCall);
        ASSERT_TRUE(r) << "attempt " << attempt;
        EXPECT_FALSE(inCall);
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->error, "no web client");
        EXPECT_FALSE(r->Succeeded());
    }
    engine::Log::Unsubscribe(id);
    // Stops the test on an empty list, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << "one line for the missing library, not one per request";
    EXPECT_NE(lines[0].find(options.library), std::string::npos);
    EXPECT_NE(lines[0].find("no web client"), std::string::npos);
}

// One case for each way of sending. The address in them plays no part in the result, as the
// expected error is the missing library and not a failed connection.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CurlWithoutLibraryTest,
    ::testing::Values(MissingLibraryCase{"Get",
                                         [](platform::CurlWebClient& c, engine::WebCallback done) {
                                             c.Get("http://127.0.0.1:1/", 5, std::move(done));
                                         }},
                      MissingLibraryCase{
                          "Form",
                          [](platform::CurlWebClient& c, engine::WebCallback done) {
                              c.PostForm("http://127.0.0.1:1/", {{"a", "b"}}, 5, std::move(done));
                          }},
                      MissingLibraryCase{"Multipart",
                                         [](platform::CurlWebClient& c, engine::WebCallback done) {
                                             c.PostMultipart(
                                                 "http://127.0.0.1:1/", {{"a", "b"}},
                                                 engine::WebFilePart{"file", "f.txt", "text/plain", "x"}, 5,
                                                 std::move(done));
                                         }}),
    [](const ::testing::TestParamInfo<MissingLibraryCase>& info) { return std::string(info.param.name); });

class CurlHttpsTest : public CurlWebClientTest {
  protected:
    void SetUp() override {
        CurlWebClientTest::SetUp();
        // -nodes leaves the key without a passphrase, so nothing prompts. The tests reach the
        // server by address, and a host check compares an address with the IP entries of
        // subjectAltName, hence the extension. The paths are quoted for spaces, and with the
        // output discarded only the exit code tells the outcome.
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (scratch / "key.pem").string() + "' -out '" + (scratch / "cert.pem").string() +
            "' >/dev/null 2>&1";
        // Also taken when the shell finds no openssl, which gives a non-zero exit code. Skipping
        // in SetUp keeps the test body from running.
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate here";
    }
    // A member, so the directory exists before SetUp writes into it and outlives the server that
    // each test holds as a local.
    testing_support::ScratchDir scratch{"curl-https"};
};

TEST_F(CurlHttpsTest, TrustedSelfSignedServerAnswers) {
    platform_test::EchoServer server(
        {"--cert", (scratch / "cert.pem").string(), "--key", (scratch / "key.pem").string()});
    ASSERT_GT(server.port(), 0);
    // A self-signed certificate is its own issuer, so naming the server's certificate file as
    // trusted is enough for the check to pass.
    platform::CurlWebClient client({(scratch / "cert.pem").string()});
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/secure-form";
    auto r = Await([&](engine::WebCallback done) {
        client.PostForm(url, {{"channel", "#errors"}}, 10, done);
    });
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Succeeded()) << r->error;
    EXPECT_EQ(Body(*r)["body"], "channel=%23errors");
}

TEST_F(CurlHttpsTest, UntrustedCertificateIsRefused) {
    platform_test::EchoServer server(
        {"--cert", (scratch / "cert.pem").string(), "--key", (scratch / "key.pem").string()});
    ASSERT_GT(server.port(), 0);
    // Server and certificate are set up as in the test above and only the trust differs, so the
    // refusal is not down to the host name or the dates.
    platform::CurlWebClient client;  // the system's authorities only
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    auto r = Await([&](engine::WebCallback done) { client.Get(url, 10, done); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_FALSE(r->error.empty());
}

}  // namespace
