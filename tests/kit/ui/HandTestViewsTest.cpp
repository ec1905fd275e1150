// The hand-test components: the loading bench's keys and silenced button, and
// the toast view's buttons matched to texts by index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ObjectApi.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UITestDriver.h"
#include "kit/ui/SimpleLoading.h"
#include "kit/ui/TestMain.h"
#include "kit/ui/ToastMessage.h"
#include "kit/ui/ToastMessageTestView.h"

using engine::KeyCode;
using QuillnestAssets::ToastMessage;
using QuillnestAssets::Loading::SimpleLoading;

namespace {

// Drives two hand-test components with key and button presses and reads the result back from
// SimpleLoading and ToastMessage. One fixture holds number keys for a frame and checks which
// loading state is shown; the other builds three buttons and three texts but lists two of each.
// Both set the resource roots first, since the overlay and the toast come from shipped assets, and
// fill the component's fields before the first Step.
class TestMainTest : public testing_support::UITest {
  protected:
    // The listener is subscribed before the bench exists, so the first test can tell whether the
    // bench removed it. BTN_Test is set ahead of Step, so the bench has it in its first frame.
    void SetUp() override {
        UITest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        button = MakeButton(MakeCanvas(), "BTN_Test", {100, 100});
        button->onClick.Subscribe([this] { ++earlierListener; });
        bench = engine::GameObject::Create("TestMain")->AddComponent<QuillnestAssets::Loading::TestMain>();
        bench->BTN_Test = button;
        Step();
    }
    // Keys are down for one frame and up for the next, so pressing the same key again counts as a
    // new press. Each call therefore uses up two frames of any running fade.
    void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input().PressKey(k);
        Step();
        for (KeyCode k : keys) input().ReleaseKey(k);
        Step();
    }
    engine::Button* button = nullptr;
    QuillnestAssets::Loading::TestMain* bench = nullptr;
    int earlierListener = 0;
};

TEST_F(TestMainTest, TheTestButtonIsSilenced) {
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(earlierListener, 0) << "every earlier listener is removed";
}

TEST_F(TestMainTest, KeysDriveTheLoadingOverlay) {
    SimpleLoading& loading = SimpleLoading::Instance();
    Press({KeyCode::Alpha4});
    EXPECT_TRUE(loading.IsShownPartOfScreen());
    Press({KeyCode::Alpha5});
    EXPECT_FALSE(loading.IsShownPartOfScreen());
    Press({KeyCode::Alpha1});
    EXPECT_TRUE(loading.IsShownFullOfScreen());
    Step(20);  // past the quarter-second fade
    EXPECT_FLOAT_EQ(loading.view()->CLS_FullOfScreen.IMG_Blind->color.a, 1.f);
    Press({KeyCode::Alpha2});
    // The flag drops as soon as hiding starts, while GO_Self goes inactive at the end of the fade,
    // hence the further 20 frames.
    EXPECT_FALSE(loading.IsShownFullOfScreen());
    Step(20);
    EXPECT_FALSE(loading.view()->CLS_FullOfScreen.GO_Self->activeSelf());
    Press({KeyCode::Alpha3});
    EXPECT_FALSE(loading.IsShownFullOfScreen());
    EXPECT_FALSE(loading.IsShownPartOfScreen());
}

TEST_F(TestMainTest, OnlyTheFirstKeyOfAFrameCounts) {
    SimpleLoading& loading = SimpleLoading::Instance();
    Press({KeyCode::Alpha2, KeyCode::Alpha4});  // hiding what is not shown wins over showing
    EXPECT_FALSE(loading.IsShownPartOfScreen());
    // Alpha4 shows the indicator; were Alpha5 handled in the same frame, it would be hidden again.
    Press({KeyCode::Alpha4, KeyCode::Alpha5});
    EXPECT_TRUE(loading.IsShownPartOfScreen());
}

class ToastMessageTestViewTest : public testing_support::UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        engine::RectTransform* root = MakeRect(MakeCanvas(), "View", {1000, 1000});
        // Buttons land at x -300, 0 and 300 on y 0 and the texts on y 400, so nothing covers a
        // button.
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            buttons.push_back(MakeButton(root, "BTN_" + n, {100, 100}, {-300.f + 300.f * i, 0.f}));
            auto* text = MakeRect(root, "TMP_" + n, {10, 10}, {0.f, 400.f})
                             ->gameObject()
                             ->AddComponent<engine::Text>();
            text->text = "message " + n;
            texts.push_back(text);
        }
        view = root->gameObject()->AddComponent<QuillnestAssets::UI::ToastMessageTestView>();
        // The third button and the third text are left out of the lists.
        view->LIST_BTN_ShowMessage = {buttons[0], buttons[1]};
        view->LIST_TMP_Message = {texts[0], texts[1]};
        Step();
    }
    // A toast that outlived its test would break the checks that view() is still null, so it is
    // destroyed here.
    void TearDown() override {
        if (auto* toast = ToastMessage::view()) engine::DestroyImmediate(toast->gameObject());
        UITest::TearDown();
    }
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> texts;
    QuillnestAssets::UI::ToastMessageTestView* view = nullptr;
};

TEST_F(ToastMessageTestViewTest, EachButtonShowsTheTextAtItsPlace) {
    // Index 1 goes first, so the text must follow the place in the list and not the order of
    // presses.
    ASSERT_TRUE(engine::ui::PressButton("Canvas/View/BTN_1"));
    ASSERT_NE(ToastMessage::view(), nullptr);
    EXPECT_EQ(ToastMessage::view()->TMP_Message->text, "message 1");
    ASSERT_TRUE(engine::ui::PressButton("Canvas/View/BTN_0"));
    EXPECT_EQ(ToastMessage::view()->TMP_Message->text, "message 0");
}

TEST_F(ToastMessageTestViewTest, AButtonNotInTheListIsIgnored) {
    ASSERT_TRUE(engine::ui::PressButton("Canvas/View/BTN_2"));
    EXPECT_EQ(ToastMessage::view(), nullptr);
    // One text remains while BTN_1 is still at index 1 of the button list, so its index lies past
    // the end of the texts.
    view->LIST_TMP_Message.pop_back();  // a button whose text is missing shows nothing either
    ASSERT_TRUE(engine::ui::PressButton("Canvas/View/BTN_1"));
    EXPECT_EQ(ToastMessage::view(), nullptr);
}

}  // namespace
