// Player marker: sibling references and cockpit camera registration.
#include "game/PlayerManager.h"

#include "engine/render/Camera.h"
#include "game/PlayerController.h"
#include "kit/CockpitIndicator.h"
#include "kit/ViewSwitcher.h"

void PlayerManager::OnCreate() {
    Indicate = GetComponent<CockpitIndicator>();
    PlayerControl = GetComponent<PlayerController>();
}

void PlayerManager::OnStart() {
    ViewSwitcher* view = world().FindFirst<ViewSwitcher>();
    CockpitIndicator* indicator = Indicate.get();
    if (!view || !indicator) return;
    // Appended after the switcher's own cameras, in the indicator's order; empty entries are skipped.
    for (const engine::Ref<engine::Camera>& entry : indicator->CockpitCameras)
        if (engine::Camera* camera = entry.get()) view->AddCamera(camera->object());
}
