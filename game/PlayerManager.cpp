// Player marker: sibling references and cockpit camera registration.
#include "game/PlayerManager.h"

#include "engine/render/Camera.h"
#include "game/PlayerController.h"
#include "kit/ViewSwitcher.h"

void PlayerManager::OnCreate() {
    PlayerControl = GetComponent<PlayerController>();
}

void PlayerManager::OnStart() {
    ViewSwitcher* view = world().FindFirst<ViewSwitcher>();
    if (!view) return;
}
