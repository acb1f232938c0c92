// Enemy death callback: score for the player's kills only.
#include "game/EnemyDead.h"

#include "game/GameManager.h"
#include "game/PlayerManager.h"

void EnemyDead::OnDead(engine::Ref<engine::SceneObject> killer) {
    engine::SceneObject* k = killer.get();
    if (!k) return;
    // PlayerManager sits only on the player's craft, so it marks the player as the shooter.
    if (!k->GetComponent<PlayerManager>()) return;
    GameManager* game = world().FindFirst<GameManager>();
    if (!game) return;
    game->AddScore(ScoreAdd);
}
