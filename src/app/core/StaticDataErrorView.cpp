/*
 * Show builds a canvas holding a dimming image, a message and a retry button, and attaches the
 * view to that same canvas object, so destroying the object on retry takes the view with it.
 */
#include "app/core/StaticDataErrorView.h"

#include "app/ads/AdUiBuilder.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(Quillnest::Core::StaticDataErrorView, "Quillnest::Core::StaticDataErrorView") {}

namespace Quillnest::Core {

namespace {
constexpr int kSortingOrder = 900;  // above the loading look and the game's canvases
}

StaticDataErrorView* StaticDataErrorView::Show(std::function<void()> onRetry) {
    namespace Ui = Quillnest::Ads::AdUi;
    engine::GameObject* canvas = Ui::MakeCanvas("StaticDataError", kSortingOrder);
    auto* view = canvas->AddComponent<StaticDataErrorView>();
    view->onRetry_ = std::move(onRetry);
    Ui::MakeImage(canvas, "Dim", {0.f, 0.f}, {1.f, 1.f}, Ui::Hex("1B1F2A"));
    view->message_ =
        Ui::MakeText(canvas, "Message", {0.1f, 0.5f}, {0.9f, 0.65f}, MESSAGE, 56.f, Ui::Hex("FFFFFF"));
    engine::Image* face = Ui::MakeImage(canvas, "Retry", {0.3f, 0.38f}, {0.7f, 0.45f}, Ui::Hex("FF5347"));
    Ui::MakeText(face->gameObject(), "Label", {0.f, 0.f}, {1.f, 1.f}, RETRY_LABEL, 52.f, Ui::Hex("FFFFFF"));
    view->retry_ = face->gameObject()->AddComponent<engine::Button>();
    // The handler keeps a Ref rather than the raw pointer, so that a press after the view is gone
    // can be ignored.
    engine::Ref<StaticDataErrorView> self(view);
    view->retry_->onClick.Subscribe([self] {
        StaticDataErrorView* v = self.Get();
        if (!v || !v->onRetry_) return;
        // The callback is moved to a local because its member goes away with the view, and the
        // member is cleared so that a second press finds nothing to run.
        std::function<void()> retry = std::move(v->onRetry_);
        v->onRetry_ = nullptr;
        engine::Destroy(v->gameObject());
        retry();
    });
    return view;
}

}  // namespace Quillnest::Core
