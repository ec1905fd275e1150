// Fuzzes the load of the shop's purchase file: the bytes of "shop_pm" in a
// scratch data folder, read by the purchase manager as the game does at its
// first shop call (decode, parse, records checked against the shipped shop
// table), then saved and read again.
//
// Each input is tried twice: as the file's bytes, and as the JSON inside the
// file (encoded the way the game writes it), because mutations that must pass
// through Base64 seldom reach the record reader's corners.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/profile/FileSaveUtil.h"
#include "data/profile/Utf16Base64.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "data/statics/ShopItem.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "meta/shop/PurchaseManager.h"

namespace {

namespace fs = std::filesystem;
using Kestrun::Shop::PaymentDataGroup;
using Kestrun::Shop::PurchaseManager;
using Quillnest::Core::FileSaveUtil;
using Quillnest::Statics::EShopMainCategory;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "ShopFileFuzz: %s\n", what);
    std::abort();
}

fs::path& Scratch() {
    static fs::path folder;
    return folder;
}

// The data folder holds only this input's file: a file the reader moved aside,
// or the backup a save left, would otherwise steer the next input.
void WriteFile(std::string_view bytes) {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    fs::create_directories(Scratch(), ec);
    std::ofstream out(FileSaveUtil::PathOf(PurchaseManager::FILE_NAME, true), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the scratch file");
}

// What the reader promises about any record it keeps: a known item of the
// group's category, a positive target, a payment within it.
std::string CheckedState(PurchaseManager& manager) {
    std::string state;
    for (auto category : {EShopMainCategory::Unknown, EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
        const PaymentDataGroup* group = manager.GetGroup(category);
        if (!group) continue;
        if (group->MainCategoryEnum != category) Fail("a group under another category");
        for (const auto* record : group->Records()) {
            if (!record->ShopItem) Fail("a record without its shop item");
            if (Quillnest::Statics::DataBase::Get<Quillnest::Statics::ShopItem>(record->ShopItem->id) !=
                record->ShopItem)
                Fail("a record's shop item is not in the table");
            if (record->ShopItem->MainCategoryEnum != category) Fail("a record in another category's group");
            if (record->AmountPayment < 0 || record->AmountPayment > record->Cost)
                Fail("a payment outside 0..target");
            if (record->Cost <= 0 && record->ShopItem->cost > 0) Fail("a priced item owned for nothing");
        }
        state += group->Serialize().dump();
    }
    return state;
}

void LoadFile(std::string_view bytes) {
    WriteFile(bytes);
    PurchaseManager::Unload();
    const std::string state = CheckedState(PurchaseManager::Instance());
    // What was read must save and read back as itself.
    if (!PurchaseManager::Instance().Save()) Fail("a read file cannot be saved");
    PurchaseManager::Unload();
    if (CheckedState(PurchaseManager::Instance()) != state)
        Fail("the records change when saved and read again");
    PurchaseManager::Unload();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken files log a line each; printing them all would drown the fuzzer's own output.
    engine::Log::SetConsoleOutput(false);
    char folder[] = "/tmp/kestrun-shopfuzz-XXXXXX";
    if (!mkdtemp(folder)) Fail("cannot make a scratch folder");
    Scratch() = fs::path(folder) / "data";
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Scratch().parent_path(), ec);
    });
    engine::DataPaths::SetPersistent(Scratch());
    // The shipped tables: the records name their items.
    engine::Resources::SetRoots({KESTRUN_FUZZ_ASSETS});
    bool loaded = false;
    Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load([&](bool ok) {
        loaded = ok;
    });
    if (!loaded || Quillnest::Statics::DataBase::GetCount<Quillnest::Statics::ShopItem>() == 0)
        Fail("the shipped tables did not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadFile(bytes);
    LoadFile(Quillnest::Core::ExtensionMethod::EncodeToBase64(bytes));
    return 0;
}
