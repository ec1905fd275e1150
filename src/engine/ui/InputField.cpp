/*
 * Filters, stores and announces the text of a one-line entry, and tracks whether it has focus.
 * Typing, Backspace and the setters all pass the whole new string through Sanitize and then Store,
 * which updates the shown Text and, if asked, raises onValueChanged. Focus is needed for typing
 * and Backspace, and losing it raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/Reflect.h"
#include "engine/ui/GlyphAdvance.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Byte length of the first `count` code points of valid UTF-8 text.
size_t PrefixBytes(std::string_view s, size_t count) {
    size_t i = 0, seen = 0;
    while (i < s.size() && seen < count) {
        // Takes a lead byte, then its continuation bytes (10xxxxxx): for "aé" a count of 1 gives 1
        // byte, a count of 2 gives 3.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++seen;
    }
    return i;
}

}  // namespace

std::string InputField::Sanitize(std::string_view value) const {
    std::string out;
    if (contentType == InputContentType::IntegerNumber) {
        for (char c : value) {
            // The test is on what was kept so far: "ab-5" gives "-5", while "5-3" gives "53".
            if (c >= '0' && c <= '9')
                out += c;
            else if (c == '-' && out.empty())
                out += c;  // a sign only in front
        }
    } else {
        for (char c : value)
            if (c != '\n' && c != '\r') out += c;  // one line only
    }
    // Cut after filtering, so dropped characters use up none of the limit.
    if (characterLimit > 0) out.resize(PrefixBytes(out, static_cast<size_t>(characterLimit)));
    return out;
}

void InputField::Store(std::string value, bool notify) {
    if (value == text) return;
    text = std::move(value);
    if (Text* shown = textComponent.Get()) shown->text = text;
    if (notify) onValueChanged.Invoke(text);
}

void InputField::SetText(std::string_view value) {
    Store(Sanitize(value), true);
}
void InputField::SetTextWithoutNotify(std::string_view value) {
    Store(Sanitize(value), false);
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_ || !IsInteractable()) return;
    SetText(text + std::string(typed));
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text.empty()) return;
    const auto points = DecodeUtf8(text);
    // The view points into text itself; Sanitize copies from it before Store replaces text.
    SetText(std::string_view(text).substr(0, PrefixBytes(text, points.size() - 1)));
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& event) {
    if (event.button == 0) ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Start() {
    // Text written into a template is held to the same rules as typed text.
    SetTextWithoutNotify(text);
    // Store returns early when the text was already acceptable, so the Text is filled here.
    if (Text* shown = textComponent.Get()) shown->text = text;
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::InputContentType, {engine::InputContentType::Standard, "Standard"},
                  {engine::InputContentType::IntegerNumber, "IntegerNumber"});

ENGINE_REGISTER_TYPE(engine::InputField, "engine::InputField") {
    type.Base<engine::Selectable>()
        .Field("text", &engine::InputField::text)
        .Field("characterLimit", &engine::InputField::characterLimit)
        .Field("contentType", &engine::InputField::contentType)
        .Field("textComponent", &engine::InputField::textComponent);
}
