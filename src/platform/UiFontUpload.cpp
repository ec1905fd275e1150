#include "platform/UiFontUpload.h"

#include <cstdint>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "platform/Gl.h"

namespace platform {

void SetUpUiGlBackEnd() {
    // Making the shaders also uploads whatever the atlas holds (ImGui's small
    // built-in font while nothing is added); the first real build replaces it.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

void UploadFontAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The back end's own texture (made with its shaders) is not drawn with.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ReleaseFontAtlas();
    // One byte of coverage a texel, read as white with that alpha: what the
    // back end's four-byte texture holds, in a quarter of the memory.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)));
    atlas.ClearTexData();
    atlas.ClearInputData();
}

void ReleaseFontAtlas() {
    if (const GLuint id = FontAtlasTexture()) glDeleteTextures(1, &id);
    ImGui::GetIO().Fonts->SetTexID(nullptr);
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
