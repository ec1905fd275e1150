// The lobby's main menu: the colour change with its wheel of colour pieces,
// and the skin and weapon shop entries. A press is handed to the lobby as a
// menu style; the wheel's spin to a new colour runs here, frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Routine.h"
#include "meta/lobby/MiddleView_Base.h"

namespace Quillnest::Statics {
struct CharacterColor;
}

namespace Kestrun::Lobby::UI {

class MiddleView : public MiddleView_Base {
  public:
    enum class EMainMenuStyle : int32_t { ChangeColor = 0, ShopSkin = 1, ShopWeapon = 2 };

    static constexpr float DEGREES_PER_COLOR = 45.f;
    static constexpr float SPIN_SECONDS = 1.5f;
    static constexpr float EXTRA_TURNS_DEGREES = 1440.f;

    void Init(std::function<void(EMainMenuStyle)> onClickMainMenu);
    // Paints the pieces from the colour rows and turns the wheel to the
    // user's colour; false (with a log line) when pictures or rows are missing
    // or their numbers differ.
    bool InitColors();
    // Spins the wheel to a colour other than the current one, then calls
    // `doneCallback` with the new colour's id.
    void ChangeSkinColor(std::function<void(int32_t)> doneCallback);

    void OnButtonEvent(engine::Button* button) override;

    int32_t currentColorIndex() const { return _currentColorIndex; }
    float wheelAngle() const { return _wheelAngle; }
    bool isSpinning() const { return _spin.IsRunning(); }
    // The easing of the spin, from 0 at the start to 1 at the end.
    static float CurveForColor(float t);

  private:
    engine::Routine Co_Spin(int32_t newIndex, std::function<void(int32_t)> doneCallback);
    void SetWheelAngle(float degrees);

    std::function<void(EMainMenuStyle)> _onClickMainMenu;
    std::vector<const Quillnest::Statics::CharacterColor*> _colorStaticDatas;
    int32_t _currentColorIndex = -1;
    float _wheelAngle = 0.f;
    engine::RoutineHandle _spin;
};

}  // namespace Kestrun::Lobby::UI
