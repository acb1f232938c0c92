// Quit button target.
#include "kit/QuitGame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kit/QuitRequest.h"

// Logs the object's name, then raises the quit flag shared through its world.
void QuitGame::Quit() {
    world().log().Info("QuitGame on '" + object().name() + "': quit requested");
    QuitRequest::Of(world()).Request();
}
