// Start-up cost of the data layer: the shipped static tables loaded through the
// Helper into the DataBase (from disk, and parse only), and the user profile
// decoded and parsed (from text, and through the profile file as User reads it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "data/profile/FileSaveUtil.h"
#include "data/profile/User.h"
#include "data/profile/UserProfileDocument.h"
#include "data/profile/UserProfileJson.h"
#include "data/profile/Utf16Base64.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "data/statics/Upgrade.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

using Quillnest::Core::UserProfileDocument;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::Helper;
using Quillnest::Statics::Parser;
namespace fs = std::filesystem;

const fs::path kAssets = KESTRUN_SOURCE_ASSETS;

// Runs one shipped-table load the way the game starts: the callback may come on
// a later frame, so the engine is stepped until it has run (a bounded number of
// frames, so a load that never reports ends the benchmark with an error).
bool LoadTablesOnce(engine::Engine& engine) {
    DataBase::Reset();
    bool done = false;
    bool success = false;
    Helper::Init(std::make_shared<Parser>())->Load([&](bool ok) {
        done = true;
        success = ok;
    });
    for (int frame = 0; !done && frame < 600; ++frame) engine.Step(1.0 / 60.0);
    return done && success;
}

void BM_LoadShippedTables(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({kAssets});
    engine::Engine engine;
    for (auto _ : state) {
        if (!LoadTablesOnce(engine)) {
            state.SkipWithError("the shipped tables did not load");
            break;
        }
    }
    state.counters["upgrade_rows"] = DataBase::GetCount<Quillnest::Statics::Upgrade>();
    DataBase::Reset();
    engine::Resources::SetRoots({});
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The parse share of the load: the same tables, already read into memory,
// handed straight to the Parser.
void BM_ParseShippedTables(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    std::map<std::string, std::string> texts;
    for (std::string_view name : Parser::TableNames)
        texts[std::string(name)] = ReadFile(kAssets / "text/statics" / (std::string(name) + "_1.json"));
    Parser parser;
    size_t bytes = 0;
    for (auto _ : state) {
        DataBase::Reset();
        for (const auto& [name, text] : texts) {
            parser.ParseStatic(name, text);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    DataBase::Reset();
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_ParseShippedTables)->Unit(benchmark::kMicrosecond);

// A player some weeks in: a few dozen stages, a handful of skins found and
// unlocked, banner counters running, a Korean nickname.
UserProfileDocument TypicalProfile() {
    UserProfileDocument p;
    p.score = 120;
    p.last_ranking = 4;
    p.fb_id = "uid-7f3a9c21";
    p.skin = 3;
    p.item = 5;
    p.coin = 12345;
    p.key = 2;
    p.stage = 37;
    p.adimpressionCount = 9;
    p.nick_name = "케스트런";
    p.country = "KR";
    p.createTime = "3/2/2023 9:15:00 AM";
    p.updateTime = "6/14/2024 11:59:58 PM";
    for (int id = 0; id <= UserProfileDocument::BANNER_ID_MAX; id += 3) {
        p.banner_total_cnt[id] = 7 + id;
        p.banner_daily_cnt[id] = 1;
        p.banner_daily_time[id] = 20240614;
    }
    for (int id = 1; id <= 12; ++id) {
        p.skin_piece_cnt[id] = id * 3;
        p.skin_find[id] = true;
        p.skin_unlock[id] = id % 2 == 0;
    }
    p.is_country_unlocked = true;
    p.roundCoin = 250;
    return p;
}

// What the profile file holds for that player.
std::string TypicalProfileFileText() {
    return Quillnest::Core::ExtensionMethod::EncodeToBase64(
        Quillnest::Core::UserProfileJson::Write(TypicalProfile()));
}

void BM_DecodeAndParseProfile(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    const std::string fileText = TypicalProfileFileText();
    for (auto _ : state) {
        const std::optional<std::string> json =
            Quillnest::Core::ExtensionMethod::TryDecodeFromBase64(fileText);
        if (!json) {
            state.SkipWithError("the profile text did not decode");
            break;
        }
        std::optional<UserProfileDocument> profile = Quillnest::Core::UserProfileJson::Read(*json);
        if (!profile || profile->stage != 37) {
            state.SkipWithError("the profile did not parse");
            break;
        }
        benchmark::DoNotOptimize(profile);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileText.size()));
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_DecodeAndParseProfile)->Unit(benchmark::kMicrosecond);

// The whole load User does at start-up: the file read from a data folder of its
// own (never the player's), decoded, parsed and checked.
void BM_UserInitFromProfileFile(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    const fs::path folder =
        fs::temp_directory_path() / ("kestrun-bench-profile-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine::DataPaths::SetPersistent(folder);
    Quillnest::Core::User::Unload();
    const std::string json = Quillnest::Core::UserProfileJson::Write(TypicalProfile());
    if (!Quillnest::Core::FileSaveUtil::Save(Quillnest::Core::User::FILE_NAME, json, true, true)) {
        state.SkipWithError("could not write the profile file");
    } else {
        for (auto _ : state) {
            Quillnest::Core::User::Unload();
            Quillnest::Core::User::Init();
            if (Quillnest::Core::User::Stage() != 37) {
                state.SkipWithError("the profile file did not load");
                break;
            }
        }
    }
    Quillnest::Core::User::Unload();
    engine::DataPaths::SetPersistent({});
    std::error_code ec;
    fs::remove_all(folder, ec);
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_UserInitFromProfileFile)->Unit(benchmark::kMicrosecond);

}  // namespace
