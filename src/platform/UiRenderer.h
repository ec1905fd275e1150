// Draws a UiFrame (what the canvases show, gathered by the engine) with Dear
// ImGui draw lists: images as their sprites' textured quads (flat when the
// picture is missing), texts run by run in their rich-text colours and sizes,
// each clipped to its mask's rectangle. It reads nothing of the engine's
// components. The font atlas holds the basic Latin range, every character of
// the shipped texts (gathered from the asset folders when it starts) and every
// character the frames' texts have used since, and is rebuilt when a new one
// appears. The main (Hangul) font draws what it has; a CJK font merged in
// behind it draws the ideographs and kana it lacks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/GlTextureCache.h"
#include "platform/HangulFont.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class RenderTexture;
struct UiDraw;
struct UiFrame;
}  // namespace engine

namespace platform {

// Which font files the UI uses: the settings name files to prefer (empty: look
// in the usual places); the environment's "KESTRUN_FONT" / "KESTRUN_CJK_FONT"
// win over them.
struct UiFontChoice {
    std::string main;
    std::string cjk;
    std::vector<std::filesystem::path> cjkCandidates = KnownCjkFonts();
};

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the GL context current. Sprite pictures come from `textures` (null
    // draws every image flat). The shipped texts are read from the resource
    // folders set at the time.
    bool Init(const char* glslVersion, const UiFontChoice& fonts, GlTextureCache* textures = nullptr);
    // Draws the frame over what is in the bound framebuffer.
    void Draw(const engine::UiFrame& frame, int width, int height, float deltaSeconds);

    bool hasFont() const { return !fontFile_.empty(); }
    bool hasCjkFont() const { return !cjkFontFile_.empty(); }
    size_t glyphCount() const { return codepoints_.size(); }
    // True when the atlas has a real glyph for the character (not the '?' drawn
    // for missing ones).
    bool HasGlyph(uint32_t codepoint) const;
    // How often the atlas has been built: once at the start, then once per
    // frame that brought characters it lacked.
    int atlasBuilds() const { return atlasBuilds_; }
    int atlasWidth() const;
    int atlasHeight() const;

  private:
    // True when the texts brought characters the atlas lacks.
    bool CollectCharacters(const engine::UiFrame& frame);
    void RebuildFont();
    template <class ToIm>
    void DrawQuad(ImDrawList& list, const engine::UiDraw& draw, ToIm toIm);
    template <class ToIm>
    void DrawText(ImDrawList& list, const engine::UiDraw& draw, ToIm toIm);
    // The GPU copy of a raw image's render texture, uploaded again when its
    // pixels changed; 0 when it has none.
    GLuint RawTexture(const std::shared_ptr<const engine::RenderTexture>& source);
    // Drops the copies of render textures nobody holds any more.
    void SweepRawTextures();

    bool ready_ = false;
    std::filesystem::path fontFile_;
    std::filesystem::path cjkFontFile_;
    std::unordered_set<uint32_t> codepoints_;
    std::vector<uint16_t> ranges_;  // ImGui's glyph ranges (pairs, 0-ended) of 16-bit characters
    ImFont* font_ = nullptr;
    int atlasBuilds_ = 0;
    GlTextureCache* textures_ = nullptr;
    struct RawCopy {
        std::weak_ptr<const engine::RenderTexture> source;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const engine::RenderTexture*, RawCopy> rawTextures_;
};

}  // namespace platform
