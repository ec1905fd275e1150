// Marks objects with editor icons. There is no editor in the running game, so
// every operation does nothing; the calls stay so shared code compiles as is.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Quillnest::Util {

struct SelectIconUtil {
    enum class LabelIcon { Gray = 0, Blue, Teal, Green, Yellow, Orange, Red, Purple };
    enum class Icon {
        CircleGray = 0,
        CircleBlue,
        CircleTeal,
        CircleGreen,
        CircleYellow,
        CircleOrange,
        CircleRed,
        CirclePurple,
        DiamondGray,
        DiamondBlue,
        DiamondTeal,
        DiamondGreen,
        DiamondYellow,
        DiamondOrange,
        DiamondRed,
        DiamondPurple
    };

    static void SetIcon(engine::GameObject*, LabelIcon) {}
    static void SetIcon(engine::GameObject*, Icon) {}
    static void SetIcon(engine::GameObject*, std::string_view /*contentName*/) {}
    static void RemoveIcon(engine::GameObject*) {}
    static void SetIconForObject(engine::GameObject*, std::string_view /*icon*/) {}
};

}  // namespace Quillnest::Util
