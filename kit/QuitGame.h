// QuitGame: what a Quit button binds to ("QuitGame.Quit()"). It asks the front end to end the
// application (QuitRequest) and logs that it did, so a run without a window shows the click.
#pragma once
#include "engine/core/Behaviour.h"

class QuitGame : public engine::Behaviour {
    KOSMARA_COMPONENT(QuitGame, engine::Behaviour)

    void Quit();
};
