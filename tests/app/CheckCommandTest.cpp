// `kosmara check`: every error of every content file with its location, a count, and the exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AllTypes.h"
#include "app/CheckCommand.h"
#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// A component with one number and one object reference, enough to provoke a wrong value type and
// an unresolved reference without depending on a real component's fields.
class CheckProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(CheckProbe, engine::Behaviour)
    float Speed = 0;
    engine::Ref<engine::SceneObject> target;
    void Fields(engine::FieldVisitor& f) override {
        f("Speed", Speed);
        f("target", target);
    }
};

// Gives each test its own valid content tree in the temp folder: a build list, one scene and two
// templates, one of which instances the other. Tests overwrite or add files, run the check in
// process and compare its exit code and text. Expected file counts start from these four files.
class CheckCommandTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    // GoogleTest builds a new fixture for each test, so the types are registered repeatedly in one
    // process and the registry has to accept that.
    CheckCommandTest() : root_(fs::temp_directory_path() / ("kosmara-check-" + std::to_string(::getpid()))) {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().Register<CheckProbe>("CheckProbe");
        // Removes what an earlier process with the same id may have left behind.
        fs::remove_all(root_);
        Write("build.json", R"({"scenes": ["Menu"]})");
        Write("scenes/Menu.json",
              R"([{"name": "Menu", "components": [{"type": "CheckProbe", "target": {"ref": "Menu"}}]}])");
        Write("resources/Prefab/Craft/Enemy.json",
              R"({"name": "Enemy", "components": [{"type": "CheckProbe", "Speed": 3}]})");
        // Mission instances Enemy, so an error in Enemy also shows up at Mission; the location
        // test relies on this.
        Write("resources/Prefab/Mission.json",
              R"({"name": "Mission", "children": [{"instance": "Prefab/Craft/Enemy"}]})");
    }
    ~CheckCommandTest() override { fs::remove_all(root_); }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is in the file before a following Run reads it.
        std::ofstream(root_ / rel) << text;
    }
    int Run(const fs::path& root) {
        // Emptied first, so a test that runs the check twice sees just the second run's output.
        out_.str("");
        return kosmara::app::CheckCommand({root.string()}).Run(out_);
    }
    // The check prints the resolved path. Where the temp folder is reached through a link, root_
    // as written would not match it.
    std::string Root() const { return fs::weakly_canonical(root_).string(); }

    fs::path root_;
    std::ostringstream out_;
};

TEST_F(CheckCommandTest, CleanContentPassesWithACount) {
    EXPECT_EQ(Run(root_), 0);
    EXPECT_EQ(out_.str(), "checked 4 files in " + Root() + ": 0 errors\n");
}

// Plants four faults and expects five errors, because Mission.json, itself untouched, cannot use
// the broken Enemy template. The whole output is compared, so the order counts as well: the build
// list, then scenes, then resources by path.
TEST_F(CheckCommandTest, EveryErrorIsReportedWithItsLocation) {
    Write("build.json", R"({"scenes": ["Menu", "GameScene"]})");
    Write("resources/Prefab/Craft/Enemy.json",
          R"({"name": "Enemy", "components": [{"type": "CheckProbe", "Speed": "fast"}]})");
    Write("resources/Prefab/Broken.json", "{\"name\": \"Broken\",\n  \"children\": [}");
    Write("scenes/Menu.json",
          R"([{"name": "Menu", "components": [{"type": "CheckProbe", "target": {"ref": "Nowhere"}}]}])");
    EXPECT_EQ(Run(root_), 1);
    // Five files are the fixture's four and Broken.json; the missing GameScene.json is an error
    // but is not counted as a file.
    EXPECT_EQ(
        out_.str(),
        "build.json: /scenes/1: scene 'GameScene' has no file scenes/GameScene.json\n"
        "scenes/Menu.json: /0/components/0/target/ref: no object at 'Nowhere' in this file\n"
        "resources/Prefab/Broken.json:2:16: invalid JSON: syntax error while parsing value - unexpected '}'; "
        "expected '[', '{', or a literal\n"
        "resources/Prefab/Craft/Enemy.json: /components/0/Speed: expected a number, got \"fast\"\n"
        "resources/Prefab/Mission.json: /children/0/instance: cannot use template 'Prefab/Craft/Enemy': "
        "resources/Prefab/Craft/Enemy.json has errors\n"
        "checked 5 files in " +
            Root() + ": 5 errors\n");
}

TEST_F(CheckCommandTest, MissionCallsMustNameAMissionTemplateAndTheGameSceneItsFallback) {
    // The fixture registers the engine's types and the probe; this test needs the real menu,
    // button and loader components.
    kosmara::app::RegisterAllTypes();
    Write("build.json", R"({"scenes": ["Menu", "GameScene"]})");
    // The raw string has a delimiter of its own because the calls contain a closing parenthesis
    // followed by a quote, which would end a plain one. The buttons cover a mission without a
    // file, a valid one, a call without arguments and an argument that is not quoted.
    Write("scenes/Menu.json", R"json([
      {"name": "Menu", "components": [{"type": "Mainmeu"}]},
      {"name": "Career", "components": [{"type": "UiButton", "onClick": ["Mainmeu.StartGame('Carrer')"]}]},
      {"name": "Good", "components": [{"type": "UiButton", "onClick": ["Mainmeu.StartGame('Mission')"]}]},
      {"name": "Odd", "components": [{"type": "UiButton", "onClick": ["GameUI.RestartGame()", "Mainmeu.StartGame(3)"]}]}
    ])json");
    // This loader falls back to the MainMenu template when no mission was chosen, so its mere
    // presence in a scene requires that file.
    Write("scenes/GameScene.json",
          R"([{"name": "Bootstrap", "components": [{"type": "LoadGameSceneWithPrefab"}]}])");
    Write("resources/Prefab/Scenes/Mission.json", R"({"name": "Mission"})");
    EXPECT_EQ(Run(root_), 1);
    // The indices point at the exact call: /3/components/0/onClick/1 is the second call of the
    // fourth object, after RestartGame, which passes. Six files are the fixture's four,
    // GameScene.json and Scenes/Mission.json.
    EXPECT_EQ(
        out_.str(),
        "scenes/Menu.json: /1/components/0/onClick/0: \"Mainmeu.StartGame('Carrer')\" starts the mission "
        "template Prefab/Scenes/Carrer, and there is no resources/Prefab/Scenes/Carrer.json; known missions: "
        "Mission\n"
        "scenes/Menu.json: /3/components/0/onClick/1: \"Mainmeu.StartGame(3)\" must name its mission in "
        "quotes, "
        "as in Mainmeu.StartGame('Mission1')\n"
        "scenes/GameScene.json: /0/components/0: LoadGameSceneWithPrefab loads Prefab/Scenes/MainMenu when "
        "no "
        "mission was chosen, and there is no resources/Prefab/Scenes/MainMenu.json\n"
        "checked 6 files in " +
            Root() + ": 3 errors\n");

    // The second half supplies both missing templates and drops the unquoted call, after which the
    // same rules pass. Missions are matched by file name: Carrer.json satisfies the call although
    // the object in it is named Career.
    Write("resources/Prefab/Scenes/MainMenu.json", R"({"name": "Training"})");
    Write("resources/Prefab/Scenes/Carrer.json", R"({"name": "Career"})");
    Write("scenes/Menu.json", R"json([{"name": "Menu", "components": [{"type": "Mainmeu"}]},
      {"name": "Career", "components": [{"type": "UiButton", "onClick": ["Mainmeu.StartGame('Carrer')"]}]}])json");
    EXPECT_EQ(Run(root_), 0) << out_.str();
}

// Desktop bindings act in scenes with on-screen controls; there they must not take an input that a
// component of the scene (or of a mission it loads) reads, and each input binds one action.
TEST_F(CheckCommandTest, DesktopBindingsThatClashAreLocatedErrors) {
    kosmara::app::RegisterAllTypes();
    Write("build.json", R"({"scenes": ["Menu", "GameScene"]})");
    // The object names Stick and Fire are what the "control" entries below refer to, and GameUI is
    // the component that reads Escape.
    Write("scenes/GameScene.json", R"([
      {"name": "Bootstrap", "components": [{"type": "LoadGameSceneWithPrefab"}]},
      {"name": "HUD", "components": [{"type": "GameUI"}]},
      {"name": "Stick", "components": [{"type": "TouchJoystick"}]},
      {"name": "Fire", "components": [{"type": "TouchButton"}]}])");
    // V is read in a template and not in the scene file itself; the error still names GameScene,
    // because its loader can bring this template in.
    Write(
        "resources/Prefab/Scenes/MainMenu.json",
        R"({"name": "Training", "children": [{"name": "Views", "components": [{"type": "ViewSwitcher", "SwitchKey": "V"}]}]})");
    // The menu reads F1 and has no on-screen controls: bindings are not active there.
    Write("scenes/Menu.json",
          R"([{"name": "Panel", "components": [{"type": "Vantrel.Kosmara.SpaceSceneSwitcherDemoGUI"}]}])");
    // One fault per action: Escape clashes with GameUI, V with ViewSwitcher, Space is bound twice,
    // Boost has no control and quit is no known command. UpArrow, B and K are valid keys and must
    // not add errors.
    Write("settings/controls.json", R"({"actions": [
      {"action": "Up", "control": "Stick", "push": "up", "keys": ["UpArrow", "Escape"]},
      {"action": "Fire", "control": "Fire", "keys": ["Space", "V", "F1"]},
      {"action": "Again", "control": "Fire", "keys": ["Space"]},
      {"action": "Boost", "control": "Boost", "keys": ["B"]},
      {"action": "Quit", "command": "quit", "keys": ["K"]}]})");
    EXPECT_EQ(Run(root_), 1);
    const std::string out = out_.str();
    // Each message is looked for on its own, so their order is left open; the total of five below
    // rules out further errors. For a doubly bound key the later action is blamed and the earlier
    // one named.
    for (const char* line : {
             "settings/controls.json: /actions/2/keys/0: Space is already bound to \"Fire\" (/actions/1); "
             "bind it to "
             "one action only\n",
             "settings/controls.json: /actions/0/keys/1: Escape is read by GameUI in scene GameScene; bind "
             "\"Up\" to "
             "another key\n",
             "settings/controls.json: /actions/1/keys/1: V is read by ViewSwitcher in scene GameScene; bind "
             "\"Fire\" "
             "to another key\n",
             "settings/controls.json: /actions/3/control: no scene holds an on-screen control named "
             "\"Boost\"",
             "settings/controls.json: /actions/4/command: unknown command \"quit\" (known: pause)\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("F1"), std::string::npos) << "the menu's own keys are no concern of the bindings";
    EXPECT_NE(out.find(": 5 errors"), std::string::npos) << out;
}

// Counts that size an allocation and physical sizes have bounds: a hostile value is a located error
// of the check, and the loader (the same reader) refuses the file the same way.
TEST_F(CheckCommandTest, CountsAndSizesOutOfRangeAreLocatedErrors) {
    kosmara::app::RegisterAllTypes();
    // One value out of bounds per field, with both a negative size and values that are too large.
    // The file is in the resources folder but nothing refers to it, which shows that templates are
    // checked even when unused.
    Write("resources/Prefab/Hostile.json", R"({"name": "Hostile", "components": [
        {"type": "Vantrel.Kosmara.AsteroidField", "maxAsteroids": 100000000},
        {"type": "ParticleSystem", "maxParticles": 2000000000},
        {"type": "SphereCollider", "radius": 3e38, "center": [0, 1e7, 0]},
        {"type": "BoxCollider", "size": [1, -1, 1]},
        {"type": "RigidBody", "mass": 1e30}]})");
    EXPECT_EQ(Run(root_), 1);
    const std::string f = "resources/Prefab/Hostile.json: /components/";
    // The values are printed with nine significant digits, so 100000000 appears in full and
    // 2000000000 as 2e+09. The digits in 3.00000001e+38 and 1.00000002e+30 come from the nearest
    // float to the number in the file.
    for (const std::string& e : {
             f + "0/maxAsteroids: a number from 0 to 100000, got 100000000",
             f + "1/maxParticles: a number from 0 to 100000, got 2e+09",
             f + "2/radius: a number from 0 to 1000000, got 3.00000001e+38",
             f + "2/center/1: a number from -1000000 to 1000000, got 10000000",
             f + "3/size/1: a number from 0 to 1000000, got -1",
             f + "4/mass: a number from 0 to 1e+09, got 1.00000002e+30",
         })
        EXPECT_NE(out_.str().find(e), std::string::npos) << e << "\n" << out_.str();
    // The benchmarks' fields are within the bounds.
    Write("resources/Prefab/Hostile.json", R"({"name": "Hostile", "components": [
        {"type": "Vantrel.Kosmara.AsteroidField", "maxAsteroids": 20000}]})");
    EXPECT_EQ(Run(root_), 0) << out_.str();
}

// Exit code 2 keeps a wrong folder apart from content with errors, which gives 1. The message
// stands alone, without the line that counts files.
TEST_F(CheckCommandTest, AMissingContentFolderIsItsOwnFailure) {
    EXPECT_EQ(Run(root_ / "nope"), 2);
    EXPECT_EQ(out_.str(), "kosmara check: no content folder at " + Root() + "/nope\n");
}

// What is at a content path is reported as it is: a folder or FIFO named *.json, a link leading out of
// the content root (under its own name, with where it leads), a link to nothing.
TEST_F(CheckCommandTest, PathsThatAreNotContentFilesAreReportedWithTheRealReason) {
    // Lies beside the content root, not in it, so the fixture's clean-up does not reach it and the
    // test removes it at the end.
    const fs::path outside = root_.string() + "-outside.json";
    std::ofstream(outside) << R"({"name": "Outside"})";
    fs::create_directories(root_ / "resources/Folder.json");
    // Opening a FIFO for reading normally waits for a writer, so the check has to look at the kind
    // of file before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo((root_ / "resources/Fifo.json").c_str(), 0644), 0);
    fs::create_symlink(outside, root_ / "resources/Out.json");
    // A relative link is resolved from its own folder: three steps up from resources/Prefab is the
    // folder that holds the content root, where the outside file lies.
    fs::create_symlink("../../../" + outside.filename().string(), root_ / "resources/Prefab/Up.json");
    fs::create_symlink("Nowhere.json", root_ / "resources/Dangling.json");
    fs::create_symlink("Prefab/Mission.json", root_ / "resources/Inside.json");  // fine: stays inside
    ASSERT_EQ(::mkfifo((root_ / "scenes/Pipe.json").c_str(), 0644), 0);
    fs::create_directories(root_ / "assets");
    fs::create_symlink(outside, root_ / "assets/Out.json");
    ASSERT_EQ(::mkfifo((root_ / "assets/Pipe.json").c_str(), 0644), 0);
    // The message gives the resolved target, so the expected text has to be resolved in the same
    // way as in Root().
    const std::string leads = fs::weakly_canonical(outside).string();
    EXPECT_EQ(Run(root_), 1);
    // Thirteen files are the fixture's four, six entries added under resources, one under scenes
    // and two under assets. Entries that cannot be read are counted too. Eight of the nine
    // additions are errors; Inside.json, a link that stays within the root, is not.
    EXPECT_EQ(out_.str(), "assets/Out.json: the path leaves the content root (it leads to " + leads +
                              ")\n"
                              "assets/Pipe.json: it is a FIFO, not a regular file\n"
                              "scenes/Pipe.json: it is a FIFO, not a regular file\n"
                              "resources/Dangling.json: it is a link to Nowhere.json, which does not exist\n"
                              "resources/Fifo.json: it is a FIFO, not a regular file\n"
                              "resources/Folder.json: it is a folder, not a regular file\n"
                              "resources/Out.json: the path leaves the content root (it leads to " +
                              leads +
                              ")\n"
                              "resources/Prefab/Up.json: the path leaves the content root (it leads to " +
                              leads +
                              ")\n"
                              "checked 13 files in " +
                              Root() + ": 8 errors\n");
    fs::remove(outside);
}

}  // namespace
