// Sending the UI font atlas to the GPU for Dear ImGui's GL back end, and what
// the atlas may drop once it is there. The back end makes its shaders and a font
// texture of its own at its first frame unless it was set up before: setting
// it up first means the atlas is made once, not once more with the first
// texture left behind.
#pragma once

#include <cstddef>

namespace platform {

// Needs the ImGui context and the GL back end started (ImGui_ImplOpenGL3_Init).
// Makes the back end's shaders now, so its first frame makes nothing more.
void SetUpUiGlBackEnd();

// Puts the atlas just built in a texture of its own (one byte a texel), in
// place of the one drawn with until now, then frees the atlas's CPU copy of
// its pixels and the font files' bytes: drawing needs only the glyphs and the
// texture, and a rebuild (a new character) adds the fonts from their files
// again.
void UploadFontAtlas();
// Deletes the atlas's texture; before the back end shuts down.
void ReleaseFontAtlas();

// What the current ImGui context's atlas still holds on the CPU side.
struct FontAtlasHeld {
    size_t pixelBytes = 0;     // its copies of the texture's pixels
    size_t fontFileBytes = 0;  // the font files read in to build it
};
FontAtlasHeld FontAtlasHeldBytes();

// The GL texture the current atlas draws from; 0 before any upload.
unsigned int FontAtlasTexture();

}  // namespace platform
