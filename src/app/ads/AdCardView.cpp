/*
 * Builds the ad card's object tree on the first Open and keeps it, so later ads only switch the
 * root on and off. Open resets the bar, the status line and the close button; the setters then
 * change them while the ad runs. The countdown keeps its last number until SetSecondsLeft is
 * called, so the owner should set it on opening. Button presses leave through onClose and
 * onClickAd; the view neither closes itself nor decides when a reward is earned.
 */
#include "app/ads/AdCardView.h"

#include <algorithm>

#include "app/ads/AdUiBuilder.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillnest::Ads {

using AdUi::Hex;
using AdUi::MakeImage;
using AdUi::MakeRect;
using AdUi::MakeText;

namespace {

// A rectangle of a fixed size, placed by its centre relative to the parent's centre.
engine::RectTransform* Fixed(engine::RectTransform* rt, glm::vec2 size, glm::vec2 centre) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
    // itself. On the 960 x 1640 panel, the 96-wide badge centred at x 412 spans 364 to 460, which
    // leaves 20 units to the panel's right edge at 480.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = centre;
    return rt;
}

}  // namespace

AdCardView::~AdCardView() {
    // The canvas is kept across scene loads, so the view has to remove it itself. Its button
    // handlers also hold a raw `this`, which must not be used once the view is gone.
    if (engine::GameObject* root = _root.Get()) engine::Destroy(root);
}

void AdCardView::Build() {
    engine::GameObject* root = AdUi::MakeCanvas("AdCard", SORTING_ORDER);
    _root = root;
    MakeImage(root, "Backdrop", {0, 0}, {1, 1}, engine::Color(0.04f, 0.05f, 0.09f, 0.94f));

    engine::RectTransform* panelRect =
        Fixed(MakeRect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}), {960, 1640}, {0, 0});
    engine::GameObject* panel = panelRect->gameObject();
    panel->AddComponent<engine::Image>()->color = Hex("FFF6E5");

    MakeText(panel, "Advertisement", {0.04f, 0.94f}, {0.6f, 0.99f}, "Advertisement", 40, Hex("8A8F9C"),
             engine::TextAlignment::Left);

    // The countdown badge, and the close button beside it once allowed.
    engine::GameObject* badge =
        Fixed(MakeRect(panel, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}), {96, 96}, {412, 750})->gameObject();
    badge->AddComponent<engine::Image>()->color = Hex("2B2F3A");
    _countdown = MakeText(badge, "Seconds", {0, 0}, {1, 1}, "5", 52, engine::Color::White());
    engine::GameObject* close =
        Fixed(MakeRect(panel, "Close", {0.5f, 0.5f}, {0.5f, 0.5f}), {96, 96}, {300, 750})->gameObject();
    close->AddComponent<engine::Image>()->color = Hex("E0473C");
    MakeText(close, "X", {0, 0}, {1, 1}, "<b>X</b>", 56, engine::Color::White());
    _close = close->AddComponent<engine::Button>();
    // The handler looks at onClose when pressed, not when built, so the owner may set or replace
    // it at any time after Build. An empty one makes the press do nothing.
    _close->onClick.Subscribe([this] {
        if (onClose) onClose();
    });

    // The house ad: a runner with its level meeting a weaker enemy on a sunny track.
    engine::GameObject* art =
        MakeImage(panel, "Art", {0.06f, 0.40f}, {0.94f, 0.90f}, Hex("3FA7F5"))->gameObject();
    MakeImage(art, "Sun", {0.78f, 0.72f}, {0.9f, 0.88f}, Hex("FFE27A"));
    MakeImage(art, "Ground", {0, 0}, {1, 0.28f}, Hex("59C15B"));
    MakeImage(art, "Track", {0.3f, 0}, {0.7f, 0.28f}, Hex("C9B08A"));
    MakeImage(art, "RunnerBody", {0.22f, 0.26f}, {0.36f, 0.52f}, Hex("FF5347"));
    MakeImage(art, "RunnerHead", {0.245f, 0.53f}, {0.335f, 0.62f}, Hex("FFD9B3"));
    MakeImage(art, "Sword", {0.36f, 0.42f}, {0.52f, 0.45f}, Hex("D9DEE8"));
    MakeText(art, "RunnerLevel", {0.14f, 0.63f}, {0.44f, 0.71f}, "<b>Lv 30</b>", 48, engine::Color::White());
    MakeImage(art, "EnemyBody", {0.62f, 0.26f}, {0.74f, 0.46f}, Hex("7A4FD1"));
    MakeImage(art, "EnemyHead", {0.64f, 0.47f}, {0.72f, 0.55f}, Hex("B8A3F0"));
    MakeText(art, "EnemyLevel", {0.53f, 0.56f}, {0.83f, 0.64f}, "<b>Lv 12</b>", 48, Hex("FFE27A"));

    MakeText(panel, "Title", {0.04f, 0.29f}, {0.96f, 0.39f}, "<b>KESTRUN</b>", 132, Hex("1F2433"));
    MakeText(panel, "Tagline", {0.04f, 0.19f}, {0.96f, 0.29f},
             "Run, brawl and transcend!\nA new stage every day.", 52, Hex("4A5063"));
    _status = MakeText(panel, "Status", {0.04f, 0.145f}, {0.96f, 0.19f}, "", 44, Hex("2E7D32"));
    // A thin strip just below the art, whose lower edge is at 0.40. The bar is a child of this
    // strip, so its anchors are shares of the strip and hiding the strip hides the bar too.
    _progressBack =
        MakeImage(panel, "ProgressBack", {0.06f, 0.385f}, {0.94f, 0.398f}, Hex("D7D2C8"))->gameObject();
    _progress = MakeImage(_progressBack.Get(), "Progress", {0, 0}, {1, 1}, Hex("FFB400"));
    // The bar grows by its right anchor, so it reads the same however images are drawn.
    _progress->rectTransform()->anchorMax = {0.f, 1.f};

    engine::Image* ctaImage = MakeImage(panel, "PlayFree", {0.2f, 0.04f}, {0.8f, 0.13f}, Hex("FFB400"));
    MakeText(ctaImage->gameObject(), "Label", {0, 0}, {1, 1}, "<b>PLAY FREE</b>", 64, engine::Color::White());
    _cta = ctaImage->gameObject()->AddComponent<engine::Button>();
    _cta->onClick.Subscribe([this] {
        if (onClickAd) onClickAd();
    });
}

// Everything left over from the previous ad is reset before the root is switched on, so a reused
// card does not come up with an old reward message or a full bar.
void AdCardView::Open(AdCardKind kind) {
    if (!_root) Build();
    const bool rewarded = kind == AdCardKind::RewardedVideo;
    _progressBack->SetActive(rewarded);
    _progress->rectTransform()->anchorMax = {0.f, 1.f};
    _status->text = rewarded ? "Watch to the end for your reward" : "";
    // Each ad starts without a way to close it; the owner has to call SetCloseVisible(true) later.
    SetCloseVisible(false);
    _root->SetActive(true);
}

void AdCardView::Close() {
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
}

bool AdCardView::IsOpen() const {
    engine::GameObject* root = _root.Get();
    return root && root->activeSelf();
}

void AdCardView::SetSecondsLeft(int seconds) {
    // Negative input shows as 0, so a tick that arrives late cannot put "-1" on the badge.
    if (engine::Text* t = _countdown.Get()) t->text = std::to_string(std::max(0, seconds));
}

void AdCardView::SetProgress(float watched) {
    // The left anchor stays at 0, so the right anchor is the share watched: 0.25 fills a quarter
    // of the strip, and 1.2 is held at 1.
    if (engine::Image* p = _progress.Get())
        p->rectTransform()->anchorMax = {std::clamp(watched, 0.f, 1.f), 1.f};
    // The seconds are copied from the countdown label, so call SetSecondsLeft first in a tick or
    // this line shows the previous number. At 1 and above the text is left alone, which keeps the
    // message of SetRewardEarned.
    if (engine::Text* s = _status.Get(); s && watched < 1.f && _countdown)
        s->text = "Reward in " + _countdown->text + " s";
}

void AdCardView::SetRewardEarned() {
    if (engine::Text* s = _status.Get()) s->text = "<b>Reward earned!</b> You may close the ad.";
    if (engine::Image* p = _progress.Get()) p->rectTransform()->anchorMax = {1.f, 1.f};
}

void AdCardView::SetCloseVisible(bool visible) {
    if (engine::Button* b = _close.Get()) b->gameObject()->SetActive(visible);
}

bool AdCardView::IsCloseVisible() const {
    engine::Button* b = _close.Get();
    // Asks about the whole hierarchy: after Close this is false even if the button itself was left
    // switched on.
    return b && b->gameObject()->activeInHierarchy();
}

bool AdCardView::PressClose() {
    engine::Button* b = _close.Get();
    // Goes through the button's own Click, so the handler subscribed in Build runs just as for a
    // real press. A closed card is refused before the button is touched.
    return IsOpen() && b && b->Click();
}

bool AdCardView::PressAd() {
    engine::Button* b = _cta.Get();
    return IsOpen() && b && b->Click();
}

std::string AdCardView::countdownText() const {
    engine::Text* t = _countdown.Get();
    return t ? t->text : std::string();
}

std::string AdCardView::statusText() const {
    engine::Text* t = _status.Get();
    return t ? t->text : std::string();
}

}  // namespace Quillnest::Ads
