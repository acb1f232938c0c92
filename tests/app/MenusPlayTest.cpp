// The menus through the real content: the main menu's Quit is harmless and logged in a headless run
// (only a window quits), and the game-over menu shows the score and kills the game keeps.
#include <gtest/gtest.h>

#include <string>

#include "game/GameOverScore.h"
#include "tests/app/RunnerFixture.h"

namespace {

class MenusPlayTest : public kosmara::testing::RunnerFixture {
protected:
    // The fields of the component `type` on the object at `path` of a dump.
    static const Json* FieldsOf(const Json& dump, const std::string& path, const std::string& type) {
        const Json* o = FindObject(dump, path);
        if (!o) return nullptr;
        for (const Json& c : (*o)["components"])
            if (c["type"] == type) return &c["fields"];
        return nullptr;
    }
};

TEST_F(MenusPlayTest, QuitOnTheMainMenuIsLoggedAndTheHeadlessRunGoesOn) {
    kosmara::app::PlayOptions o = SceneOptions("MainMenu", 2);
    o.inputFile = Write("quit.json", R"([{"at": 0.5, "click": "Quit"}])");
    o.log = "info";
    o.quiet = false;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("QuitGame on 'Quit': quit requested"), std::string::npos) << r.out;
    EXPECT_EQ(r.summary.frames, 120);
    EXPECT_EQ(r.summary.scene, "MainMenu");
}

TEST_F(MenusPlayTest, TheGameOverMenuShowsTheScoreAndKills) {
    // The bot fights (its first kill comes within ten seconds), then the player's craft is lost.
    kosmara::app::PlayOptions o = MissionOptions("Mission1", 12.5);  // before the bot restarts
    o.inputFile = Write("lose.json", R"([{"at": 12, "damage": 100000, "tag": "Player"}])");
    o.dumpFile = (dir_ / "dump.json").string();
    o.quiet = true;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.summary.gameOvers, 1);
    const Json dump = ReadJson("dump.json");
    const Json* text = FieldsOf(dump, "GameMenu/Score", "UiText");
    ASSERT_TRUE(text) << "no score text on the game-over menu";
    EXPECT_EQ((*text)["text"],
              "Score " + std::to_string(r.summary.score) + "    Kills " + std::to_string(r.summary.kills));
    EXPECT_GT(r.summary.kills, 0);  // a real tally, not the zeros the menu starts with
}

TEST(GameOverScoreTest, FormatPutsInBothTallies) {
    const std::pair<const char*, const char*> cases[] = {
        {"Score {score}    Kills {kills}", "Score 1200    Kills 3"},
        {"{kills} down, {score} points, {kills} again", "3 down, 1200 points, 3 again"},
        {"no tallies", "no tallies"},
        {"{score}{score}", "12001200"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(GameOverScore::Text(format, 1200, 3), expected) << format;
    EXPECT_EQ(GameOverScore::Text("{score}", -5, 0), "-5");
}

}  // namespace
