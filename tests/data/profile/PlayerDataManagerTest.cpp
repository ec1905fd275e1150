// The progress store on top of the profile: the currency rules (ceiling, no wrap,
// no negative spending), the events, saving on spend, and the once-only banner
// request through the ads seam.
#include "data/profile/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ProfileTestSupport.h"
#include "data/profile/BannerAdRequest.h"
#include "data/profile/User.h"
#include "data/profile/Utf16Base64.h"
#include "engine/GameObject.h"
#include "support/BlockedFolder.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::PlayerDataManager;
using Quillnest::Core::User;
using namespace profile_test;

// Drives the shared manager against a real profile in a scratch folder and checks the outcome by
// balance, by events and by the file on disk. The manager's dia is the profile's coin, so a change
// made through one shows up in the other. SetUp records both events into vectors that tests
// compare as whole sequences, so an extra event fails as surely as a missing one. The profile and
// its listeners belong to the process, which is why the scratch folder is opened and closed around
// each test.
class PlayerDataManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Open must run before Init: it points the data path at a new folder and unloads the
        // profile, so Init then works there and not in an earlier test's folder.
        scratch_.Open();
        User::Init();
        manager_ = PlayerDataManager::Shared();
        ASSERT_NE(manager_, nullptr);
        manager_->OnDiaChange.Subscribe([this](int32_t v) { diaEvents_.push_back(v); });
        // Open clears the profile's listeners, so this subscription has to come after it.
        User::OnChangedCoinEvent().Subscribe([this](int32_t v) { coinEvents_.push_back(v); });
    }
    void TearDown() override {
        // Installed callbacks can capture a test's locals by reference, as the banner test does,
        // so they must not outlive the test.
        Kestrun::BannerAdRequest::Install({});
        scratch_.Close();
        EngineTest::TearDown();
    }

    int32_t CoinOnDisk() const {
        const std::string text =
            Quillnest::Core::ExtensionMethod::DecodeFromBase64(Slurp(scratch_.ProfilePath()));
        const auto at = text.find("\"coin\":");
        // The search text is seven characters long, so at + 7 is where the number starts;
        // "coin":300, gives 300 because stoi stops at the comma. A missing key gives -1, which no
        // stored balance can be, as the profile keeps coins at 0 or more.
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 7));
    }

    ScratchProfile scratch_;
    PlayerDataManager* manager_ = nullptr;
    std::vector<int32_t> diaEvents_;
    std::vector<int32_t> coinEvents_;
};

TEST_F(PlayerDataManagerTest, IsOneSceneObjectNamedAfterItsType) {
    EXPECT_EQ(PlayerDataManager::Shared(), manager_);
    EXPECT_EQ(manager_->gameObject()->name(), "Kestrun::PlayerDataManager");
}

TEST_F(PlayerDataManagerTest, DiaAndStageAreTheProfilesValues) {
    User::SetCoin(40);
    EXPECT_EQ(manager_->dia(), 40);
    manager_->dia(-3);
    EXPECT_EQ(User::Coin(), 0);  // the profile's own rule
    manager_->curStageNum(9);
    EXPECT_EQ(User::Stage(), 9);
    EXPECT_EQ(manager_->curStageNum(), 9);
    EXPECT_TRUE(diaEvents_.empty());  // the plain property raises only the profile's event
    EXPECT_EQ(coinEvents_, (std::vector<int32_t>{40, 0}));
}

struct DiaCase {
    int32_t start;
    int32_t amount;
    int32_t expected;
};

class PlayerDataManagerAddDia : public PlayerDataManagerTest,
                                public ::testing::WithParamInterface<DiaCase> {};

TEST_P(PlayerDataManagerAddDia, AddsWithinTheCeilingAndTellsBothListeners) {
    const DiaCase c = GetParam();
    User::SetCoin(c.start);
    // Setting the start value raised the profile's event. It bypassed the manager, so diaEvents_
    // is still empty.
    coinEvents_.clear();
    manager_->AddDia(c.amount);
    EXPECT_EQ(manager_->dia(), c.expected);
    // One event per listener, carrying the new total and not the amount. Adding -50 to 100 still
    // raises both, with 100.
    EXPECT_EQ(diaEvents_, (std::vector<int32_t>{c.expected}));
    EXPECT_EQ(coinEvents_, (std::vector<int32_t>{c.expected}));
}

// 999999990 + 100 is 1000000090, which fits in 32 bits and is cut to the ceiling. 999999999 +
// INT_MAX is 3147483646, which does not fit, so the limit has to hold without the sum wrapping.
INSTANTIATE_TEST_SUITE_P(PlayerData, PlayerDataManagerAddDia,
                         ::testing::Values(DiaCase{100, 50, 150},                   // plain
                                           DiaCase{100, -50, 100},                  // negative adds nothing
                                           DiaCase{999999990, 100, 999999999},      // stops at the ceiling
                                           DiaCase{999999999, INT_MAX, 999999999},  // would wrap in 32 bits
                                           DiaCase{0, INT_MAX, 999999999}),
                         [](const auto& info) {
                             return testing_support::CaseName(info.index, info.param.start, "add",
                                                              info.param.amount);
                         });

class PlayerDataManagerSetDia : public PlayerDataManagerTest,
                                public ::testing::WithParamInterface<DiaCase> {};

TEST_P(PlayerDataManagerSetDia, LimitsToTheCurrencyRange) {
    const DiaCase c = GetParam();
    manager_->SetDia(c.amount);
    EXPECT_EQ(manager_->dia(), c.expected);
    EXPECT_EQ(diaEvents_, (std::vector<int32_t>{c.expected}));
}

INSTANTIATE_TEST_SUITE_P(PlayerData, PlayerDataManagerSetDia,
                         ::testing::Values(DiaCase{0, 123, 123}, DiaCase{0, -5, 0},
                                           DiaCase{0, INT_MAX, 999999999}, DiaCase{0, INT_MIN, 0}),
                         [](const auto& info) {
                             return testing_support::CaseName(info.index, "set", info.param.amount);
                         });

TEST_F(PlayerDataManagerTest, SpendingSavesAtOnce) {
    manager_->SetDia(500);
    EXPECT_TRUE(manager_->CheckDiaEnough(500));
    EXPECT_TRUE(manager_->UseDia(200));
    EXPECT_EQ(manager_->dia(), 300);
    EXPECT_EQ(diaEvents_, (std::vector<int32_t>{500, 300}));
    EXPECT_EQ(CoinOnDisk(), 300);
    // SetDia alone leaves the profile dirty, so a clean profile here means UseDia did the save.
    EXPECT_FALSE(User::IsDirty());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "***AutoSaved!!"));
}

struct RefusedSpend {
    const char* name;
    int32_t amount;
};

class PlayerDataManagerRefusedSpend : public PlayerDataManagerTest,
                                      public ::testing::WithParamInterface<RefusedSpend> {};

TEST_P(PlayerDataManagerRefusedSpend, ChangesAndSavesNothing) {
    manager_->SetDia(100);
    diaEvents_.clear();
    // SetDia changes memory only, so the file still holds the 0 that Init wrote while the balance
    // is 100. A save during the refused spend would show up as 100.
    const int32_t onDisk = CoinOnDisk();

    EXPECT_FALSE(manager_->UseDia(GetParam().amount));
    EXPECT_EQ(manager_->dia(), 100);
    EXPECT_TRUE(diaEvents_.empty());
    EXPECT_EQ(CoinOnDisk(), onDisk);
    EXPECT_TRUE(User::IsDirty());  // the earlier SetDia is still unsaved: nothing was written
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "***AutoSaved!!"));
}

// 101 is one more than the balance. Subtracting -50 would pay out 50, and 100 - INT_MIN does not
// fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(PlayerData, PlayerDataManagerRefusedSpend,
                         ::testing::Values(RefusedSpend{"TooLittle", 101}, RefusedSpend{"Negative", -50},
                                           RefusedSpend{"MostNegative", INT_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataManagerTest, AutoSaveClaimsNothingWhenTheWriteFails) {
    manager_->SetDia(70);
    const testing_support::BlockedFolder blocked(scratch_.ProfilePath().parent_path());
    manager_->AutoSave();
    EXPECT_TRUE(User::IsDirty());
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "***AutoSaved!!"));
}

TEST_F(PlayerDataManagerTest, BottomBannerIsRequestedOncePerProcess) {
    std::vector<int> loads;
    int shows = 0;
    Kestrun::BannerAdRequest::Install({[&](int position) { loads.push_back(position); }, [&] { ++shows; }});

    EXPECT_FALSE(manager_->isInitialized);
    manager_->OnAppInitialized();
    // The second call finds isInitialized set and must ask for nothing.
    manager_->OnAppInitialized();
    EXPECT_TRUE(manager_->isInitialized);
    EXPECT_EQ(loads, (std::vector<int>{Kestrun::BannerAdRequest::BOTTOM}));
    EXPECT_EQ(shows, 1);
}

TEST_F(PlayerDataManagerTest, WithoutAnAdsServiceTheBannerIsSkippedWithALine) {
    // This test installs no callbacks. The manager still ends up initialized, so a missing service
    // does not hold up the start.
    manager_->OnAppInitialized();
    EXPECT_TRUE(manager_->isInitialized);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[PlayerDataManager.OnAppInitialized]"));
}

}  // namespace
