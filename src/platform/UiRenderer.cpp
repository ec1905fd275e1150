/*
 * Turns a UiFrame into ImGui background draw-list commands and renders them through the GL back
 * end. Init must succeed first: it creates the ImGui context, picks the fonts and builds the first
 * atlas. Draw then adds new characters to codepoints_, rebuilds the atlas if there were some,
 * drops stale render-texture copies and walks the frame's draws in order. Quads take their picture
 * from a render-texture copy or the sprite cache, while texts are measured with the real font and
 * placed again. GL calls run throughout, the destructor included, so the GL context must be
 * current.
 */
#include "platform/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/GlyphAdvance.h"
#include "engine/ui/UiFrame.h"
#include "platform/HangulFont.h"
#include "platform/ShippedTextCharacters.h"
#include "platform/TextRunPlacement.h"
#include "platform/UiFontUpload.h"

namespace platform {

namespace {

// Glyphs are rasterised once at this size and scaled to each run's size.
constexpr float kAtlasPixelSize = 40.f;

// The end of ImGui's default glyph range (Basic Latin and Latin-1).
constexpr uint32_t kAlwaysHeld = 0xFF;

// ranges_ is a vector of uint16_t whose data goes to ImGui as ImWchar, so a build of ImGui with
// 32-bit characters must not compile here.
static_assert(std::is_same_v<ImWchar, uint16_t>, "the atlas keeps 16-bit characters");

ImU32 ToImColor(engine::Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                                 std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

ImTextureID ToImTexture(GLuint id) {
    return (ImTextureID)(intptr_t)id;
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    if (const char* env = std::getenv(name); env && *env) return env;
    return fallback;
}

// The file to prefer, else the first candidate; one that is no font is passed
// over with one line, as the atlas builder would stop the program on it.
std::filesystem::path ChooseFont(const std::string& preferred,
                                 const std::vector<std::filesystem::path>& candidates, const char* what) {
    std::optional<std::filesystem::path> found = FindFont(preferred, candidates);
    if (found && !LooksLikeFontFile(*found)) {
        engine::Log::Warning(std::string("[UiRenderer] ") + what + " " + found->string() +
                             " is not a font file");
        // Only a rejected preferred file earns a second search, over the candidates alone. A
        // rejected candidate ends the search, and the empty path returned tells the caller there
        // is no font.
        found = found->string() == preferred ? FindFont("", candidates) : std::nullopt;
        if (found && !LooksLikeFontFile(*found)) found.reset();
    }
    return found ? *found : std::filesystem::path();
}

}  // namespace

UiRenderer::~UiRenderer() {
    for (auto& [_, copy] : rawTextures_)
        if (copy.id) glDeleteTextures(1, &copy.id);
    // A failed Init has already destroyed its context and left ready_ false. The atlas texture
    // goes first because its id is read through the ImGui context.
    if (ready_) {
        ReleaseFontAtlas();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

bool UiRenderer::Init(const char* glslVersion, const UiFontChoice& fonts, GlTextureCache* textures) {
    textures_ = textures;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI's layout is worth a file
    io.LogFilename = nullptr;
    if (!ImGui_ImplOpenGL3_Init(glslVersion)) {
        engine::Log::Error("[UiRenderer] the ImGui OpenGL back end did not start");
        ImGui::DestroyContext();
        return false;
    }
    SetUpUiGlBackEnd();
    // Set before the fonts are loaded: atlasWidth and atlasHeight report 0 until then, and the log
    // line below uses them.
    ready_ = true;
    fontFile_ = ChooseFont(EnvOr("KESTRUN_FONT", fonts.main), KnownHangulFonts(), "UI font");
    if (!fontFile_.empty()) {
        engine::Log::Info("[UiRenderer] UI font " + fontFile_.string());
    } else {
        engine::Log::Warning(
            "[UiRenderer] no Hangul font found (install fonts-nanum or set KESTRUN_FONT); "
            "Korean text will show as boxes");
    }
    cjkFontFile_ = ChooseFont(EnvOr("KESTRUN_CJK_FONT", fonts.cjk), fonts.cjkCandidates, "CJK font");
    if (!cjkFontFile_.empty()) {
        engine::Log::Info("[UiRenderer] CJK font " + cjkFontFile_.string());
    } else {
        engine::Log::Warning(
            "[UiRenderer] no CJK font found (install fonts-wqy-microhei or set KESTRUN_CJK_FONT); "
            "Chinese characters the UI font lacks will show as '?'");
    }
    for (uint32_t cp : CharactersInShippedTexts(engine::Resources::Roots())) codepoints_.insert(cp);
    // Characters already on screen join the first build, so the first Draw need not rebuild for
    // them.
    CollectCharacters(engine::UiFrame::Collect());
    RebuildFont();
    engine::Log::Info("[UiRenderer] font atlas " + std::to_string(codepoints_.size()) + " characters, " +
                      std::to_string(atlasWidth()) + "x" + std::to_string(atlasHeight()));
    return true;
}

bool UiRenderer::CollectCharacters(const engine::UiFrame& frame) {
    bool added = false;
    for (const engine::UiDraw* text : frame.Texts()) {
        for (uint32_t cp : DecodeUtf8(text->text)) {
            // ImGui keeps 16-bit characters; anything above is drawn as a box.
            // Latin-1 is always in the atlas: it never asks for a rebuild.
            if (cp > 0xFFFF || cp <= kAlwaysHeld) continue;
            // The insert must run for each character, so this is |= and not a short-circuiting ||,
            // which would stop collecting after the first new one.
            added |= codepoints_.insert(cp).second;
        }
    }
    return added;
}

// Builds the atlas from nothing: the last upload freed the font bytes, so the files are read
// again. Must run outside NewFrame and Render, while ImGui leaves the atlas unlocked.
void UiRenderer::RebuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // Clear destroyed the old ImFont. Null also means "no base font yet" to the loop below.
    font_ = nullptr;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (uint32_t cp : codepoints_) builder.AddChar(static_cast<ImWchar>(cp));
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    // ImGui keeps the pointer to the ranges rather than a copy, so they live in a member that
    // lasts as long as the fonts added with them.
    ranges_.assign(ranges.begin(), ranges.end());
    // The first font found is the one drawn with; the next fills in only the
    // characters it lacks (ImGui never overwrites a merged glyph).
    for (const std::filesystem::path* file : {&fontFile_, &cjkFontFile_}) {
        if (file->empty()) continue;
        ImFontConfig config;
        // False for the first font added, which becomes the base, even when that is the CJK font
        // because there is no main one.
        config.MergeMode = font_ != nullptr;
        ImFont* added =
            io.Fonts->AddFontFromFileTTF(file->string().c_str(), kAtlasPixelSize, &config, ranges_.data());
        if (!font_) font_ = added;
    }
    // With no font file at all, ImGui's built-in font keeps font_ usable, as DrawText uses it
    // without a null check.
    if (!font_) font_ = io.Fonts->AddFontDefault();
    UploadFontAtlas();
    ++atlasBuilds_;
}

bool UiRenderer::HasGlyph(uint32_t codepoint) const {
    // The range check comes before the cast, which would otherwise wrap: 0x1AC00 would be looked
    // up as 0xAC00.
    return font_ && codepoint <= 0xFFFF && font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint));
}

int UiRenderer::atlasWidth() const {
    return ready_ ? ImGui::GetIO().Fonts->TexWidth : 0;
}

int UiRenderer::atlasHeight() const {
    return ready_ ? ImGui::GetIO().Fonts->TexHeight : 0;
}

void UiRenderer::Draw(const engine::UiFrame& frame, int width, int height, float deltaSeconds) {
    if (!ready_) return;
    // Done before NewFrame, since ImGui locks the atlas from there until the frame ends, and
    // before any text is measured with font_.
    if (CollectCharacters(frame)) RebuildFont();
    SweepRawTextures();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    // ImGui expects time to move forward, so a zero or negative step becomes a sixtieth of a
    // second.
    io.DeltaTime = deltaSeconds > 0.f ? deltaSeconds : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // At height 960, a rectangle with yMin 100 and yMax 300 has its top at 660 and its bottom at
    // 860 in ImGui. That is why corners are passed as (xMin, yMax) and then (xMax, yMin).
    const float screenH = static_cast<float>(height);
    // Frame rectangles have their origin bottom-left, ImGui top-left.
    auto toIm = [screenH](float x, float y) { return ImVec2(x, screenH - y); };

    for (const engine::UiDraw& d : frame.draws) {
        if (!frame.IsVisible(d)) continue;
        // A negative clip means unmasked; otherwise it indexes frame.clips.
        const bool clipped = d.clip >= 0;
        if (clipped) {
            const engine::Rect c = frame.clips[static_cast<size_t>(d.clip)];
            list->PushClipRect(toIm(c.xMin(), c.yMax()), toIm(c.xMax(), c.yMin()), true);
        }
        if (d.kind == engine::UiDraw::Kind::Quad)
            DrawQuad(*list, d, toIm);
        else
            DrawText(*list, d, toIm);
        if (clipped) list->PopClipRect();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The map holds weak references, so a copy here never keeps its render texture alive. An entry
// goes once its source has expired.
void UiRenderer::SweepRawTextures() {
    for (auto it = rawTextures_.begin(); it != rawTextures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = rawTextures_.erase(it);
    }
}

GLuint UiRenderer::RawTexture(const std::shared_ptr<const engine::RenderTexture>& source) {
    const int w = source->width(), h = source->height();
    if (w <= 0 || h <= 0) return 0;
    // A first request creates an entry with id 0 and an empty source, which the test below finds
    // fresh.
    RawCopy& copy = rawTextures_[source.get()];
    // The same address may now hold a new texture: start its copy afresh.
    const bool fresh = copy.source.lock() != source;
    if (!fresh && copy.id && copy.version == source->version()) return copy.id;
    // The caller's texture binding is saved here and put back after the upload.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!copy.id) glGenTextures(1, &copy.id);
    glBindTexture(GL_TEXTURE_2D, copy.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows come bottom first, as GL keeps them: v grows upwards.
    if (fresh || copy.width != w || copy.height != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, source->pixels().data());
        // There are no mipmaps, and GL's default minifying filter needs them: without this the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // Same source and same size: the pixels are replaced within the existing storage.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, source->pixels().data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    copy.source = source;
    copy.version = source->version();
    copy.width = w;
    copy.height = h;
    return copy.id;
}

template <class ToIm>
void UiRenderer::DrawQuad(ImDrawList& list, const engine::UiDraw& d, ToIm toIm) {
    const engine::Rect& r = d.screen;
    if (d.renderTexture) {
        const GLuint id = RawTexture(d.renderTexture);
        const float w = static_cast<float>(d.renderTexture->width());
        const float h = static_cast<float>(d.renderTexture->height());
        // Also keeps the divisions below from a zero width or height, for which RawTexture returns
        // 0.
        if (!id) return;  // an empty texture shows nothing
        list.AddImage(ToImTexture(id), toIm(r.xMin(), r.yMax()), toIm(r.xMax(), r.yMin()),
                      ImVec2(d.pixels.xMin() / w, d.pixels.yMax() / h),
                      ImVec2(d.pixels.xMax() / w, d.pixels.yMin() / h), ToImColor(d.color));
        return;
    }
    const GlTextureCache::Texture* tex =
        textures_ && !d.texture.empty() ? &textures_->Get(d.texture) : nullptr;
    // No cache, no name, no GL texture or no size: the quad is filled with its plain colour.
    if (!tex || !tex->id || tex->width <= 0 || tex->height <= 0) {
        list.AddRectFilled(toIm(r.xMin(), r.yMax()), toIm(r.xMax(), r.yMin()), ToImColor(d.color));
        return;
    }
    // Texture rows go up bottom first: v grows upwards like the sprite's pixels.
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // For a 256x128 texture and pixels x 64 to 128, y 32 to 96, the top left is (0.25, 0.75) and
    // the bottom right (0.5, 0.25).
    const ImVec2 uvTopLeft(d.pixels.xMin() / w, d.pixels.yMax() / h);
    const ImVec2 uvBottomRight(d.pixels.xMax() / w, d.pixels.yMin() / h);
    list.AddImage(ToImTexture(tex->id), toIm(r.xMin(), r.yMax()), toIm(r.xMax(), r.yMin()), uvTopLeft,
                  uvBottomRight, ToImColor(d.color));
}

// Works in two passes, because a line's start depends on the drawn widths of its runs: measure
// them all, then place and draw.
template <class ToIm>
void UiRenderer::DrawText(ImDrawList& list, const engine::UiDraw& d, ToIm toIm) {
    std::vector<RunToPlace> toPlace;
    toPlace.reserve(d.runs.size());
    for (const engine::UiTextRun& run : d.runs) {
        const char* begin = run.text.c_str();
        float drawn = font_->CalcTextSizeA(run.size, FLT_MAX, 0.f, begin, begin + run.text.size()).x;
        // Counts the extra pixel of the second bold pass, so the next run starts clear of it.
        if (run.bold) drawn += 1.f;
        toPlace.push_back({run.position, run.width, drawn});
    }
    const std::vector<glm::vec2> at = PlaceRunsWithDrawnWidths(toPlace, d.alignment);
    // at matches d.runs index for index. Its y still grows upwards, so subtracting half the spare
    // line height moves the glyphs down.
    for (size_t i = 0; i < d.runs.size(); ++i) {
        const engine::UiTextRun& run = d.runs[i];
        // The model's line is taller than the font's glyph box: centre the glyphs in it.
        const float y = at[i].y - run.size * (engine::kLineHeightRatio - 1.f) * 0.5f;
        const char* begin = run.text.c_str();
        const char* end = begin + run.text.size();
        list.AddText(font_, run.size, toIm(at[i].x, y), ToImColor(run.color), begin, end);
        // No bold face is loaded; a second pass one pixel over reads as bold.
        if (run.bold) list.AddText(font_, run.size, toIm(at[i].x + 1.f, y), ToImColor(run.color), begin, end);
    }
}

}  // namespace platform
