/*
 * Registers the colour row's fields for reflection on top of the base row, and logs the id of a
 * row whose material did not load.
 */
#include "data/statics/CharacterColor.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Statics {

// Not a template, so the header needs no log include.
void CharacterColor::ReportMaterialMissing() const {
    engine::Log::Error(
        Util::Format("[CharacterColor.ColorMaterial] 메터리얼을 로드하지 못했습니다. id: {0}", id));
}

}  // namespace Quillnest::Statics

ENGINE_REGISTER_TYPE(Quillnest::Statics::CharacterColor, "Quillnest::Statics::CharacterColor") {
    using Quillnest::Statics::CharacterColor;
    type.Base<Quillnest::Statics::Data>()
        .Field("name", &CharacterColor::name)
        .Field("resource_path", &CharacterColor::resource_path);
}
