// save_churn: changes the player's progress over and over through the game's own
// calls that save it (purchases in the shop, coins paid and spent, stage ends,
// progress kept in the settings), so a harness can kill it at any moment and
// check what survived. Each change is one operation that saves each file it
// touches once. Before it, the program prints what every such file will hold;
// after it, what they hold now. A line is one write, so a line that arrived
// whole was printed whole.
//
//   save_churn run <data-dir> <seed> [operations]   (without a count: until killed)
//   save_churn inspect <data-dir>                   the three files as they lie on disk
//
// Lines of `run`:
//   fresh <file> <token>                a file this start may write while loading
//   loaded <file> <new|file|backup> <token>
//   op <n> <name> <file>=<token>...     the states this operation is about to save
//   done <n> <file>=<token>...          the same files once every save returned
//   fault <n> <what>                    the game did not do what was asked (exit 3)
// Lines of `inspect`: file <file> <ok|absent|empty|torn> <token or ->, each followed
// by the same for its kept backup: backup <file> ...
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "crash/SavedFiles.h"
#include "data/profile/PlayerDataManager.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/profile/UserProfileDocument.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "meta/shop/PaymentData.h"
#include "meta/shop/PurchaseManager.h"

namespace fs = std::filesystem;
using namespace crash_churn;
using Kestrun::PlayerDataManager;
using Kestrun::Common::UserData;
using Kestrun::Shop::PurchaseManager;
using Quillnest::Core::User;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::ShopItem;

namespace {

// The catalogue: skins sold by random purchase (one price group) and by videos,
// and weapons sold by videos. Large enough that a player of a few hundred
// operations still has things left to buy.
constexpr int kRandomSkins = 150;
constexpr int kVideoSkins = 150;
constexpr int kVideoWeapons = 60;
constexpr int kVideosPerItem = 3;
constexpr int kGroupPrice = 40;
constexpr int kRandomSkinBase = 1000;  // shop item ids
constexpr int kVideoSkinBase = 2000;
constexpr int kWeaponBase = 3000;  // the starter weapon, then the video weapons

void Say(const std::string& line) {
    const std::string whole = line + "\n";
    // One write per line: the harness reads a line only when all of it arrived.
    const char* data = whole.data();
    size_t left = whole.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n <= 0) std::_Exit(4);
        data += n;
        left -= static_cast<size_t>(n);
    }
}

std::string ItemRow(int id, int category, int costType, int cost, int itemId) {
    return ",{\"id\":" + std::to_string(id) + ",\"main_category\":" + std::to_string(category) +
           ",\"sub_category\":1,\"cost_type\":" + std::to_string(costType) +
           ",\"cost\":" + std::to_string(cost) + ",\"item_id\":" + std::to_string(itemId) + "}";
}

void ParseCatalogue() {
    std::string skins = R"([{"id":0})";
    for (int i = 1; i <= kRandomSkins + kVideoSkins; ++i) skins += ",{\"id\":" + std::to_string(i) + "}";
    DataBase::Parse<Quillnest::Statics::CharacterSkin>(skins + "]");
    std::string weapons = R"([{"id":0})";
    for (int i = 1; i <= kVideoWeapons + 1; ++i) weapons += ",{\"id\":" + std::to_string(i) + "}";
    DataBase::Parse<Quillnest::Statics::CharacterWeapon>(weapons + "]");
    DataBase::Parse<Quillnest::Statics::ShopCostGroup>(R"([{"id":0},{"id":1,"cost":)" +
                                                       std::to_string(kGroupPrice) + "}]");
    std::string items = R"([{"id":0,"key":""})";
    for (int i = 0; i < kRandomSkins; ++i) items += ItemRow(kRandomSkinBase + i, 1, 2, 1, i + 1);
    for (int i = 0; i < kVideoSkins; ++i)
        items += ItemRow(kVideoSkinBase + i, 1, 3, kVideosPerItem, kRandomSkins + i + 1);
    items += ItemRow(kWeaponBase, 2, 2, 1, 1);
    for (int i = 1; i <= kVideoWeapons; ++i) items += ItemRow(kWeaponBase + i, 2, 3, kVideosPerItem, i + 1);
    DataBase::Parse<ShopItem>(items + "]");
    DataBase::Parse<Quillnest::Statics::RemoteConfig>(
        R"([{"key":"string"},{"key":"STARTERPACK_SKIN","value":"1"},{"key":"STARTERPACK_WEAPON","value":"1"}])");
}

std::vector<const ShopItem*> Catalogue() {
    return DataBase::GetValues<ShopItem>(DataBase::TYPE_BY::ID);
}

// What the player has, as the game holds it in memory.
struct Model {
    int coin = 0;
    int stage = 0;
    int level = kDefaultStartLevel;
    int bosses = kDefaultBossKills;
    std::map<int, int> paid;  // shop item id -> paid

    static Model FromGame() {
        Model m;
        m.coin = User::Coin();
        m.stage = User::Stage();
        m.level = engine::Settings::GetInt(UserData::KEY_UPGRADE_START_LEVEL, kDefaultStartLevel);
        m.bosses = engine::Settings::GetInt(UserData::KEY_BOSS_KILL, kDefaultBossKills);
        for (const ShopItem* item : Catalogue())
            if (const auto* record = PurchaseManager::Instance().GetPaymentData(item))
                m.paid[item->id] = record->AmountPayment;
        return m;
    }

    std::string Token(SavedFile file) const {
        switch (file) {
            case SavedFile::Profile:
                return ProfileToken(coin, stage);
            case SavedFile::Settings:
                return SettingsToken(level, bosses);
            case SavedFile::Shop: {
                std::vector<Payment> payments;
                for (const auto& [id, amount] : paid) payments.push_back({id, amount});
                return ShopToken(std::move(payments));
            }
        }
        return {};
    }
};

std::string Tokens(const Model& m, const std::vector<SavedFile>& files) {
    std::string out;
    for (SavedFile f : files) out += std::string(" ") + FileLabel(f) + "=" + m.Token(f);
    return out;
}

const ShopItem* Unowned(int costType) {
    std::vector<const ShopItem*> open;
    for (const ShopItem* item : Catalogue()) {
        if (static_cast<int>(item->CostTypeEnum) != costType) continue;
        if (!PurchaseManager::Instance().IsPurchasedItem(item)) open.push_back(item);
    }
    if (open.empty()) return nullptr;
    return open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
}

// One operation: the name, the files it saves, the model after it, and the call.
struct Operation {
    std::string name;
    std::vector<SavedFile> saves;
    Model after;
    std::function<bool()> run;  // false: the game refused
};

Operation Choose(const Model& now, PlayerDataManager& pdm) {
    Operation op{{}, {}, now, {}};
    const int roll = engine::Random::Range(0, 100);
    const ShopItem* randomItem = roll < 25 && now.coin >= kGroupPrice ? Unowned(2) : nullptr;
    const ShopItem* videoItem = roll >= 25 && roll < 45 ? Unowned(3) : nullptr;
    if (randomItem) {
        // A random purchase over a list of one: the pick is known beforehand.
        op.name = "buy-random:" + std::to_string(randomItem->id);
        op.saves = {SavedFile::Shop, SavedFile::Profile};
        op.after.paid[randomItem->id] = randomItem->cost;
        op.after.coin -= kGroupPrice;
        op.run = [randomItem] {
            int index = -1;
            return PurchaseManager::Instance().TryBuyRandom({randomItem}, index) && index == 0;
        };
    } else if (videoItem) {
        op.name = "video:" + std::to_string(videoItem->id);
        op.saves = {SavedFile::Shop};
        op.after.paid[videoItem->id] += 1;
        op.run = [videoItem] {
            bool paid = false;
            PurchaseManager::Instance().TryBuyByAds(videoItem, [&paid](bool ok) { paid = ok; });
            return paid;
        };
    } else if (roll < 65 || now.coin == 0) {
        const int amount = engine::Random::Range(1, 120);
        op.name = "reward:" + std::to_string(amount);
        op.saves = {SavedFile::Profile};
        op.after.coin = std::min(PlayerDataManager::DIA_MAX, now.coin + amount);
        op.run = [&pdm, amount] {
            pdm.AddDia(amount);
            return pdm.LocalSave();
        };
    } else if (roll < 75) {
        const int amount = engine::Random::Range(1, now.coin + 1);
        op.name = "spend:" + std::to_string(amount);
        op.saves = {SavedFile::Profile};
        op.after.coin -= amount;
        op.run = [&pdm, amount] { return pdm.UseDia(amount); };
    } else if (roll < 85) {
        op.name = "next-stage";
        op.saves = {SavedFile::Profile};
        op.after.stage += 1;
        op.run = [&pdm] {
            pdm.curStageNum(pdm.curStageNum() + 1);
            return pdm.LocalSave();
        };
    } else if (roll < 93) {
        op.name = "upgrade";
        op.saves = {SavedFile::Settings};
        op.after.level += 1;
        op.run = [level = op.after.level] {
            UserData::SetUpgradeStartLevel(level);
            return !engine::Settings::IsDirty();
        };
    } else {
        op.name = "boss";
        op.saves = {SavedFile::Settings};
        op.after.bosses += 1;
        op.run = [bosses = op.after.bosses] {
            UserData::SetBossKillCount(bosses);
            return !engine::Settings::IsDirty();
        };
    }
    return op;
}

// Which files the game read from their backup while loading (it says so in the log).
struct BackupWatch {
    bool profile = false, settings = false, shop = false;
    int id = 0;
    void Start(const fs::path& dir) {
        const std::string profileName = DiskPath(SavedFile::Profile, dir).filename().string();
        const std::string shopName = DiskPath(SavedFile::Shop, dir).filename().string();
        id = engine::Log::Subscribe([this, profileName, shopName](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error)
                std::fprintf(stderr, "save_churn: %s\n", e.message.c_str());
            const std::string& m = e.message;
            if (m.find("restored from the backup") != std::string::npos) settings = true;
            if (m.find("from its backup") != std::string::npos) {
                if (m.find(profileName) != std::string::npos) profile = true;
                if (m.find(shopName) != std::string::npos) shop = true;
            }
        });
    }
    bool For(SavedFile f) const {
        return f == SavedFile::Profile ? profile : f == SavedFile::Settings ? settings : shop;
    }
};

int Run(const fs::path& dir, uint32_t seed, long operations) {
    engine::Log::SetConsoleOutput(false);
    BackupWatch backups;
    backups.Start(dir);
    engine::DataPaths::SetPersistent(dir);
    engine::Engine engine;
    engine::Random::InitState(seed);
    ParseCatalogue();

    std::map<SavedFile, bool> absentBefore;
    for (SavedFile f : kSavedFiles) absentBefore[f] = ReadFromDisk(f, dir).status == DiskStatus::Absent;
    // A start without a profile writes a new one while loading, before it can say so.
    if (absentBefore[SavedFile::Profile]) {
        const Quillnest::Core::UserProfileDocument fresh;
        Say(std::string("fresh ") + FileLabel(SavedFile::Profile) + " " +
            ProfileToken(fresh.coin, fresh.stage));
    }
    engine::Settings::Open(SettingsPath(dir));
    User::Init();
    PurchaseManager::SetVideoShower(
        [](const std::string&, PurchaseManager::DoneCallback done) { done(true); });
    PlayerDataManager* pdm = PlayerDataManager::Shared();
    if (!pdm) {
        Say("fault 0 no PlayerDataManager");
        return 3;
    }
    Model model = Model::FromGame();
    for (SavedFile f : kSavedFiles) {
        const char* source = absentBefore[f] ? "new" : backups.For(f) ? "backup" : "file";
        Say(std::string("loaded ") + FileLabel(f) + " " + source + " " + model.Token(f));
    }

    for (long n = 1; operations < 0 || n <= operations; ++n) {
        Operation op = Choose(model, *pdm);
        Say("op " + std::to_string(n) + " " + op.name + Tokens(op.after, op.saves));
        if (!op.run()) {
            Say("fault " + std::to_string(n) + " the game refused " + op.name);
            return 3;
        }
        const Model now = Model::FromGame();
        for (SavedFile f : op.saves) {
            if (now.Token(f) != op.after.Token(f)) {
                Say("fault " + std::to_string(n) + " " + op.name + " left " + FileLabel(f) + "=" +
                    now.Token(f));
                return 3;
            }
        }
        model = now;
        Say("done " + std::to_string(n) + Tokens(model, op.saves));
    }
    engine::Settings::Close();
    return 0;
}

int Inspect(const fs::path& dir) {
    engine::Log::SetConsoleOutput(false);
    for (SavedFile f : kSavedFiles) {
        const DiskRead read = ReadFromDisk(f, dir);
        std::string line = std::string("file ") + FileLabel(f) + " " + DiskStatusLabel(read.status) + " " +
                           (read.status == DiskStatus::Ok ? read.token : "-");
        if (!read.detail.empty()) line += " (" + read.detail + ")";
        Say(line);
        // The kept previous version: absent until the second save, otherwise whole.
        const DiskRead backup = ReadFromDisk(f, dir, true);
        Say(std::string("backup ") + FileLabel(f) + " " + DiskStatusLabel(backup.status) + " " +
            (backup.status == DiskStatus::Ok ? backup.token : "-"));
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: save_churn run <data-dir> <seed> [operations]\n"
                 "       save_churn inspect <data-dir>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args.size() <= 4 && args[0] == "run") {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(args[2].c_str(), &end, 10);
        if (*end != '\0') return Usage();
        long operations = -1;
        if (args.size() == 4) {
            operations = std::strtol(args[3].c_str(), &end, 10);
            if (*end != '\0' || operations < 0) return Usage();
        }
        return Run(args[1], static_cast<uint32_t>(seed), operations);
    }
    if (args.size() == 2 && args[0] == "inspect") return Inspect(args[1]);
    return Usage();
}
