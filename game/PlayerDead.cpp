// Player death callback: hands the loss to the game manager.
#include "game/PlayerDead.h"

#include "game/GameManager.h"

void PlayerDead::OnDead(engine::Ref<engine::SceneObject> killer) {
    if (GameManager* game = world().FindFirst<GameManager>()) game->GameOver();
    Super::OnDead(killer);
}
