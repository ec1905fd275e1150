/*
 * Makes objectType reachable by name through the reflection registry.
 */
#include "run/BattleObject.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleObject, "Kestrun::BattleObject") {
    type.Field("objectType", &Kestrun::BattleObject::objectType);
}
