// Draws a UiFrame (what the canvases show, gathered by the engine) with Dear
// ImGui draw lists: images as their sprites' textured quads (flat when the
// picture is missing), texts run by run in their rich-text colours and sizes,
// each clipped to its mask's rectangle. It reads nothing of the engine's
// components. The font atlas holds the basic Latin range plus every character
// the frames' texts have used, and is rebuilt when a new one appears.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

#include <imgui.h>

#include "platform/GlTextureCache.h"

namespace engine {
struct UiDraw;
struct UiFrame;
}  // namespace engine

namespace platform {

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the GL context current; `fontSetting` names a font file to prefer.
    // Sprite pictures come from `textures` (null draws every image flat).
    bool Init(const char* glslVersion, const std::string& fontSetting, GlTextureCache* textures = nullptr);
    // Draws the frame over what is in the bound framebuffer.
    void Draw(const engine::UiFrame& frame, int width, int height, float deltaSeconds);

    bool hasFont() const { return !fontFile_.empty(); }
    size_t glyphCount() const { return codepoints_.size(); }

  private:
    // True when the texts brought characters the atlas lacks.
    bool CollectCharacters(const engine::UiFrame& frame);
    void RebuildFont();
    template <class ToIm>
    void DrawQuad(ImDrawList& list, const engine::UiDraw& draw, ToIm toIm);
    template <class ToIm>
    void DrawText(ImDrawList& list, const engine::UiDraw& draw, ToIm toIm);

    bool ready_ = false;
    std::filesystem::path fontFile_;
    std::unordered_set<uint32_t> codepoints_;
    ImVector<ImWchar> ranges_;
    ImFont* font_ = nullptr;
    GlTextureCache* textures_ = nullptr;
};

}  // namespace platform
