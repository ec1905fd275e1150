// One bar of the end-game row: a block between two posts, each post labelled
// with the bar's diamond multiplier. The player breaking it flashes the block
// white, bounces the posts, shows confetti, counts one diamond and raises the
// run's end-game multiplier to the bar's when that beats it. Once per run.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Kestrun {

class EndGame_PointBar : public engine::Component {
  public:
    static constexpr float tintDurationTime = 0.5f;

    bool used = false;
    engine::Ref<engine::GameObject> cube;
    engine::Color curCubeColor = engine::Color::White();
    engine::Ref<engine::Text> multText_R;
    engine::Ref<engine::Text> multText_L;
    engine::Ref<engine::GameObject> confetti_R;
    engine::Ref<engine::GameObject> confetti_L;
    engine::Ref<engine::Animator> boingR;
    engine::Ref<engine::Animator> boingL;

    float multiply() const { return _multiply; }
    // "x" and the value with at most seven significant digits, no trailing
    // zeros: x1, x1.3, x4.5.
    static std::string MultiplyLabel(float value);

    void SetMultiplyValue(float value);
    void InitCubeColor(engine::Color _color);
    void SetCubeColor(engine::Color _color);
    void Cube_TintWhiteAndResetColor();

    void OnTriggerEnter(engine::Collider* other) override;

  private:
    engine::Routine Tint_Proc();

    float _multiply = 1.f;
};

}  // namespace Kestrun
