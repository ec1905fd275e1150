/*
 * Registers the mask type by name; it has no fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::RectMask2D, "engine::RectMask2D") {}
