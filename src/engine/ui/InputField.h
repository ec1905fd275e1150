// A one-line text entry. A click focuses it; typed text (from the front end's
// text input) goes through TypeText; pressing elsewhere or Submit ends the edit
// and raises onEndEdit. The content type and character limit apply to every
// way the text changes, code included.
#pragma once

#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber };

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
  public:
    // Read freely; change through SetText so the limits apply and listeners hear.
    std::string text;
    // Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Ref<Text> textComponent;  // shows the text (optional)
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // What the player typed, appended at the end while focused.
    void TypeText(std::string_view typed);
    void Backspace();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void Submit() { DeactivateInputField(); }

    // `value` as this field would hold it: filtered by the content type, cut at the limit.
    std::string Sanitize(std::string_view value) const;

    void OnPointerClick(PointerEventData& event) override;
    void OnDeselect() override { DeactivateInputField(); }
    void OnDisable() override;
    void Start() override;

  private:
    void Store(std::string value, bool notify);
    bool focused_ = false;
};

}  // namespace engine
