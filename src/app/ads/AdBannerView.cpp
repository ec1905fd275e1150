/*
 * Builds the banner strip as a tree of UI objects and controls its visibility. The first Show
 * builds the tree, Hide only deactivates it, and Destroy drops it so that a later Show builds
 * afresh. A press on the strip's button runs the owner's onClick.
 */
#include "app/ads/AdBannerView.h"

#include "app/ads/AdUiBuilder.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillnest::Ads {

using AdUi::Hex;
using AdUi::MakeImage;
using AdUi::MakeText;

AdBannerView::~AdBannerView() {
    Destroy();
}

void AdBannerView::Build(BannerPosiiton position) {
    engine::GameObject* root = AdUi::MakeCanvas("AdBanner", SORTING_ORDER);
    _root = root;
    const bool top = position == BannerPosiiton::TOP;
    // Both anchors sit on one screen edge and span its width, so a sizeDelta of 0 by HEIGHT gives
    // a full-width strip. The pivot on the same edge makes it grow inwards.
    engine::RectTransform* strip = AdUi::MakeRect(root, "Strip", {0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
    strip->pivot = {0.5f, top ? 1.f : 0.f};
    strip->sizeDelta = {0.f, HEIGHT};
    engine::GameObject* s = strip->gameObject();
    s->AddComponent<engine::Image>()->color = Hex("1F2433");
    // The line takes 4% of the height, 6 of 150 units, on the side facing the game.
    MakeImage(s, "Edge", {0, top ? 0.f : 0.96f}, {1, top ? 0.04f : 1.f}, Hex("FFB400"));

    engine::Image* tag = MakeImage(s, "AdTag", {0.5f, 0.5f}, {0.5f, 0.5f}, Hex("FFB400"));
    tag->rectTransform()->sizeDelta = {84, 60};
    // Offsets count from the strip's middle. With centred pivots the tag spans -472 to -388, the
    // text -370 to 330 and the button 345 to 495, so none overlap.
    tag->rectTransform()->anchoredPosition = {-430, 0};
    MakeText(tag->gameObject(), "Label", {0, 0}, {1, 1}, "<b>Ad</b>", 40, Hex("1F2433"));

    engine::Text* line = MakeText(s, "Line", {0.5f, 0.5f}, {0.5f, 0.5f},
                                  "<b>KESTRUN</b>  Run, brawl, transcend!", 46, engine::Color::White());
    line->rectTransform()->sizeDelta = {700, 120};
    line->rectTransform()->anchoredPosition = {-20, 0};

    engine::Image* play = MakeImage(s, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, Hex("3FA7F5"));
    play->rectTransform()->sizeDelta = {150, 90};
    play->rectTransform()->anchoredPosition = {420, 0};
    MakeText(play->gameObject(), "Label", {0, 0}, {1, 1}, "<b>PLAY</b>", 44, engine::Color::White());

    _button = s->AddComponent<engine::Button>();
    // onClick is looked up at each press, so it may be set or replaced after the build. The
    // captured this is why the view must not be copied or moved.
    _button->onClick.Subscribe([this] {
        if (onClick) onClick();
    });
}

void AdBannerView::Show(BannerPosiiton position) {
    // The position counts only when building; to change edges, call Destroy first.
    if (!_root) Build(position);
    _root->SetActive(true);
}

void AdBannerView::Hide() {
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
}

void AdBannerView::Destroy() {
    if (engine::GameObject* root = _root.Get()) engine::Destroy(root);
    _root.Reset();
    _button.Reset();
}

bool AdBannerView::IsShown() const {
    engine::GameObject* root = _root.Get();
    return root && root->activeSelf();
}

bool AdBannerView::PressBanner() {
    engine::Button* b = _button.Get();
    return IsShown() && b && b->Click();
}

}  // namespace Quillnest::Ads
