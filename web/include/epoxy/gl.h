// The browser build's GL: WebGL 2 is OpenGL ES 3.0, whose header declares every call the viewer makes.
// It stands in for libepoxy's header, so the renderer's sources stay the same on both platforms.
#pragma once
#include <GLES3/gl3.h>
