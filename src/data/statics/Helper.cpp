/*
 * Reads the versions file, then loads each table it names and passes the text to the parser.
 * LoadFromResources does this work for Load and for the fallback, and both report through the
 * callback. LoadFromServer starts a routine when its needs are met and otherwise uses the
 * resources. Init must come before singleton is useful, and SetContentServer before a server load.
 */
#include "data/statics/Helper.h"

#include <cstdint>

#include "data/json/LenientValue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Statics {
namespace {

// Holds null until Init runs, so singleton returns null before then.
std::shared_ptr<Helper>& instance() {
    static std::shared_ptr<Helper> helper;
    return helper;
}

}  // namespace

std::int64_t Helper::TableVersion(const nlohmann::ordered_json& value) {
    // Tested before the signed case because the library also counts unsigned numbers as integers.
    // 9223372036854775808 does not fit in 64 signed bits and gives 0 here.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u) : 0;
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Only a double inside [-2^63, 2^63) converts; anything else (1e300, an
        // infinity, NaN) has no 64-bit value and would be undefined to convert.
        const double d = value.get<double>();
        constexpr double kLimit = 9223372036854775808.0;  // 2^63, exact in a double
        return d >= -kLimit && d < kLimit ? static_cast<std::int64_t>(d) : 0;
    }
    if (value.is_string()) return Util::LongValue(value.get_ref<const std::string&>());
    return 0;
}

Helper* Helper::Init(std::shared_ptr<IParser> parser) {
    // A loader still running keeps the Helper it started on.
    instance() = std::shared_ptr<Helper>(new Helper(std::move(parser)));
    return instance().get();
}

Helper* Helper::singleton() {
    return instance().get();
}

std::string Helper::TablePath(std::string_view name, std::int64_t version) {
    return Util::Format("text{0}statics{1}{2}_{3}", SEP, SEP, name, version);
}

void Helper::Load(const LoadingListener& callback) {
    const bool success = LoadFromResources();
    if (callback) callback(success);
}

std::string Helper::staticVersions() const {
    return staticVersionSet ? staticVersionSet->dump() : std::string();
}

void Helper::SetContentServer(std::string_view firebaseUrl, std::string_view code) {
    // An empty server address drops the code too, leaving url_ empty, the sign LoadFromServer
    // checks for.
    url_ = firebaseUrl.empty() ? std::string() : std::string(firebaseUrl) + SEP + std::string(code);
}

// loadedString is written only on success; on failure the caller's text stays as it was.
bool Helper::LoadData(std::string_view fileName, std::int64_t version, std::string& loadedString) const {
    std::optional<std::string> text = engine::Resources::ReadText(TablePath(fileName, version));
    if (!text) return false;
    loadedString = std::move(*text);
    return true;
}

bool Helper::LoadFromResources() {
    const std::string versionsPath = std::string("text") + SEP + "statics" + SEP + VERSION;
    const std::optional<std::string> versionsText = engine::Resources::ReadText(versionsPath);
    if (!versionsText) {
        engine::Log::Error("[Helper.LoadFromResources] 버전 파일을 찾을 수 없습니다. path: " + versionsPath);
        return false;
    }
    // The ordered type keeps the file's key order, which is the order the tables are parsed in.
    nlohmann::ordered_json versions = nlohmann::ordered_json::parse(*versionsText, nullptr, false);
    if (versions.is_discarded() || !versions.is_object()) {
        engine::Log::Error("[Helper.LoadFromResources] 버전 파일이 JSON 객체가 아닙니다. path: " +
                           versionsPath);
        // Forgets any earlier set, so staticVersions returns empty text after a malformed file.
        staticVersionSet.reset();
        return false;
    }
    // Stored before the tables are read, so the versions are already available while the parser
    // runs.
    staticVersionSet = versions;
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        // An unusable version becomes 0, so the lookup goes on with a path ending in _0.
        const std::int64_t version = TableVersion(it.value());
        std::string text;
        if (!LoadData(it.key(), version, text)) {
            // The table stays empty; the rest of the game still loads.
            engine::Log::Error(Util::Format(
                "[Helper.LoadFromResources] 테이블 리소스를 찾을 수 없습니다. table: {0}, path: {1}",
                it.key(), TablePath(it.key(), version)));
            continue;
        }
        if (_parser) _parser->ParseStatic(it.key(), text);
    }
    return true;
}

bool Helper::FallBackToResources(const LoadingListener& callback) {
    const bool success = LoadFromResources();
    if (callback) callback(success);
    return success;
}

engine::RoutineHandle Helper::LoadFromServer(std::shared_ptr<engine::WebClient> client,
                                             LoadingListener callback) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || !client || url_.empty() || !_parser) {
        engine::Log::Warning("[Helper.LoadFromServer] 서버에서 받을 수 없어 기본 테이블을 사용합니다.");
        // The callback has already run by the time the empty handle is returned.
        FallBackToResources(callback);
        return {};
    }
    // The routine is given a shared pointer to this Helper, so a later Init cannot destroy it in
    // the middle of a load.
    return engine->routines().Start(
        this, Co_LoadFromServer(shared_from_this(), std::move(client), std::move(callback)),
        "Co_LoadFromServer");
}

}  // namespace Quillnest::Statics
