// The page draws with the immediate-mode GUI in screen pixels, under its corner button at the right,
// where the menus leave the screen empty.
#include "game/VolumePage.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/gui/Gui.h"
#include "engine/settings/Settings.h"

// The key test keeps a stored 0, which means silence, apart from a setting never made, which means
// full volume. Values outside the range are clamped, so a stored 1.7 reads as 1.
float VolumePage::Read(const engine::Settings& settings, const char* key) {
    if (!settings.HasKey(key)) return 1.0f;
    const float v = settings.GetFiniteFloat(key, 1.0f);
    return engine::Mathf::Clamp(v, 0.0f, 1.0f);
}

void VolumePage::Toggle() {
    open = !open;
}

void VolumePage::Change(const char* key, float by) {
    engine::Settings& s = world().settings();
    // Whole steps, so ten clicks up from 0 land on exactly 1.
    const float steps = std::round((Read(s, key) + by) / kStep);
    // An off-step value snaps to the grid: 0.34 raised by 0.1 is 4.4 steps, rounds to 4 and is
    // stored as 0.4. A step down from 0 gives -1, which the clamp turns back into 0.
    const float v = engine::Mathf::Clamp(steps * kStep, 0.0f, 1.0f);
    s.SetFloat(key, v);
    if (auto* audio = GetComponent<engine::AudioSource>(); audio && clickSound)
        audio->PlayOneShot(clickSound);
}

void VolumePage::Row(float top, const char* title, const char* key, const char* label, bool& up, bool& down) {
    engine::Gui& gui = world().gui();
    const float left = gui.width() - 520.0f;
    char text[48];
    // The percentage is rounded, not cut, so a product just under 70 still shows 70. It is read
    // before the buttons are tested, so a click shows in the next pass.
    std::snprintf(text, sizeof text, "%s  %d %%", title,
                  static_cast<int>(std::lround(Read(world().settings(), key) * 100.0f)));
    gui.Label(engine::Rect(left, top, 300, 50), text, engine::DrawId{label});
    down = gui.Button(engine::Rect(left + 320, top, 70, 50), "-");
    up = gui.Button(engine::Rect(left + 410, top, 70, 50), "+");
}

void VolumePage::OnGui() {
    engine::Gui& gui = world().gui();
    const float w = gui.width();
    if (gui.Button(engine::Rect(w - 180, 20, 160, 50), open ? "Close" : "Sound")) Toggle();
    if (!open) return;
    gui.Box(engine::Rect(w - 540, 90, 520, 200), "Sound");
    bool up = false, down = false;
    Row(130, "Master", kMasterKey, kMasterLabel, up, down);
    if (up) MasterUp();
    if (down) MasterDown();
    // Row assigns both flags on every call, so a click in the first row cannot carry over to this
    // one.
    Row(210, "Effects", kEffectsKey, kEffectsLabel, up, down);
    if (up) EffectsUp();
    if (down) EffectsDown();
}

void VolumePage::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("clickSound", clickSound, "Played on this object's audio source after each change; unset: silent");
    f("open", open, "Whether the volume page is open");
}
