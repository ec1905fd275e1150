// Toggles and their groups, input fields and their limits.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIFixture.h"

namespace {

// Drives toggles and an input field through simulated taps and typed text, and records what their
// events report in string vectors. The order of the entries matters as much as the final state,
// since the tests compare whole lists. Taps reach a control through an Image on its object, so
// each control is given one.
class ControlsTest : public testing_support::UITest {
  protected:
    // The toggles are 100 wide, so at x = -200 and x = 200 they cover -250..-150 and 150..250 and
    // a tap can only meet one of them.
    engine::Toggle* MakeToggle(engine::Component* parent, const std::string& name, glm::vec2 at) {
        auto* rt = MakeRect(parent, name, {100, 100}, at);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Toggle>();
    }
};

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    engine::Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<engine::ToggleGroup>();
    engine::Toggle* a = MakeToggle(canvas, "A", {-200, 0});
    engine::Toggle* b = MakeToggle(canvas, "B", {200, 0});
    // Both links are made by hand here: the toggle points to its group, and the group is told of
    // the toggle.
    for (auto* t : {a, b}) {
        t->group = group;
        group->Register(t);
    }
    std::vector<std::string> changes;
    a->onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "A on" : "A off"); });
    b->onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "B on" : "B off"); });
    Tap(Screen({-200, 0}));
    Tap(Screen({200, 0}));
    // The second tap yields two entries: the group turns A off, and A reports it, before B reports
    // being on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A on", "A off", "B on"}));
    Tap(Screen({200, 0}));  // the one left on cannot be switched off
    EXPECT_TRUE(b->isOn);
    group->allowSwitchOff = true;
    Tap(Screen({200, 0}));
    EXPECT_FALSE(b->isOn);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, InputFieldHoldsToItsRules) {
    engine::Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect(canvas, "Field", {300, 80});
    rt->gameObject()->AddComponent<engine::Image>();
    auto* field = rt->gameObject()->AddComponent<engine::InputField>();
    field->textComponent = MakeRect(rt, "Text", {300, 80})->gameObject()->AddComponent<engine::Text>();
    // The text fills the same 300x80 as the field, so it must not take the tap meant for the Image
    // behind it.
    field->textComponent->raycastTarget = false;
    std::vector<std::string> values, ends;
    field->onValueChanged.Subscribe([&](std::string v) { values.push_back(v); });
    field->onEndEdit.Subscribe([&](std::string v) { ends.push_back(v); });

    struct Case {
        engine::InputContentType type;
        int limit;
        const char* in;
        const char* out;
    };
    // Standard text loses its line break. The limit counts characters, not bytes: three Hangul
    // syllables are nine bytes in UTF-8 yet fit a limit of 3. Integers keep a minus only at the
    // front, so "-12a3-4" becomes "-1234".
    const Case cases[] = {
        {engine::InputContentType::Standard, 0, "hello\nworld", "helloworld"},
        {engine::InputContentType::Standard, 3, "가나다라", "가나다"},
        {engine::InputContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {engine::InputContentType::IntegerNumber, 2, "987", "98"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.in);
        EXPECT_EQ(field->text, c.out) << c.in;
        EXPECT_EQ(field->textComponent->text, c.out) << c.in;
    }
    // The cases above have filled this list; the text left over is "98", so the SetText("") below
    // is a change and reports "".
    values.clear();
    field->contentType = engine::InputContentType::Standard;
    field->characterLimit = 4;
    field->SetText("");
    field->TypeText("ignored");  // not focused yet
    EXPECT_EQ(field->text, "");
    Tap(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    field->TypeText("ab");
    // With a limit of 4 only "cd" still fits after "ab", giving "abcd", and Backspace then leaves
    // "abc".
    field->TypeText("cde");
    field->Backspace();
    EXPECT_EQ(field->text, "abc");
    Tap(Screen({500, 900}));  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(values, (std::vector<std::string>{"", "ab", "abcd", "abc"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
}

}  // namespace
