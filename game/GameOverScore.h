// GameOverScore: shows the game's tallies (GameManager's score and kills) in the UiText on its object,
// for the game-over menu. The text is `format` with "{score}" and "{kills}" replaced; it is written
// while the object is active and only when a tally changed (a missile in flight may still score).
#pragma once
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UiText.h"

class GameManager;

class GameOverScore : public engine::Behaviour {
    KOSMARA_COMPONENT(GameOverScore, engine::Behaviour)

    std::string format = "Score {score}    Kills {kills}";

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("format", format, "Game-over text; {score} and {kills} are replaced by the game's figures");
    }

    // `format` with the two tallies put in.
    static std::string Text(const std::string& format, int32_t score, int32_t kills);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show();

    engine::Ref<GameManager> game_;
    engine::Ref<engine::UiText> text_;
    int64_t shownScore_ = INT64_MIN, shownKills_ = INT64_MIN;  // never a tally: the first update writes
    bool warned_ = false;
};
