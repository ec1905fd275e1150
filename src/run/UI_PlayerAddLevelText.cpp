#include "run/UI_PlayerAddLevelText.h"

#include <string>

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(Kestrun::UI_PlayerAddLevelText, "Kestrun::UI_PlayerAddLevelText") {
    type.Field("levelDeltaText", &Kestrun::UI_PlayerAddLevelText::levelDeltaText)
        .Field("animator", &Kestrun::UI_PlayerAddLevelText::animator);
}

namespace Kestrun {

void UI_PlayerAddLevelText::Awake() {
    // Hooked at creation rather than at start: the pop-up is often shown for
    // the first time in the same frame it becomes active.
    if (hooked_) return;
    hooked_ = true;
    addInTimer.AddAlarmListener([this] { ResetAcc(); });
}

void UI_PlayerAddLevelText::Update() {
    addInTimer.ElapsedTime(engine::Time::DeltaTime());
}

UI_PlayerAddLevelText* UI_PlayerAddLevelText::ShowLevelUpEffect(int _levelDelta) {
    if (!hooked_) Awake();
    accLv += _levelDelta;
    if (engine::Text* t = levelDeltaText.Get()) {
        std::string text = accLv >= 0 ? "+" : "";
        text += std::to_string(accLv);
        text += "<size=40> 等级</size>";
        t->SetText(std::move(text));
    }
    if (engine::Animator* a = animator.Get()) a->Restart();
    addInTimer.StartTimer(kAddInWindow);
    return this;
}

}  // namespace Kestrun
