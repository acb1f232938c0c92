// Headless EGL context creation.
#ifndef __EMSCRIPTEN__
#include "viewer/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace kosmara::viewer {

namespace {

// eglGetError returns the error of the latest EGL call on this thread and resets it, so this has
// to run before any other EGL call. That is why the callers format the message first and terminate
// the display afterwards.
std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateHeadless(std::string& error) {
    // No display exists yet, so the client extensions are queried with EGL_NO_DISPLAY.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (install Mesa: libegl-mesa0, libgl1-mesa-dri)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplayEXT");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize");
        return nullptr;
    }
    // EGL starts with OpenGL ES as the bound API, so without this call eglCreateContext would not
    // make a desktop core context. From here on a failure also has to terminate the initialised
    // display.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("eglBindAPI(OpenGL)");
        eglTerminate(display);
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // A failed or empty search leaves `configs` at 0, and the context is then created without a
    // config.
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext(OpenGL 3.3 core)");
        eglTerminate(display);
        return nullptr;
    }
    // From here the object owns both handles, and its destructor releases them.
    std::unique_ptr<GlContext> out(new GlContext());
    out->display_ = display;
    out->context_ = context;
    // glGetString needs a current context, so this comes before the renderer name is read.
    out->MakeCurrent();
    const GLubyte* name = glGetString(GL_RENDERER);
    out->renderer_ = name ? reinterpret_cast<const char*>(name) : "unknown";
    return out;
}

GlContext::~GlContext() {
    if (!display_) return;
    // Unbinding comes first because EGL defers destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void GlContext::MakeCurrent() {
    // With no surface there is no default framebuffer, so drawing has to go to a framebuffer
    // object.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
}

const char* GlContext::ShaderVersion() {
    return "#version 330 core";
}

}  // namespace kosmara::viewer
#endif
