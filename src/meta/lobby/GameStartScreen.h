// The full-screen area of the lobby that starts the run: every pointer-down
// on it invokes its one callback.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Kestrun::Lobby::UI {

class GameStartScreen : public engine::Component, public engine::IPointerDownHandler {
  public:
    void SetCallback(std::function<void()> onPointerDown) { _onPointerDown = std::move(onPointerDown); }
    void OnPointerDown(engine::PointerEventData& event) override;

  private:
    std::function<void()> _onPointerDown;
};

}  // namespace Kestrun::Lobby::UI
