// Container push button: the click, the press and release tweens and the button's emission colour.
#include "props/Container_Example_Keys_01.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "packages/tween/Tween.h"
#include "props/Container_Open_Close.h"

namespace {
constexpr float kPressSeconds = 0.2f;

// The static is set on the first call and reused after that, so the name lookup happens once, and
// not before something first needs the colour.
int EmissionColorId() {
    static const int id = engine::Shader::PropertyToId("_EmissionColor");
    return id;
}
}  // namespace

// The later methods use rend without testing it, so a missing renderer stops here with a clear
// error.
void Container_Example_Keys_01::OnStart() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) throw engine::NullReferenceError("no renderer on the button's object");
    rend = renderer->material();
    button = &transform();
}

// Repainting in every idle frame is what ends the action colour: once the door's completion sets
// the flag back to 0, the next update restores neutralColor. A colour set from elsewhere while the
// door is idle is overwritten too.
void Container_Example_Keys_01::OnUpdate() {
    if (containerScript->containerAnimARunning == 0) rend->SetColor(EmissionColorId(), neutralColor);
}

void Container_Example_Keys_01::OnPointerOver() {
    if (!world().input().GetMouseButtonDown(0) || containerScript->containerAnimARunning != 0) return;
    Container_Open_Close& container = *containerScript;
    // Turns 0 into 1 and 1 into 0. It has to come before ContainerAnimStart, which reads the
    // switch to choose the direction.
    container.containerAnimSwitch = 1 - container.containerAnimSwitch;
    container.ContainerAnimStart();
    tween::Tween::MoveLocalY(object(), pushButtonDist, kPressSeconds)
        .OnComplete(*this, &Container_Example_Keys_01::ButtonAnimEnd);
    // Lasts because ContainerAnimStart has already raised the running flag, which keeps OnUpdate
    // from repainting.
    rend->SetColor(EmissionColorId(), actionColor);
}

// Second half of the push, with no completion of its own: from -0.01 the button goes to 0.01, done
// about 0.4 s after the click and independent of the door's time.
void Container_Example_Keys_01::ButtonAnimEnd() {
    tween::Tween::MoveLocalY(object(), -pushButtonDist, kPressSeconds);
}

engine::Material* Container_Example_Keys_01::material() const {
    return rend.get();
}

void Container_Example_Keys_01::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("containerScript", containerScript, "The container whose door the button opens and closes");
    f("neutralColor", neutralColor, "\"_EmissionColor\" of the button while the door is idle");
    f("actionColor", actionColor, "\"_EmissionColor\" of the button from a click until the door stops");
}
