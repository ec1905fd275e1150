// The loading overlay from its shipped template: fades, the order of their
// callbacks, the partial indicator, and the facade without a template.
#include <gtest/gtest.h>

#include "engine/ui/UIFixture.h"
#include "kit/ui/SimpleLoading.h"

using QuillnestAssets::Loading::LoadingView;
using QuillnestAssets::Loading::SimpleLoading;

namespace {

// Steps the loading overlay frame by frame and checks its alpha, its flags and the moment its
// callbacks run. The fixture takes the view from the SimpleLoading singleton, so tests may go
// through the facade or call the view directly and see the same state. Callbacks made by Note
// write to order_, which turns the order of fade endings into a list to compare. The last fixture
// sets no resource roots and checks that the facade still answers without a view.
class LoadingViewTest : public testing_support::UITest {
  protected:
    // The roots must be set before the first call of Instance(), which builds the view from the
    // template and logs an error when it cannot.
    void SetUp() override {
        UITest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        view_ = SimpleLoading::Instance().view();
        ASSERT_NE(view_, nullptr);
    }
    float BlindAlpha() const { return view_->CLS_FullOfScreen.IMG_Blind->color.a; }
    // Nothing is recorded until the returned callback runs. It keeps the bare pointer, so the text
    // must outlive it, as string literals do.
    std::function<void()> Note(const char* what) {
        return [this, what] { order_.push_back(what); };
    }
    LoadingView* view_ = nullptr;
    std::vector<std::string> order_;
};

TEST_F(LoadingViewTest, FadesInAndOutWithCallbacksAtTheEnd) {
    EXPECT_FLOAT_EQ(BlindAlpha(), 0.f);
    SimpleLoading::Instance().ShowFullScreen(0.5f, Note("shown"));
    EXPECT_TRUE(SimpleLoading::Instance().IsShownFullOfScreen());
    EXPECT_TRUE(view_->CLS_FullOfScreen.GO_Self->activeSelf());
    // Half a second is 30 frames, so 15 frames give an alpha of 0.5. A frame moves it by about
    // 0.033, and the tolerance of 0.05 allows for one frame more or less.
    Step(15);
    EXPECT_NEAR(BlindAlpha(), 0.5f, 0.05f);
    EXPECT_TRUE(order_.empty());
    Step(20);
    EXPECT_EQ(order_, std::vector<std::string>{"shown"});
    EXPECT_FLOAT_EQ(BlindAlpha(), 1.f);
    SimpleLoading::Instance().HideFullScreen(0.f, Note("hidden"));  // no duration: at once
    EXPECT_EQ(order_, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FLOAT_EQ(BlindAlpha(), 0.f);
    EXPECT_FALSE(view_->CLS_FullOfScreen.GO_Self->activeSelf());
}

TEST_F(LoadingViewTest, ShowingAgainAnswersAtOnceAndKeepsTheFade) {
    view_->ShowFullScreen(0.5f, Note("first"));
    Step(5);
    // The view already counts as shown, so the second request starts no fade and its callback runs
    // inside the call. The first fade keeps its own callback and ends within the 35 frames stepped
    // in total.
    view_->ShowFullScreen(0.5f, Note("second"));
    EXPECT_EQ(order_, std::vector<std::string>{"second"});
    Step(30);
    EXPECT_EQ(order_, (std::vector<std::string>{"second", "first"}));
}

TEST_F(LoadingViewTest, HidingDuringAFadeInEndsItFirst) {
    view_->ShowFullScreen(0.5f, Note("fade-in done"));
    Step(15);
    const float reached = BlindAlpha();
    // Hiding stops the fade-in and runs its callback before the call returns, so a caller waiting
    // for the blind is not left without an answer.
    view_->HideFullScreen(0.5f, Note("fade-out done"));
    EXPECT_EQ(order_, std::vector<std::string>{"fade-in done"});
    EXPECT_FLOAT_EQ(BlindAlpha(), reached);  // fades out from where it was
    Step(2);
    EXPECT_LT(BlindAlpha(), reached);
    Step(30);
    EXPECT_EQ(order_, (std::vector<std::string>{"fade-in done", "fade-out done"}));
    EXPECT_FALSE(view_->CLS_FullOfScreen.GO_Self->activeSelf());
}

TEST_F(LoadingViewTest, CallbackMayStartTheNextFade) {
    // With no duration the callback runs inside ShowFullScreen, and its HideFullScreen clears the
    // flag. The flag must still be false after the outer call returns, so the outer call may not
    // set it after the callback.
    view_->ShowFullScreen(0.f, [this] { view_->HideFullScreen(0.25f, Note("hidden")); });
    EXPECT_FALSE(view_->IsShownFullOfScreen);
    Step(20);
    EXPECT_EQ(order_, std::vector<std::string>{"hidden"});
}

// A fade of no duration ends inside its own start; its callback's fade must be
// the one the view tracks, so that the next request stops it and hears its end.
TEST_F(LoadingViewTest, AFadeStartedByAnInstantFadesCallbackIsTheOneTracked) {
    view_->ShowFullScreen(0.f, [this] {
        order_.push_back("shown");
        view_->HideFullScreen(0.5f, Note("hidden"));
    });
    EXPECT_EQ(order_, std::vector<std::string>{"shown"});
    // Five of the fade-out's 30 frames pass, which leaves the blind at about 0.83 when the next
    // request arrives.
    Step(5);
    view_->ShowFullScreen(0.5f, Note("shown again"));
    EXPECT_EQ(order_, (std::vector<std::string>{"shown", "hidden"})) << "the fade-out was cut short";
    const float from = BlindAlpha();
    Step(40);
    EXPECT_EQ(order_, (std::vector<std::string>{"shown", "hidden", "shown again"}));
    EXPECT_FLOAT_EQ(BlindAlpha(), 1.f) << "no second fade pulls the blind back";
    // A start below 1 shows that the fade-out had really begun, so the full alpha above was
    // reached by the new fade.
    EXPECT_GT(1.f, from);
    EXPECT_TRUE(view_->IsShownFullOfScreen);
    EXPECT_TRUE(view_->CLS_FullOfScreen.GO_Self->activeSelf());
}

TEST_F(LoadingViewTest, PartialIndicatorGivesWayToTheBlind) {
    view_->ShowPartOfScreen();
    EXPECT_TRUE(view_->CLS_PartOfScreen.GO_Self->activeSelf());
    Step(90);  // 1.5 s at one clockwise turn per second
    // One and a half clockwise turns are -540 degrees, which wrap to -180.
    EXPECT_NEAR(view_->loadingIconRotZ(), -180.f, 0.05f);
    view_->ShowFullScreen(0.f, nullptr);
    EXPECT_FALSE(view_->IsShownPartOfScreen);
    view_->ShowPartOfScreen();  // nothing while the blind is up
    EXPECT_FALSE(view_->IsShownPartOfScreen);
    view_->HidePartOfScreen();
    EXPECT_FALSE(view_->CLS_PartOfScreen.GO_Self->activeSelf());
}

TEST_F(LoadingViewTest, TheBlindTakesThePointerFromTheGame) {
    view_->ShowFullScreen(0.f, nullptr);
    Step();
    input().PressPointer({100.f, 100.f});
    Step();
    EXPECT_TRUE(input().pointerClaimed());
}

class LoadingWithoutTemplateTest : public testing_support::UITest {};

// No Step is taken, so both callbacks must run inside their calls despite the one-second
// durations. Calling Instance() again returns the same object and adds no second error line.
TEST_F(LoadingWithoutTemplateTest, EveryRequestStillCallsBack) {
    SimpleLoading& loading = SimpleLoading::Instance();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[SimpleLoading.Instance] LoadingView 생성에 실패했습니다."));
    int calls = 0;
    loading.ShowFullScreen(1.f, [&] { ++calls; });
    loading.HideFullScreen(1.f, [&] { ++calls; });
    loading.ShowPartOfScreen();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(loading.IsShownFullOfScreen());
    EXPECT_FALSE(loading.IsShownPartOfScreen());
    EXPECT_EQ(&SimpleLoading::Instance(), &loading);
    EXPECT_EQ(CountLogged("[SimpleLoading.Instance]"), 1u);  // never re-created in this run
}

}  // namespace
