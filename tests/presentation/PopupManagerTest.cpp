// The popup stack and the back key.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/input/InputDevice.h"
#include "presentation/BasePopup.h"
#include "presentation/PopupManager.h"
#include "support/EngineFixture.h"

using Kestrun::BasePopup;
using Kestrun::PopupManager;

// Opens and closes popups directly and through the Escape key, then looks at the stack, at which
// objects are active and at the click sounds. The stack and the click player are static and
// outlive a test, so the fixture resets both. Popups start out inactive, so an active one has been
// shown by Pop, by the back key or by the test itself.
class PopupManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        PopupManager::ResetWithDefaultPopup(nullptr);
        ASSERT_NE(PopupManager::Shared(), nullptr);
        // The lambda captures this, so TearDown must remove it before the fixture is destroyed.
        BasePopup::SetClickSoundPlayer([this](const std::string& clip, float) { clicks.push_back(clip); });
    }
    void TearDown() override {
        BasePopup::SetClickSoundPlayer(nullptr);
        PopupManager::ResetWithDefaultPopup(nullptr);
        EngineTest::TearDown();
    }
    BasePopup* MakePopup(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<BasePopup>();
    }
    void PressBack() {
        // Press and release each get a frame of their own, so the key is up again before another
        // press and a second call counts as a new one.
        engine_->Service<engine::InputDevice>().PressKey(engine::KeyCode::Escape);
        Step();
        engine_->Service<engine::InputDevice>().ReleaseKey(engine::KeyCode::Escape);
        Step();
    }
    std::vector<std::string> clicks;
};

TEST_F(PopupManagerTest, BackKeyClosesTheTopAndShowsTheOneBelow) {
    BasePopup* lower = MakePopup("Lower");
    BasePopup* upper = MakePopup("Upper");
    lower->Pop();
    // Second on the stack, hence 12; the first popup on an empty stack gets 11. Registering does
    // not activate the popup, so the next line does.
    EXPECT_EQ(PopupManager::RegistPopup(upper, false), 12);  // not an overlay: hides the lower one
    upper->gameObject()->SetActive(true);
    EXPECT_FALSE(lower->gameObject()->activeSelf());
    PressBack();
    EXPECT_FALSE(upper->gameObject()->activeSelf());
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    EXPECT_EQ(PopupManager::OpenCount(), 1u);
    EXPECT_EQ(clicks, (std::vector<std::string>{"UI_Click_Negative2"}));
}

TEST_F(PopupManagerTest, BackKeyWithNothingOpenPopsTheDefault) {
    BasePopup* quit = MakePopup("QuitPopup");
    // The default popup is merely remembered here. It joins the stack when the back key finds
    // nothing open.
    PopupManager::ResetWithDefaultPopup(quit);
    PressBack();
    EXPECT_TRUE(quit->gameObject()->activeSelf());
    EXPECT_EQ(PopupManager::Top(), quit);
}

TEST_F(PopupManagerTest, RegisteringTheTopAgainChangesNothing) {
    BasePopup* p = MakePopup("P");
    EXPECT_EQ(PopupManager::RegistPopup(p, true), 11);
    EXPECT_EQ(PopupManager::RegistPopup(p, true), 11);
    EXPECT_EQ(PopupManager::OpenCount(), 1u);
}

TEST_F(PopupManagerTest, ClosingAPopupNotOnTopLogsAndRemovesOnlyThatPopup) {
    BasePopup* a = MakePopup("A");
    BasePopup* b = MakePopup("B");
    a->Pop();
    b->Pop();
    a->Close();
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "!!UnregistLastPopup : LastPopup is not same as current closing popup!!!:A"));
    EXPECT_EQ(PopupManager::OpenCount(), 1u);
    EXPECT_EQ(PopupManager::Top(), b);  // the top one is still open

    BasePopup* stranger = MakePopup("Stranger");
    PopupManager::UnregistLastPopup(stranger);
    EXPECT_EQ(PopupManager::Top(), b);  // a popup that is not open removes nothing
}

TEST_F(PopupManagerTest, PopupThatStaysVisibleLeavesTheStackAndListenersRunOnce) {
    BasePopup* p = MakePopup("Sticky");
    // Close still takes the popup off the stack but leaves its object active.
    p->disappearWhenClose = false;
    int closed = 0;
    p->OnClose.Subscribe([&] { ++closed; });
    p->Pop();
    p->Close();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(PopupManager::OpenCount(), 0u);
    // Nothing subscribes again before this second round, so a count of 2 would mean the old
    // listener was kept.
    p->Pop();
    p->Close();
    EXPECT_EQ(closed, 1);  // listeners are dropped after each close
}

TEST_F(PopupManagerTest, DestroyedPopupsAreSkippedByTheBackKey) {
    BasePopup* a = MakePopup("A");
    BasePopup* b = MakePopup("B");
    a->Pop();
    b->Pop();
    // Destroyed without Close, so b is still on the stack. One key press has to pass over it and
    // close a as well.
    engine::DestroyImmediate(b->gameObject());
    PressBack();
    EXPECT_EQ(PopupManager::OpenCount(), 0u);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PopupManagerTest, CloseToAndCloseAll) {
    BasePopup* a = MakePopup("A");
    BasePopup* b = MakePopup("B");
    BasePopup* c = MakePopup("C");
    for (BasePopup* p : {a, b, c}) p->Pop();
    // Closes what lies above a and keeps a open, while the _Include form further down closes a
    // too.
    PopupManager::ClosePopupTo(a);
    EXPECT_EQ(PopupManager::Top(), a);
    EXPECT_EQ(PopupManager::OpenCount(), 1u);
    b->Pop();
    PopupManager::ClosePopupTo_Include(a);
    EXPECT_EQ(PopupManager::OpenCount(), 0u);
    PopupManager::ClosePopupTo(c);  // not open: nothing
    for (BasePopup* p : {a, b, c}) p->Pop();
    PopupManager::CloseAll();
    EXPECT_EQ(PopupManager::OpenCount(), 0u);
    // Runs on an empty stack, where it is just expected to return.
    PopupManager::PrintPopupList();
}
