// Small helpers the game code uses everywhere: placing transforms one axis at a
// time, parsing colours, formatting numbers for the screen, and the two-step
// scene load through the empty scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace Kestrun {

enum class TextFormatType : int32_t {
    Percent = 0,
    Percent_F1 = 1,
    AtkSpd = 2,
    Number = 3,
    Number_F1 = 4,
    Number_F2 = 5
};

// A value handed to SetFormat: a whole number, a real number or its text.
using FormatValue = std::variant<int64_t, double, float, std::string>;

class tesvinExtension {
  public:
    static constexpr const char* kEmptySceneName = "EmptyScene";

    // World axes.
    static void SetX(engine::Transform* t, float xpos);
    static void SetY(engine::Transform* t, float ypos);
    static void SetZ(engine::Transform* t, float zpos);
    static void AddX(engine::Transform* t, float xpos);
    static void AddY(engine::Transform* t, float ypos);
    static void AddZ(engine::Transform* t, float zpos);
    // Local axes.
    static void SetLocalX(engine::Transform* t, float xpos);
    static void SetLocalY(engine::Transform* t, float ypos);
    static void SetLocalZ(engine::Transform* t, float zpos);
    static void SetLocalZ(engine::GameObject* go, float z);
    static void SetScaleXYZ(engine::Transform* t, float xscale, float yscale, float zscale);
    static void SetScaleX(engine::Transform* t, float xscale);
    static void SetScaleY(engine::Transform* t, float yscale);
    // Local position 0, no rotation, scale 1.
    static engine::Transform* Reset(engine::Transform* t);

    // Exactly six hexadecimal digits (RRGGBB, no "#"), opaque; nothing for any
    // other text.
    static std::optional<engine::Color> ParseColor_Hex(std::string_view self);
    static std::optional<engine::Color> ParseColor_Hex(std::string_view self, float a);

    // Point as the decimal separator, comma between thousands. Whole numbers
    // stay exact; text that is not a number comes back unchanged.
    static std::string SetFormat(const FormatValue& self, TextFormatType type);

    // Loads "EmptyScene" first, frees what nothing uses any more, then loads
    // `name`; the engine's time stands still until that second load is done.
    // Nothing happens (and nothing is returned) for an empty name, nor, with
    // one log line, for a scene that is not in the build.
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& name);
    static void LoadSceneNext(const std::string& name);

    // The value's own text, as the number would print by itself ("12.5", "7").
    static std::string ValueText(const FormatValue& self);
};

}  // namespace Kestrun
