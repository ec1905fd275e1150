/*
 * Reacts once to a living player touching the bar: it starts the flash, confetti and post
 * animations, then reports the multiplier and one diamond to DiaHelper. InitCubeColor sets the
 * resting colour and re-arms the bar, and SetMultiplyValue stores the value that the later hit
 * reports.
 */
#include "encounters/EndGame_PointBar.h"

#include <cstdio>

#include "encounters/DiaHelper.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "run/Player.h"
#include "run/TimeManager.h"

ENGINE_REGISTER_TYPE(Kestrun::EndGame_PointBar, "Kestrun::EndGame_PointBar") {
    using B = Kestrun::EndGame_PointBar;
    type.Field("used", &B::used)
        .Field("cube", &B::cube)
        .Field("curCubeColor", &B::curCubeColor)
        .Field("multText_R", &B::multText_R)
        .Field("multText_L", &B::multText_L)
        .Field("confetti_R", &B::confetti_R)
        .Field("confetti_L", &B::confetti_L)
        .Field("boingR", &B::boingR)
        .Field("boingL", &B::boingL);
}

namespace Kestrun {
namespace {

void SetShown(engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

}  // namespace

std::string EndGame_PointBar::MultiplyLabel(float value) {
    char buf[32];
    // Seven digits hide float error: 1.3 is stored as about 1.29999995 but prints as x1.3.
    std::snprintf(buf, sizeof buf, "x%.7g", static_cast<double>(value));
    return buf;
}

void EndGame_PointBar::SetMultiplyValue(float value) {
    _multiply = value;
    const std::string label = MultiplyLabel(value);
    if (engine::Text* t = multText_R.Get()) t->SetText(label);
    if (engine::Text* t = multText_L.Get()) t->SetText(label);
}

void EndGame_PointBar::InitCubeColor(engine::Color _color) {
    used = false;
    // Remembered apart from the material, because the flash overwrites the material's colour and
    // needs this one to return to.
    curCubeColor = _color;
    SetCubeColor(_color);
    SetShown(confetti_R, false);
    SetShown(confetti_L, false);
}

void EndGame_PointBar::SetCubeColor(engine::Color _color) {
    engine::GameObject* c = cube.Get();
    engine::MeshRenderer* r = c ? c->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return;
    // Paints each material slot of the block and skips empty ones.
    for (const auto& m : r->materials())
        if (m) m->SetMainColor(_color);
}

void EndGame_PointBar::Cube_TintWhiteAndResetColor() {
    StartCoroutine(Tint_Proc());
}

engine::Routine EndGame_PointBar::Tint_Proc() {
    const engine::Color white = engine::Color::White();
    float t = 0.f;
    while (t < tintDurationTime) {
        // Blends from white to the resting colour: 0.125 seconds into the 0.5 second flash, the
        // block is a quarter of the way back.
        SetCubeColor(white + (curCubeColor - white) * (t / tintDurationTime));
        t += TimeManager::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before the blend is drawn at full weight, so the exact colour is set here.
    SetCubeColor(curCubeColor);
}

void EndGame_PointBar::OnTriggerEnter(engine::Collider* other) {
    // Only the player breaks a bar; flying bodies and effects pass through.
    Player* p = other ? other->gameObject()->GetComponent<Player>() : nullptr;
    // A dead player's body does not use up the bar, and a used bar ignores further contacts, so
    // its diamond is counted once.
    if (!p || used || !p->isAlive()) return;
    Cube_TintWhiteAndResetColor();
    SetShown(confetti_R, true);
    SetShown(confetti_L, true);
    if (engine::Animator* a = boingR.Get()) a->Restart();
    if (engine::Animator* a = boingL.Get()) a->Restart();
    used = true;
    // DiaHelper keeps the highest value, so a lower bar hit later does not reduce the multiplier.
    DiaHelper::RaiseEndGameMultiplyValue(_multiply);
    DiaHelper::IncreaseEarnedDiaCount(1);
}

}  // namespace Kestrun
