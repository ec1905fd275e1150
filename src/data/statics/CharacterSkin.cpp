/*
 * Registers the skin row's name, model path and thumbnail for reflection, with Data as the base
 * that holds id and key.
 */
#include "data/statics/CharacterSkin.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::CharacterSkin, "Quillnest::Statics::CharacterSkin") {
    using Quillnest::Statics::CharacterSkin;
    type.Base<Quillnest::Statics::Data>()
        .Field("name", &CharacterSkin::name)
        .Field("resource_path", &CharacterSkin::resource_path)
        .Field("thumbnail", &CharacterSkin::thumbnail);
}
