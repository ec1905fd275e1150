// The content-server loader of Helper: versions first, then every table whose
// version is not shipped, each request with its own time-out. Tables are parsed
// only once all of them arrived, so a failed download (no answer, an error, or
// an answer that is not a table) never leaves a mix of server and shipped rows:
// it falls back to the shipped tables as a whole.
#include <utility>
#include <vector>

#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "engine/AtomicFile.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Statics {

namespace {

// One request's answer, shared with the client's callback so that a late
// answer after our own time-out lands here harmlessly.
struct PendingAnswer {
    bool done = false;
    engine::WebResponse response;
};

std::shared_ptr<PendingAnswer> Request(engine::WebClient& client, const std::string& url) {
    auto pending = std::make_shared<PendingAnswer>();
    client.Get(url, Helper::SERVER_TIMEOUT_SECONDS, [pending](const engine::WebResponse& response) {
        pending->done = true;
        pending->response = response;
    });
    return pending;
}

// Outside text in a log line: quoted and escaped, so it cannot forge lines.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

std::string Describe(const PendingAnswer& answer) {
    if (!answer.done) return "no answer in time";
    if (!answer.response.error.empty()) return Quoted(answer.response.error);
    if (!answer.response.Succeeded()) return "status " + std::to_string(answer.response.status);
    return "empty answer";
}

bool Usable(const PendingAnswer& answer) {
    return answer.done && answer.response.Succeeded() && !answer.response.body.empty();
}

// A table answer counts only when it reads as a table: a 200 with a proxy's or
// a login page's HTML must not replace the shipped rows with nothing.
std::string TableProblem(const PendingAnswer& answer) {
    if (!Usable(answer)) return Describe(answer);
    if (!DataBase::IsTableText(answer.response.body)) return "not a table";
    return {};
}

}  // namespace

engine::Routine Helper::Co_LoadFromServer(std::shared_ptr<Helper> self,
                                          std::shared_ptr<engine::WebClient> client,
                                          LoadingListener callback) {
    const std::string versionsUrl = url_ + SEP + VERSION + POST_FIX;
    std::shared_ptr<PendingAnswer> versionsAnswer = Request(*client, versionsUrl);
    double left = SERVER_TIMEOUT_SECONDS;
    while (!versionsAnswer->done && left > 0) {
        co_await engine::NextFrame{};
        left -= engine::Time::UnscaledDeltaTime();
    }
    nlohmann::ordered_json versions;
    if (Usable(*versionsAnswer))
        versions = nlohmann::ordered_json::parse(versionsAnswer->response.body, nullptr, false);
    if (versions.is_discarded() || !versions.is_object()) {
        engine::Log::Warning(
            "[Helper.Co_LoadFromServer] 버전 정보를 받지 못해 기본 테이블을 사용합니다. reason: " +
            (Usable(*versionsAnswer) ? std::string("not a JSON object") : Describe(*versionsAnswer)));
        FallBackToResources(callback);
        co_return;
    }

    std::vector<std::pair<std::string, std::string>> tables;
    nlohmann::ordered_json accepted = nlohmann::ordered_json::object();
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        const std::string name = it.key();
        // Only names the parser reads go into a path or an address.
        if (!_parser->KnowsTable(name)) {
            engine::Log::Warning("[Helper.Co_LoadFromServer] 알 수 없는 테이블 이름은 건너뜁니다. table: " +
                                 Quoted(name));
            continue;
        }
        const std::int64_t version = TableVersion(it.value());
        accepted[name] = version;
        std::string text;
        if (LoadData(name, version, text)) {
            tables.emplace_back(name, std::move(text));
            continue;
        }
        std::shared_ptr<PendingAnswer> answer = Request(*client, url_ + SEP + name + SEP + DATA + POST_FIX);
        left = SERVER_TIMEOUT_SECONDS;
        while (!answer->done && left > 0) {
            co_await engine::NextFrame{};
            left -= engine::Time::UnscaledDeltaTime();
        }
        if (const std::string problem = TableProblem(*answer); !problem.empty()) {
            engine::Log::Error(
                Util::Format("[Helper.Co_LoadFromServer] 테이블을 받지 못해 기본 테이블을 사용합니다. table: "
                             "{0}, reason: {1}",
                             name, problem));
            FallBackToResources(callback);
            co_return;
        }
        SaveToLocal(name, version, answer->response.body);
        tables.emplace_back(name, answer->response.body);
    }

    staticVersionSet = accepted;
    const std::filesystem::path versionsFile = engine::DataPaths::Persistent() / "versions.txt";
    engine::Log::Info("path " + versionsFile.string());
    engine::AtomicFile::Write(versionsFile, accepted.dump());
    for (const auto& [name, text] : tables) _parser->ParseStatic(name, text);
    if (callback) callback(true);
    (void)self;  // keeps this Helper alive until the routine ends
}

}  // namespace Quillnest::Statics
