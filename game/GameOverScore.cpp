// The game-over menu's tallies.
#include "game/GameOverScore.h"

#include "game/GameManager.h"

namespace {

// Keeps a text in step with the game's tallies by polling: OnEnable forces a write, then OnUpdate
// compares every frame. Both go through Show, which looks for the manager and the text again until
// it has them, so either may appear late.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // Searching on after the inserted text keeps a replacement that contains the placeholder from
    // looping forever.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

std::string GameOverScore::Text(const std::string& format, int32_t score, int32_t kills) {
    std::string s = format;
    ReplaceAll(s, "{score}", std::to_string(score));
    ReplaceAll(s, "{kills}", std::to_string(kills));
    return s;
}

void GameOverScore::OnEnable() {
    // INT64_MIN lies outside the int32_t range, so no tally can match it.
    shownScore_ = shownKills_ = INT64_MIN;
    Show();
}

void GameOverScore::OnUpdate() {
    Show();
}

void GameOverScore::Show() {
    if (!game_) game_ = world().FindFirst<GameManager>();
    if (!text_) text_ = GetComponent<engine::UiText>();
    if (!game_ || !text_) {
        if (!warned_)
            world().log().Warning(
                "GameOverScore on '" + object().name() +
                "': " + (text_ ? "there is no GameManager in the scene" : "there is no UiText on it") +
                "; the score is not shown");
        warned_ = true;
        return;
    }
    if (game_->Score == shownScore_ && game_->Killed == shownKills_) return;
    shownScore_ = game_->Score;
    shownKills_ = game_->Killed;
    text_->SetText(Text(format, game_->Score, game_->Killed));
}
