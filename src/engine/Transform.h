// Public header of Transform; the class itself sits in detail/Transform.h so that
// the object headers can be included in any order.
#pragma once

#include "engine/GameObject.h"
