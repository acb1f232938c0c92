// The browser build's GL context: WebGL 2 belongs to the page's canvas (WindowWeb.cpp), so there is
// no headless one.
#ifdef __EMSCRIPTEN__
#include "viewer/GlContext.h"

namespace kosmara::viewer {

std::unique_ptr<GlContext> GlContext::CreateHeadless(std::string& error) {
    error = "a page draws only into its canvas (kosmara view); there is no headless GL in a browser";
    return nullptr;
}

GlContext::~GlContext() = default;

void GlContext::MakeCurrent() {}

const char* GlContext::ShaderVersion() {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;";
}

}  // namespace kosmara::viewer
#endif
