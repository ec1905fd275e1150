/*
 * Registers the outfit piece marker by name, without any fields.
 */
#include "presentation/CharacterSkinPiece.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterSkinPiece, "Kestrun::Common::CharacterSkinPiece") {}
