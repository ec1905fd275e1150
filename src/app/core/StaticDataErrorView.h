// Shown when the game's static tables could not be loaded: a message and a
// retry button, drawn above everything. The game does not go on to the lobby
// with empty tables; pressing retry loads them again.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Quillnest::Core {

class StaticDataErrorView : public engine::Component {
  public:
    static constexpr const char* MESSAGE = "게임 데이터를 불러오지 못했습니다.\n다시 시도해 주세요.";
    static constexpr const char* RETRY_LABEL = "다시 시도";

    // A new view on its own canvas; `onRetry` runs once, when retry is pressed
    // (the view is gone by then).
    static StaticDataErrorView* Show(std::function<void()> onRetry);

    engine::Button* retryButton() const { return retry_; }
    engine::Text* message() const { return message_; }

  private:
    engine::Button* retry_ = nullptr;
    engine::Text* message_ = nullptr;
    std::function<void()> onRetry_;
};

}  // namespace Quillnest::Core
