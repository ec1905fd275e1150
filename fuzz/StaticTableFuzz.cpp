// Fuzzes the static table loader: a table file's text parsed into the DataBase
// through the game's Parser, and the versions file read by the Helper.
//
// Input: the first line names the table ("ShopItem", "Locale", ...) or
// "versions"; the rest is the file's text. Without a line break the whole input
// is the name and the text is empty.
//
// The DataBase keeps every row it ever stored for the life of the process (readers
// hold plain pointers), so memory grows with every input that has rows: run this
// target in fork mode (README.md) so that each job starts from an empty process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/Parser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/Upgrade.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

using namespace Quillnest::Statics;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "StaticTableFuzz: %s\n", what);
    std::abort();
}

// Every row an index lists is found again through that index.
template <class T>
void CheckIndexes() {
    for (const T* row : DataBase::GetValues<T>(DataBase::TYPE_BY::ID)) {
        if (row->id <= 0) Fail("a row without an id in the id index");
        if (DataBase::Get<T>(row->id) != row) Fail("an id index lists a row it does not find");
    }
    for (const T* row : DataBase::GetValues<T>(DataBase::TYPE_BY::KEY)) {
        if (row->key.empty()) Fail("a row without a key in the key index");
        if (DataBase::Get<T>(row->key) != row) Fail("a key index lists a row it does not find");
    }
}

// The shop's tabs and everything a tab shows of an item.
void ReadShop() {
    for (auto main : {EShopMainCategory::Unknown, EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
        for (auto sub : {EShopSubCategory::Unknown, EShopSubCategory::Normal, EShopSubCategory::Special}) {
            const std::vector<const ShopItem*>* list = ShopItem::GetShopItemList(main, sub);
            if (!list) continue;
            for (const ShopItem* item : *list) {
                if (item->MainCategoryEnum != main || item->SubCategoryEnum != sub)
                    Fail("a shop item listed under another tab");
                (void)item->ItemName();
                (void)item->ThumbnailPath();
                (void)item->ResourcePath();
                if (item->CostTypeEnum == EShopCostType::RandomGroup) (void)item->ShopCostGroup();
            }
        }
    }
}

// Texts are composite formats ("Stage {0}"), so a table row is also a format string.
void ReadTexts() {
    for (const char* key : LocaleKey::AllKeys) (void)ExtensionMethod::Locale(key, SystemLanguage::English);
    for (const Locale* row : DataBase::GetValues<Locale>(DataBase::TYPE_BY::KEY)) {
        (void)ExtensionMethod::Locale(row->key, SystemLanguage::Korean);
        (void)ExtensionMethod::Locale(row->key, 37, std::string("Kestrun"), 1.5);
    }
    for (const char* key : RemoteConfig::AllKeys) (void)RemoteConfigExtension::GetRemoteConfigValue(key);
}

void ReadEverything() {
    CheckIndexes<Upgrade>();
    CheckIndexes<CharacterWeapon>();
    CheckIndexes<ShopCostGroup>();
    CheckIndexes<CharacterColor>();
    CheckIndexes<ShopItem>();
    CheckIndexes<RemoteConfig>();
    CheckIndexes<Locale>();
    CheckIndexes<CharacterSkin>();
    ReadShop();
    ReadTexts();
}

// A table that parses but stores no row: the versions file is what is under
// test there, and rows kept for good would only fill the process.
constexpr const char* kEmptyTable = R"([{"id": "int", "key": "string"}, {"id": 0}])";

// The versions file through the Helper, with every table it names present.
void LoadVersions(std::string_view text) {
    const std::string versionsPath = "text/statics/versions";
    engine::Resources::AddMemoryText(versionsPath, std::string(text));
    std::vector<std::string> tablePaths;
    const auto versions = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (versions.is_object()) {
        for (auto it = versions.begin(); it != versions.end(); ++it) {
            tablePaths.push_back(Helper::TablePath(it.key(), Helper::TableVersion(it.value())));
            engine::Resources::AddMemoryText(tablePaths.back(), kEmptyTable);
        }
    }

    bool reported = false;
    bool success = false;
    Helper* helper = Helper::Init(std::make_shared<Parser>());
    helper->Load([&](bool ok) {
        reported = true;
        success = ok;
    });
    if (!reported) Fail("the shipped-table load did not report");
    if (success != versions.is_object()) Fail("the load's result does not follow the versions file");
    if (success && helper->staticVersions().empty()) Fail("a successful load keeps no versions");

    for (const std::string& path : tablePaths) engine::Resources::RemoveMemoryText(path);
    engine::Resources::RemoveMemoryText(versionsPath);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken tables log a line each; printing millions of them would drown the fuzzer's own output.
    engine::Log::SetConsoleOutput(false);
    // Only what an input brings: no shipped table or fixture on disk can answer.
    engine::Resources::SetRoots({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view name = input.substr(0, lineEnd);
    const std::string_view text =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    if (name == Helper::VERSION) {
        LoadVersions(text);
    } else {
        Parser parser;
        parser.ParseStatic(name, text);
    }
    ReadEverything();
    DataBase::Reset();
    return 0;
}
