// The OpenGL entry points the front end uses (3.3 core; the same subset as
// GLES 3.0). The one place GL headers come in.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
