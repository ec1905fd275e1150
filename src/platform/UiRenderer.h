// Draws every enabled root canvas (screen overlays and world-space canvases
// such as the level labels over heads, which RectTransform projects through
// the main camera) with Dear ImGui draw lists: images as tinted rectangles,
// texts run by run in their rich-text colours and sizes. The font atlas holds
// the basic Latin range plus every character the canvases' texts have used,
// and is rebuilt when a new one appears.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

#include <imgui.h>

namespace platform {

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the GL context current; `fontSetting` names a font file to prefer.
    bool Init(const char* glslVersion, const std::string& fontSetting);
    // Draws the canvases over what is in the bound framebuffer.
    void Draw(int width, int height, float deltaSeconds);

    bool hasFont() const { return !fontFile_.empty(); }
    size_t glyphCount() const { return codepoints_.size(); }

  private:
    // True when the texts brought characters the atlas lacks.
    bool CollectCharacters();
    void RebuildFont();

    bool ready_ = false;
    std::filesystem::path fontFile_;
    std::unordered_set<uint32_t> codepoints_;
    ImVector<ImWchar> ranges_;
    ImFont* font_ = nullptr;
};

}  // namespace platform
