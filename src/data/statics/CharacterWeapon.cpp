/*
 * Registers the weapon row's name, thumbnail and separate left and right model paths for
 * reflection, with Data as the base holding id and key.
 */
#include "data/statics/CharacterWeapon.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Quillnest::Statics::CharacterWeapon, "Quillnest::Statics::CharacterWeapon") {
    using Quillnest::Statics::CharacterWeapon;
    type.Base<Quillnest::Statics::Data>()
        .Field("name", &CharacterWeapon::name)
        .Field("resource_path_left", &CharacterWeapon::resource_path_left)
        .Field("resource_path_right", &CharacterWeapon::resource_path_right)
        .Field("thumbnail", &CharacterWeapon::thumbnail);
}
