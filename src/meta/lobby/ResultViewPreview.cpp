/*
 * Stands in for the lobby around the result view. Start prepares the tables and ads, creates the
 * coin counter and the view from their templates, and opens the view with the component's own
 * figures. Update then counts time and can press one button, so a payment runs through the view's
 * usual click path. The next-stage step is replaced by a log line.
 */
#include "meta/lobby/ResultViewPreview.h"

#include <memory>

#include "app/ads/AdManager.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "kit/util/ObjectUtil.h"

namespace Kestrun::Lobby::UI {
namespace {

// Gives null after logging the path when the template is missing, so callers have to check the
// result.
template <class T>
T* FromTemplate(const char* path) {
    engine::GameObject* prefab = engine::Resources::LoadTemplate(path);
    if (!prefab) {
        engine::Log::Error(std::string("[ResultViewPreview.Start] 프리팹을 찾을 수 없습니다. path: ") + path);
        return nullptr;
    }
    return Quillnest::Util::ObjectUtil::Instantiate<T>(prefab, nullptr);
}

}  // namespace

void ResultViewPreview::Start() {
    // Comes before the view is made, because the view asks for localized texts when it is first
    // enabled.
    Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
    Quillnest::Ads::AdManager::Init();
    _coinHud = FromTemplate<CoinHud>("UI/CoinHud");
    _view = FromTemplate<ResultView>("UI/ResultView");
    ResultView* view = _view.Get();
    if (!view) return;
    // A missing counter is passed on as null, which the view accepts.
    view->Init(_coinHud.Get());
    ResultViewRequest request;
    request.bonusDiaCount = bonusDiaCount;
    request.bonusKillBoss = bonusKillBoss;
    request.isBossDefeated = isBossDefeated;
    if (!coinSfx.empty())
        request.coinSfx = engine::Resources::Load<engine::AudioClip>("Sounds/SFX/" + coinSfx);
    request.onNextStage = [] { engine::Log::Info("[ResultViewPreview] next stage"); };
    view->ShowResultView(std::move(request));
}

void ResultViewPreview::Update() {
    ResultView* view = _view.Get();
    // Time doesn't advance without a view, after the press, or with "none".
    if (!view || _pressed || autoPress == "none") return;
    _elapsed += engine::Time::DeltaTime();
    if (_elapsed < pressAfter) return;
    // Set before the button is looked up, so there is one attempt even if the button is missing.
    _pressed = true;
    // Any value other than "ads" or "none" picks the next-stage button.
    engine::Button* button = autoPress == "ads" ? view->BTN_Ads.Get() : view->BTN_NextStage.Get();
    if (button) button->Click();
}

}  // namespace Kestrun::Lobby::UI

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::ResultViewPreview, "Kestrun::Lobby::UI::ResultViewPreview") {
    using Kestrun::Lobby::UI::ResultViewPreview;
    type.Field("bonusDiaCount", &ResultViewPreview::bonusDiaCount)
        .Field("bonusKillBoss", &ResultViewPreview::bonusKillBoss)
        .Field("isBossDefeated", &ResultViewPreview::isBossDefeated)
        .Field("coinSfx", &ResultViewPreview::coinSfx)
        .Field("autoPress", &ResultViewPreview::autoPress)
        .Field("pressAfter", &ResultViewPreview::pressAfter);
}
