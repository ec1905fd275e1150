#include "platform/UiFontUpload.h"

#include <cstdint>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace platform {

void SetUpUiGlBackEnd() {
    // Making the shaders also uploads whatever the atlas holds (ImGui's small
    // built-in font while nothing is added); the first real build replaces it.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

void UploadFontAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    atlas.ClearTexData();
    atlas.ClearInputData();
}

FontAtlasHeld FontAtlasHeldBytes() {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const size_t texels = static_cast<size_t>(atlas.TexWidth) * static_cast<size_t>(atlas.TexHeight);
    FontAtlasHeld held;
    if (atlas.TexPixelsAlpha8) held.pixelBytes += texels;
    if (atlas.TexPixelsRGBA32) held.pixelBytes += texels * 4;
    for (const ImFontConfig& config : atlas.ConfigData)
        if (config.FontData) held.fontFileBytes += static_cast<size_t>(config.FontDataSize);
    return held;
}

unsigned int FontAtlasTexture() {
    return static_cast<unsigned int>(reinterpret_cast<intptr_t>(ImGui::GetIO().Fonts->TexID));
}

}  // namespace platform
