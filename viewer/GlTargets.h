// The off-screen targets the viewer draws into: a colour texture a later pass can read, and a
// renderbuffer (multisampled when `samples` > 1). Both need a current GL context.
#pragma once

#include <epoxy/gl.h>

namespace kosmara::viewer {

// RGBA8, linear filtering, clamped at the edges.
unsigned MakeTargetTexture(int width, int height);
unsigned MakeRenderbuffer(int samples, GLenum format, int width, int height);

}  // namespace kosmara::viewer
