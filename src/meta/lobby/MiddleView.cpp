/*
 * Runs the lobby's menu and its colour wheel. Init sets the captions and calls InitColors, which
 * pairs each picture with the colour row at the same index; if that fails, the colour entry is
 * hidden. ChangeSkinColor then picks another index at random and starts Co_Spin, which turns the
 * wheel frame by frame and reports the new colour's id at the end. The index in _currentColorIndex
 * links the steps: times DEGREES_PER_COLOR it gives the wheel's resting angle.
 */
#include "meta/lobby/MiddleView.h"

#include <algorithm>
#include <cmath>

#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/profile/UserData.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/DataBase.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "presentation/CharacterColorSettings.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::MiddleView, "Kestrun::Lobby::UI::MiddleView") {
    type.Base<Kestrun::Lobby::UI::MiddleView_Base>();
}

namespace Kestrun::Lobby::UI {
namespace {

using Quillnest::Statics::CharacterColor;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace

// Cubic ease-out, with t clamped to 0..1. Halfway through the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of
// the turn is already done.
float MiddleView::CurveForColor(float t) {
    const float x = std::clamp(t, 0.f, 1.f);
    const float inv = 1.f - x;
    return 1.f - inv * inv * inv;  // quick start, slow settle
}

void MiddleView::Init(std::function<void(EMainMenuStyle)> onClickMainMenu) {
    _onClickMainMenu = std::move(onClickMainMenu);
    SetText(CLS_ChangeColor.TMP_Caption, ExtensionMethod::Locale(LocaleKey::LOBBY_BTN_COLOR));
    SetText(CLS_Skin.TMP_Caption, ExtensionMethod::Locale(LocaleKey::LOBBY_BTN_SKIN));
    SetText(CLS_Weapon.TMP_Caption, ExtensionMethod::Locale(LocaleKey::LOBBY_BTN_WEAPON));
    const bool colorsReady = InitColors();
    if (engine::GameObject* go = CLS_ChangeColor.GO_Self.Get()) go->SetActive(colorsReady);
}

bool MiddleView::InitColors() {
    const auto& pieces = CLS_ChangeColor.LIST_IMG_ColorPiece;
    if (pieces.empty()) {
        engine::Log::Error(
            "[LobbyUI.MiddleView.InitColors] UI 에 color 를 표현할 이미지가 존재하지 않습니다.");
        return false;
    }
    _colorStaticDatas = DataBase::GetValues<CharacterColor>(DataBase::TYPE_BY::ID);
    if (_colorStaticDatas.empty()) {
        engine::Log::Error("[LobbyUI.MiddleView.InitColors] 캐릭터 컬러 스태틱 정보가 존재하지 않습니다.");
        return false;
    }
    // Pictures and rows are matched by index alone, so the loop below may read both only when
    // their counts are equal.
    if (_colorStaticDatas.size() != pieces.size()) {
        engine::Log::Error("[LobbyUI.MiddleView.InitColors] 스태틱 정보와 UI 의 개수가 서로 다릅니다.");
        return false;
    }
    // The colour change picks a colour other than the current one: with one
    // colour there is nothing to change to.
    if (_colorStaticDatas.size() < 2) {
        engine::Log::Warning("[LobbyUI.MiddleView.InitColors] 색상이 2개 미만이라 색상 변경을 숨깁니다.");
        return false;
    }
    const std::shared_ptr<Kestrun::Common::CharacterColorSettings> settings =
        Kestrun::Common::CharacterColorSettings::Instance();
    const int32_t userColor = Kestrun::Common::UserData::SkinColorId();
    // Stays -1 when no row has the user's colour id. Missing colour settings leave the pictures
    // unpainted, but the index is still searched for.
    _currentColorIndex = -1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (engine::Image* img = pieces[i].Get(); img && settings)
            img->color = settings->GetColor(_colorStaticDatas[i]->id);
        if (_colorStaticDatas[i]->id == userColor) _currentColorIndex = static_cast<int32_t>(i);
    }
    SetWheelAngle(static_cast<float>(_currentColorIndex) * DEGREES_PER_COLOR);
    return true;
}

void MiddleView::ChangeSkinColor(std::function<void(int32_t)> doneCallback) {
    const int32_t count = static_cast<int32_t>(_colorStaticDatas.size());
    if (count < 2) {
        engine::Log::Warning("[LobbyUI.MiddleView.ChangeSkinColor] 바꿀 색상이 없습니다.");
        // The callback is called even without a spin, because the lobby waits for it to unlock its
        // buttons. It gets the only row's id, or the user's saved id when there are no rows.
        if (doneCallback)
            doneCallback(count == 1 ? _colorStaticDatas[0]->id : Kestrun::Common::UserData::SkinColorId());
        return;
    }
    // Starting from the current index makes the loop draw at least once. It can end only because
    // the check above ensures a second colour.
    int32_t next = _currentColorIndex;
    while (next == _currentColorIndex) next = engine::Random::Range(0, count);
    _spin = StartCoroutine(Co_Spin(next, std::move(doneCallback)));
}

engine::Routine MiddleView::Co_Spin(int32_t newIndex, std::function<void(int32_t)> doneCallback) {
    const float begin = static_cast<float>(_currentColorIndex) * DEGREES_PER_COLOR;
    float end = static_cast<float>(newIndex) * DEGREES_PER_COLOR;
    // Keeps the wheel turning forward. From index 6 (270) to index 1 (45), end becomes 405, then
    // 1845 with the extra turns, so the wheel travels 1575 degrees.
    if (end < begin) end += 360.f;
    end += EXTRA_TURNS_DEGREES;
    float elapsed = 0.f;
    while (elapsed < SPIN_SECONDS) {
        SetWheelAngle(begin + CurveForColor(elapsed / SPIN_SECONDS) * (end - begin));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    // The last frame rarely lands exactly on SPIN_SECONDS, so the final angle is set outright. The
    // next spin may begin from index times 45 without a visible jump, as the two differ by whole
    // turns: 1845 is 5 * 360 + 45.
    SetWheelAngle(end);
    // Updated before the callback, so code called from there already sees the new index.
    _currentColorIndex = newIndex;
    if (doneCallback) doneCallback(_colorStaticDatas[static_cast<size_t>(newIndex)]->id);
}

void MiddleView::SetWheelAngle(float degrees) {
    // Recorded even without a wheel transform, so wheelAngle() still follows the spin.
    _wheelAngle = degrees;
    if (engine::RectTransform* wheel = CLS_ChangeColor.RTF_ColorTable.Get())
        wheel->transform()->SetLocalEulerAngles({0.f, 0.f, degrees});
}

void MiddleView::OnButtonEvent(engine::Button* button) {
    // A null button must stop here, or it would match the first entry whose button is unset.
    if (!button || !_onClickMainMenu) return;
    if (button == CLS_ChangeColor.BTN_Self.Get())
        _onClickMainMenu(EMainMenuStyle::ChangeColor);
    else if (button == CLS_Skin.BTN_Self.Get())
        _onClickMainMenu(EMainMenuStyle::ShopSkin);
    else if (button == CLS_Weapon.BTN_Self.Get())
        _onClickMainMenu(EMainMenuStyle::ShopWeapon);
}

}  // namespace Kestrun::Lobby::UI
