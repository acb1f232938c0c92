// The button's pointer handling and the call of its bound methods.
#include "packages/joystick/TouchButton.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace joystick {

void TouchButton::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("area", area);
    f("receiverType", receiverType);
    f("receiverObject", receiverObject);
    f("pressMethod", pressMethod);
    f("releaseMethod", releaseMethod);
}

void TouchButton::OnUpdate() {
    engine::Input& in = world().input();
    if (!pressed_) {
        if (in.GetMouseButtonDown(0) && area.Contains(in.mousePosition())) {
            Press();
            byPointer_ = true;
        }
        return;
    }
    if (byPointer_ && !in.GetMouseButton(0)) Release();
}

void TouchButton::OnDisable() {
    if (pressed_) Release();
}

void TouchButton::Press() {
    if (pressed_) return;
    pressed_ = true;
    byPointer_ = false;
    Call(pressMethod);
}

void TouchButton::Release() {
    if (!pressed_) return;
    pressed_ = false;
    byPointer_ = false;
    Call(releaseMethod);
}

void TouchButton::Call(const std::string& method) {
    if (method.empty()) return;
    engine::World& w = world();
    if (engine::SceneObject* o = receiverObject.get()) {
        w.SendMessage(*o, method);
        return;
    }
    if (receiverType.empty()) return;
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(receiverType);
    const engine::MethodInvoker* invoke = type ? type->FindMethod(method) : nullptr;
    if (!invoke) {
        if (!reported_)
            w.log().Error("TouchButton on '" + object().Path() + "': " +
                          (type ? "type '" + receiverType + "' has no method '" + method + "'"
                                : "no component type named '" + receiverType + "'") +
                          "; check receiverType and the method names in its content");
        reported_ = true;
        return;
    }
    engine::Component* receiver = w.FindFirst(*type);
    if (!receiver) return;
    std::string error;
    w.Guard(*receiver, method.c_str(), [&] {
        if (!(*invoke)(*receiver, engine::MessageArg{}, error))
            w.log().Error("TouchButton on '" + object().Path() + "': " + error);
    });
}

}  // namespace joystick
