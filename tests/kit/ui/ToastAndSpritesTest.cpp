// Toasts from the shipped template, and the sprite list and its animator.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIFixture.h"
#include "kit/ui/SpriteAnimator.h"
#include "kit/ui/ToastMessage.h"

using QuillnestAssets::ToastMessage;

namespace {

// Checks toasts requested through the static ToastMessage calls, then plays SpriteAnimator over an
// image, a world renderer or both. The toast tests set the resource roots themselves, because one
// of them needs the template to be missing. The animator tests build their sprites in memory and
// count frames, 30 of them to one sprite interval.
class ToastTest : public testing_support::UITest {};

TEST_F(ToastTest, ShowsTheLatestTextAndIsRecreatedWhenGone) {
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    ToastMessage::Show("광고를 불러오지 못했습니다.");
    ToastMessage::Show("second");
    ASSERT_NE(ToastMessage::view(), nullptr);
    EXPECT_EQ(ToastMessage::view()->TMP_Message->text, "second");
    EXPECT_TRUE(ToastMessage::view()->isPlayedAnyOne());
    engine::DestroyImmediate(ToastMessage::view()->gameObject());
    // The earlier view is gone, so Show has to build another; pointers taken from view() before
    // the destruction must not be used again.
    ToastMessage::Show("third");
    ASSERT_NE(ToastMessage::view(), nullptr);
    EXPECT_EQ(ToastMessage::view()->TMP_Message->text, "third");
}

TEST_F(ToastTest, MissingTemplateSkipsTheToast) {
    ToastMessage::Show("x");
    EXPECT_EQ(ToastMessage::view(), nullptr);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[ToastMessage.TryCreateView] 뷰 프리팹 로드에 실패하였습니다."));
}

class SpriteAnimatorTest : public testing_support::UITest {
  protected:
    // Fills m_Sprites and m_Names in step, so an index means the same sprite in both. The 32 by 16
    // sprite differs from the 10 by 10 image, which lets the native-size check see a change.
    Quillnest::Util::SpriteAnimator* MakeAnimator(std::vector<std::string> names) {
        auto* image = MakeRect(MakeCanvas(), "Image", {10, 10})->gameObject()->AddComponent<engine::Image>();
        auto* anim = image->gameObject()->AddComponent<Quillnest::Util::SpriteAnimator>();
        anim->m_Image = image;
        anim->m_Interval = 0.5f;
        for (auto& n : names) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = n;
            s->rect = {0, 0, 32, 16};
            anim->m_Sprites.push_back(s);
            anim->m_Names.push_back(n);
        }
        return anim;
    }
    std::string Shown(Quillnest::Util::SpriteAnimator* a) {
        return a->m_Image->sprite ? a->m_Image->sprite->name : "";
    }
};

TEST_F(SpriteAnimatorTest, EmptyListEndsEvenWhenLooping) {
    auto* anim = MakeAnimator({});
    anim->Play(true);
    Step(3);  // a routine that never waits would hang here
    EXPECT_EQ(Shown(anim), "");
}

TEST_F(SpriteAnimatorTest, ShowsEachSpriteInTurnAndLoops) {
    auto* anim = MakeAnimator({"a", "b"});
    anim->m_SetNativeSize = true;
    // Play shows the first sprite inside the call, so "a" is expected before any frame is stepped.
    anim->Play(true);
    EXPECT_EQ(Shown(anim), "a");
    EXPECT_EQ(anim->m_Image->rectTransform()->sizeDelta, glm::vec2(32, 16));
    Step(30);
    EXPECT_EQ(Shown(anim), "b");
    Step(30);
    EXPECT_EQ(Shown(anim), "a");
    // Playing again starts over from "a". After 30 frames comes "b"; a loop would be back at "a"
    // after 60, so "b" at that point shows that it stopped.
    anim->Play(false);
    Step(60);
    EXPECT_EQ(Shown(anim), "b");  // played once, stays on the last
}

TEST_F(SpriteAnimatorTest, DrivesAWorldSpriteRendererAloneOrBesideTheImage) {
    for (bool withImage : {false, true}) {
        auto* anim = MakeAnimator({"a", "b"});
        // The first pass leaves the renderer as the one target; the second keeps the image and
        // expects both to show the same sprite.
        if (!withImage) anim->m_Image = nullptr;
        auto* renderer = engine::GameObject::Create("World")->AddComponent<engine::SpriteRenderer>();
        anim->m_Renderer = renderer;
        anim->Play(false);
        ASSERT_NE(renderer->sprite, nullptr);
        EXPECT_EQ(renderer->sprite->name, "a");
        Step(30);
        EXPECT_EQ(renderer->sprite->name, "b");
        if (withImage) {
            EXPECT_EQ(Shown(anim), "b");
        }
        engine::DestroyImmediate(renderer->gameObject());
        Step(30);  // the renderer gone mid-play is skipped, not touched
    }
}

TEST_F(SpriteAnimatorTest, SortAlternatesAndLooksUpByName) {
    auto* anim = MakeAnimator({"b", "c", "a"});
    EXPECT_EQ(anim->GetSortSymbol(), "");
    anim->Sort();
    EXPECT_EQ(anim->m_Names, (std::vector<std::string>{"a", "b", "c"}));
    // Sprites must move together with their names, or lookups by name would return the wrong
    // picture.
    EXPECT_EQ(anim->m_Sprites[0]->name, "a");
    EXPECT_EQ(anim->GetSortSymbol(), " ▲");
    anim->Sort();
    EXPECT_EQ(anim->m_Names, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(anim->GetSortSymbol(), " ▼");
    EXPECT_EQ(anim->GetSprite("b")->name, "b");
    EXPECT_EQ(anim->GetSprite("zz"), nullptr);
    // Play was not called here, and neither sorting nor looking up a sprite changes lastIndex from
    // -1.
    EXPECT_EQ(anim->lastIndex(), -1);
}

}  // namespace
