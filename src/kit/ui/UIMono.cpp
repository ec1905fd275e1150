/*
 * Registers the element slots of UIMono, each under its member's own name; the handlers and
 * callbacks are not registered.
 */
#include "kit/ui/UIMono.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::UI::UIMono, "Quillnest::UI::UIMono") {
    using M = Quillnest::UI::UIMono;
    type.Field("m_Txt", &M::m_Txt)
        .Field("m_TMP", &M::m_TMP)
        .Field("m_Img", &M::m_Img)
        .Field("m_Btn", &M::m_Btn)
        .Field("m_Rt", &M::m_Rt)
        .Field("m_If", &M::m_If)
        .Field("m_Go", &M::m_Go)
        .Field("m_Transform", &M::m_Transform);
}
