#include "platform/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <vector>

#include <imgui_impl_opengl3.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAdvance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/HangulFont.h"
#include "platform/TextRunPlacement.h"

namespace platform {

namespace {

// Glyphs are rasterised once at this size and scaled to each run's size.
constexpr float kAtlasPixelSize = 40.f;

ImU32 ToImColor(engine::Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                                 std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

template <class Fn>
void VisitActive(engine::Transform* t, Fn&& fn) {
    if (!t->gameObject()->activeSelf()) return;
    fn(t->gameObject());
    for (size_t i = 0; i < t->childCount(); ++i) VisitActive(t->GetChild(i), fn);
}

float HorizontalShare(engine::TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
}

std::vector<engine::Canvas*> RootCanvasesInOrder() {
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : engine::Canvas::ActiveCanvases())
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

bool UiRenderer::Init(const char* glslVersion, const std::string& fontSetting) {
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
    ready_ = true;
    std::string preferred = fontSetting;
    if (const char* env = std::getenv("KESTRUN_FONT"); env && *env) preferred = env;
    if (auto found = FindHangulFont(preferred)) {
        fontFile_ = *found;
        engine::Log::Info("[UiRenderer] UI font " + fontFile_.string());
    } else {
        engine::Log::Warning(
            "[UiRenderer] no Hangul font found (install fonts-nanum or set KESTRUN_FONT); "
            "Korean text will show as boxes");
    }
    CollectCharacters();
    RebuildFont();
    return true;
}

bool UiRenderer::CollectCharacters() {
    bool added = false;
    for (engine::Canvas* canvas : engine::Canvas::ActiveCanvases()) {
        for (engine::Text* text : canvas->gameObject()->GetComponentsInChildren<engine::Text>()) {
            for (uint32_t cp : DecodeUtf8(text->text)) {
                // ImGui keeps 16-bit characters; anything above is drawn as a box.
                if (cp > 0xFFFF) continue;
                added |= codepoints_.insert(cp).second;
            }
        }
    }
    return added;
}

void UiRenderer::RebuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    font_ = nullptr;
    if (!fontFile_.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        for (uint32_t cp : codepoints_) builder.AddChar(static_cast<ImWchar>(cp));
        ranges_.clear();
        builder.BuildRanges(&ranges_);
        font_ =
            io.Fonts->AddFontFromFileTTF(fontFile_.string().c_str(), kAtlasPixelSize, nullptr, ranges_.Data);
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void UiRenderer::Draw(int width, int height, float deltaSeconds) {
    if (!ready_) return;
    if (CollectCharacters()) RebuildFont();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    io.DeltaTime = deltaSeconds > 0.f ? deltaSeconds : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float screenH = static_cast<float>(height);
    // Engine rectangles have their origin bottom-left, ImGui top-left.
    auto toIm = [screenH](float x, float y) { return ImVec2(x, screenH - y); };

    for (engine::Canvas* canvas : RootCanvasesInOrder()) {
        VisitActive(canvas->transform(), [&](engine::GameObject* go) {
            auto* rt = go->GetComponent<engine::RectTransform>();
            if (!rt) return;
            if (auto* image = go->GetComponent<engine::Image>(); image && image->enabled()) {
                const engine::Rect r = rt->screenRect();
                list->AddRectFilled(toIm(r.xMin(), r.yMax()), toIm(r.xMax(), r.yMin()),
                                    ToImColor(image->drawnColor()));
            }
            auto* text = go->GetComponent<engine::Text>();
            if (!text || !text->enabled() || text->text.empty()) return;
            const engine::Rect local = rt->rect();
            const engine::Rect screen = rt->screenRect();
            if (local.width <= 0.f || local.height <= 0.f) return;
            const float scale = screen.width / local.width;
            // Canvas groups fade every run alike.
            const float fade = text->color.a > 0.f ? text->drawnColor().a / text->color.a : 0.f;
            const std::vector<engine::PlacedTextRun> placed = text->Layout();
            std::vector<RunToPlace> toPlace;
            toPlace.reserve(placed.size());
            for (const engine::PlacedTextRun& p : placed) {
                const float size = std::max(1.f, p.run.size * scale);
                const char* begin = p.run.text.c_str();
                float drawn = font_->CalcTextSizeA(size, FLT_MAX, 0.f, begin, begin + p.run.text.size()).x;
                if (p.run.bold) drawn += 1.f;
                toPlace.push_back({{screen.xMin() + (p.position.x - local.xMin()) * scale,
                                    screen.yMin() + (p.position.y - local.yMin()) * scale},
                                   p.width * scale,
                                   drawn});
            }
            const std::vector<glm::vec2> at =
                PlaceRunsWithDrawnWidths(toPlace, HorizontalShare(text->alignment));
            for (size_t i = 0; i < placed.size(); ++i) {
                const engine::TextRun& run = placed[i].run;
                engine::Color c = run.color;
                c.a *= fade;
                const float size = std::max(1.f, run.size * scale);
                // The model's line is taller than the font's glyph box: centre the glyphs in it.
                const float y = at[i].y - size * (engine::kLineHeightRatio - 1.f) * 0.5f;
                const char* begin = run.text.c_str();
                const char* end = begin + run.text.size();
                list->AddText(font_, size, toIm(at[i].x, y), ToImColor(c), begin, end);
                // No bold face is loaded; a second pass one pixel over reads as bold.
                if (run.bold) list->AddText(font_, size, toIm(at[i].x + 1.f, y), ToImColor(c), begin, end);
            }
        });
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
