// The shipped player's level change pop-ups: a change springs the pop-up in,
// it shrinks away within a second when no other change follows (it must not
// hang over the character for the rest of the stage), and a later change
// brings it back.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "run/UI_PlayerAddLevelText.h"
#include "support/EngineFixture.h"

namespace {

class LevelPopupContentTest : public testing_support::EngineTest,
                              public testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        const engine::GameObject* player = engine::Resources::LoadTemplate("Prefabs/Player/Player");
        ASSERT_NE(player, nullptr);
        const engine::Transform* shipped =
            player->transform()->Find(std::string("PlayerCanvas/") + GetParam());
        ASSERT_NE(shipped, nullptr);
        engine::GameObject* made = engine::Instantiate(shipped->gameObject());
        made->SetActive(true);
        popup = made->GetComponent<Kestrun::UI_PlayerAddLevelText>();
        ASSERT_NE(popup, nullptr);
    }
    float Scale() const { return popup->transform()->localScale().x; }

    Kestrun::UI_PlayerAddLevelText* popup = nullptr;
};

TEST_P(LevelPopupContentTest, SpringsInOnAChangeAndShrinksAwayWhenNoneFollows) {
    ASSERT_NE(popup->animator.Get(), nullptr) << "the pop-up has no animation to play";
    popup->ShowLevelUpEffect(3);
    Step(12);  // 0.2 s: sprung in
    EXPECT_GT(Scale(), 0.9f);
    Step(60);  // 1.2 s after the change
    EXPECT_LT(Scale(), 0.05f);
    Step(120);  // and it stays away
    EXPECT_LT(Scale(), 0.05f);
    popup->ShowLevelUpEffect(2);
    Step(12);
    EXPECT_GT(Scale(), 0.9f);
}

INSTANTIATE_TEST_SUITE_P(BothPopups, LevelPopupContentTest, testing::Values("AddLevel", "MinusLevel"));

}  // namespace
