// The main menu's mission picker.
#include "game/Mainmeu.h"

#include "engine/content/Scenes.h"

std::optional<std::string> Mainmeu::ActiveSceneName;

void Mainmeu::StartGame(std::string name) {
    ActiveSceneName = std::move(name);
    world().scenes().Load("GameScene");
}
