// The older view base: cached slots for the element kinds a view usually
// touches, overridable handlers, and the callback shapes views hand around
// (with do-nothing defaults).
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Quillnest::UI {

using Event_UIVisible = std::function<void()>;
using Event_UISetWithInt = std::function<void(int v)>;
using Event_UISetWithInt2 = std::function<void(int v1, int v2)>;
using Event_UISetWithBool = std::function<void(bool v)>;
using Event_ButtonClick = std::function<void()>;
using Event_ButtonClickWithBool = std::function<void(bool bFlag)>;
using Event_ButtonClickWithInt = std::function<void(int type)>;
using Event_ButtonClickWithInt2 = std::function<void(int type1, int type2)>;
using Event_ButtonClickWithIB = std::function<void(int type, bool bFlag)>;
using Event_ButtonClickWithString = std::function<void(const std::string& str)>;
using Event_ButtonClickWithString2 = std::function<void(const std::string& str, const std::string& str2)>;

// Handlers here are told of a button by an integer id, where UIBase passes the button itself. The
// class does not fill its slots or call its handlers.
class UIMono : public engine::Component {
  public:
    // m_Txt and m_TMP have the same type, so the compiler will not notice if they are swapped.
    engine::Ref<engine::Text> m_Txt;
    engine::Ref<engine::Text> m_TMP;
    engine::Ref<engine::Image> m_Img;
    engine::Ref<engine::Button> m_Btn;
    engine::Ref<engine::RectTransform> m_Rt;
    engine::Ref<engine::InputField> m_If;
    engine::Ref<engine::GameObject> m_Go;
    // Also a RectTransform, like m_Rt; the two are separate references and the class does not keep
    // them equal.
    engine::Ref<engine::RectTransform> m_Transform;

    virtual void OnButtonEvent(int /*buttonId*/) {}
    virtual void OnInputFieldEnd(engine::InputField* /*inputField*/) {}
    virtual void OnToggleEvent(engine::Toggle* /*toggle*/) {}

    // Calling an empty std::function throws std::bad_function_call, so a callback that starts out
    // as one of these can be called without a test. The parameter list decides the fit:
    // NULL_Event_UIVisible also suits Event_ButtonClick, and NULL_Event_UISetWithInt suits
    // Event_ButtonClickWithInt.
    static void NULL_Event_UIVisible() {}
    static void NULL_Event_UISetWithInt(int /*v*/) {}
    static void NULL_Event_UISetWithInt2(int /*v1*/, int /*v2*/) {}
    static void NULL_Event_ButtonClickWithIB(int /*type*/, bool /*bFlag*/) {}
    static void NULL_Event_UISetWithBool(bool /*v*/) {}
    static void NULL_Event_ButtonClickWithString(const std::string& /*str*/) {}
};

}  // namespace Quillnest::UI
