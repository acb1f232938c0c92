// `kosmara list`: the scenes, the main menu's missions and the templates, as text and as JSON, and
// what it still lists when the main menu is broken; the registered types with their fields' defaults.
#include "app/ListCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AllTypes.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a small content folder on disk, runs the list command in process and reads back
// its exit code and the text in out_ and err_. Tests about content go through Run(), which points
// the command at that folder; tests about types build their own ListOptions and leave the folder
// out. The constructor makes the folder afresh and the destructor removes it, so a test may break
// or delete files freely.
class ListCommandTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests within one process share the path, so the folder is emptied before it is filled.
    ListCommandTest() : root_(fs::temp_directory_path() / ("kosmara-list-" + std::to_string(::getpid()))) {
        kosmara::app::RegisterAllTypes();
        fs::remove_all(root_);
        Write("build.json", R"({"scenes": ["Menu", "Range"]})");
        // Three buttons cover the cases: StartGame with a mission, a call that is not StartGame,
        // and StartGame without an argument. The raw string needs its own delimiter because the
        // text itself contains a parenthesis followed by a quote, which would end a plain one.
        Write("scenes/Menu.json", R"json([
          {"name": "Menu", "components": [{"type": "Mainmeu"}]},
          {"name": "Go", "components": [{"type": "UiButton", "onClick": ["Mainmeu.StartGame('Mission7')"]}]},
          {"name": "Quit", "components": [{"type": "UiButton", "onClick": ["Mainmeu.Nothing()"]}]},
          {"name": "Practice", "components": [{"type": "UiButton", "onClick": ["Mainmeu.StartGame()"]}]}
        ])json");
        Write("scenes/Range.json", "[]");
        Write("resources/Prefab/Scenes/Mission7.json", R"({"name": "Mission7"})");
        Write("resources/Prefab/Craft/Dart.json", R"({"name": "Dart"})");
    }
    ~ListCommandTest() override { fs::remove_all(root_); }

    // Opening the stream truncates, so writing the same path again replaces the file. The
    // temporary stream closes at the end of its statement, so the text is on disk before the
    // command reads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    // Both streams are emptied first, so expectations after a second call see only that call's
    // output. The braces fill the options by position: content folder, then JSON.
    int Run(bool json) {
        out_.str("");
        err_.str("");
        return kosmara::app::ListCommand({root_.string(), json}).Run(out_, err_);
    }

    fs::path root_;
    std::ostringstream out_, err_;
};

TEST_F(ListCommandTest, ListsScenesMissionsAndTemplates) {
    ASSERT_EQ(Run(false), 0) << err_.str();
    // A content folder given on the command line is named by its path.
    EXPECT_EQ(out_.str(), "scenes (" + root_.string() +
                              "/build.json; play one with --scene NAME):\n"
                              "  0  Menu\n"
                              "  1  Range\n"
                              "missions (buttons of the main menu; play one with --mission BUTTON):\n"
                              "  Go  (loads Prefab/Scenes/Mission7)\n"
                              "  Practice\n"
                              "templates (" +
                              root_.string() +
                              "/resources):\n"
                              "  Prefab/Craft/Dart\n"
                              "  Prefab/Scenes/Mission7\n");

    ASSERT_EQ(Run(true), 0) << err_.str();
    const auto j = nlohmann::json::parse(out_.str());
    EXPECT_EQ(j["scenes"],
              nlohmann::json::parse(R"([{"index": 0, "name": "Menu"}, {"index": 1, "name": "Range"}])"));
    // The handler's argument 'Mission7' is reported as given, and also as the template path
    // Prefab/Scenes/Mission7.
    EXPECT_EQ(j["missions"][0],
              nlohmann::json::parse(
                  R"({"button": "Go", "mission": "Mission7", "template": "Prefab/Scenes/Mission7"})"));
    // Practice is the fourth object but the second mission, since Menu and Quit are not listed.
    // Its missing argument becomes an empty string here, where the text form leaves out the
    // "(loads ...)" part.
    EXPECT_EQ(j["missions"][1]["mission"], "");
    EXPECT_EQ(j["templates"], nlohmann::json::parse(R"(["Prefab/Craft/Dart", "Prefab/Scenes/Mission7"])"));
}

TEST_F(ListCommandTest, ABrokenMainMenuStillListsTheRestAndFails) {
    // This replaces the fixture's menu with one whose component type is not registered.
    Write("scenes/Menu.json", R"([{"name": "Menu", "components": [{"type": "NoSuchType"}]}])");
    EXPECT_EQ(Run(false), 3);
    EXPECT_NE(out_.str().find("  1  Range\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("  Prefab/Craft/Dart\n"), std::string::npos);
    // Comparing the whole stream also checks that nothing else is reported beside this message.
    EXPECT_EQ(err_.str(),
              "kosmara list: the main menu (Menu) did not load, so its missions are not listed; "
              "run `kosmara check`\n");

    // With the whole folder gone the exit code is 2, distinct from the 3 of a menu that did not
    // load.
    fs::remove_all(root_);
    EXPECT_EQ(Run(true), 2);
    EXPECT_NE(err_.str().find("no content folder at"), std::string::npos);
}

// --types lists every registered type; --fields adds each field's type and the default a fresh
// instance has. Abstract types cannot be built and list no fields.
TEST_F(ListCommandTest, ListsTypesWithTheirFieldsAndDefaults) {
    kosmara::app::ListOptions o;
    o.types = true;
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    // The newlines on both sides pin a whole line, so a suffix such as "(abstract)" would not
    // match.
    EXPECT_NE(out_.str().find("\n  FlightSystem\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("\n  Collider  (abstract)\n"), std::string::npos);
    // This searches the whole output, so a registered type with "Speed" in its name would fail it
    // too.
    EXPECT_EQ(out_.str().find("Speed"), std::string::npos) << "fields only with --fields";

    o.fields = true;
    out_.str("");
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    // Speed must directly follow the type's line, so it has to be the first field. The match stops
    // at the dashes and leaves the wording of the meaning open.
    EXPECT_NE(out_.str().find("\n  FlightSystem\n      Speed  float = 50.0  -- "), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("\n      SpeedMax  float = 60.0  -- "), std::string::npos);

    o.json = true;
    // Run() is not used here, so the text of the previous listing must be cleared by hand or the
    // JSON would not parse.
    out_.str("");
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    const auto j = nlohmann::json::parse(out_.str());
    // Keyed by name, the lookups below do not depend on the order of the types.
    std::map<std::string, nlohmann::json> byName;
    for (const auto& t : j["types"])
        byName[t["name"]] = t;
    ASSERT_TRUE(byName.count("FlightSystem"));
    EXPECT_EQ(byName["FlightSystem"]["kind"], "component");
    const auto& speed = byName["FlightSystem"]["fields"][0];
    EXPECT_EQ(speed["name"], "Speed");
    EXPECT_EQ(speed["default"], 50.0);
    EXPECT_EQ(speed["type"], "float");
    EXPECT_EQ(byName["Collider"]["kind"], "abstract");
    EXPECT_EQ(byName["Collider"]["fields"], nlohmann::json::array());
    EXPECT_EQ(byName["AudioClip"]["kind"], "asset");
    // Without this flag a missing TargetTags would skip the checks in the loop and the test would
    // still pass.
    bool sawList = false;
    for (const auto& f : byName["WeaponLauncher"]["fields"])
        if (f["name"] == "TargetTags") {
            EXPECT_EQ(f["type"], "List<string>");
            EXPECT_EQ(f["default"], nlohmann::json::parse(R"(["Enemy"])"));
            sawList = true;
        }
    EXPECT_TRUE(sawList);
}

// Each field's one line of meaning, in the text after the default and in JSON as "description";
// a record's fields (the wheel's spring) follow it with their own.
TEST_F(ListCommandTest, ListsEachFieldsMeaning) {
    kosmara::app::ListOptions o;
    o.types = o.fields = true;
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    EXPECT_NE(
        out_.str().find("\n  SphereCollider\n"
                        "      isTrigger  bool = false  -- Reports overlaps (OnTriggerBegin/End) instead "
                        "of colliding\n"
                        "      center  Vector3 = [0.0,0.0,0.0]  -- Centre of the sphere in the object's "
                        "local space, m\n"
                        "      radius  float = 0.5  -- Radius of the sphere, m\n"),
        std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("\n      suspensionSpring  JointSpring = "), std::string::npos);
    // A record's own fields are indented four spaces deeper, ten instead of six. This match is not
    // tied to suspensionSpring; the JSON check below is.
    EXPECT_NE(out_.str().find(
                  "\n          spring  float = 35000.0  -- Spring force, newtons per metre of travel\n"),
              std::string::npos);

    o.json = true;
    out_.str("");
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    const auto j = nlohmann::json::parse(out_.str());
    std::map<std::string, nlohmann::json> byName;
    for (const auto& t : j["types"])
        byName[t["name"]] = t;
    // The whole array is compared, so adding, removing or reordering a field of SphereCollider
    // fails here.
    EXPECT_EQ(byName["SphereCollider"]["fields"], nlohmann::json::parse(R"([
        {"name": "isTrigger", "default": false, "type": "bool",
         "description": "Reports overlaps (OnTriggerBegin/End) instead of colliding"},
        {"name": "center", "default": [0.0, 0.0, 0.0], "type": "Vector3",
         "description": "Centre of the sphere in the object's local space, m"},
        {"name": "radius", "default": 0.5, "type": "float", "description": "Radius of the sphere, m"}])"));
    // Stays null if the field is not found; contains() is then false and the assertion stops the
    // test before the indexing.
    nlohmann::json spring;
    for (const auto& f : byName["WheelCollider"]["fields"])
        if (f["name"] == "suspensionSpring") spring = f;
    ASSERT_TRUE(spring.contains("fields")) << spring;
    EXPECT_EQ(spring["fields"][0],
              nlohmann::json::parse(R"({"name": "spring", "default": 35000.0, "type": "float",
        "description": "Spring force, newtons per metre of travel"})"));
}

// Every field of every type content can name, and of every record inside one, says what it means, so a
// field added without its line fails here.
TEST_F(ListCommandTest, EveryFieldHasADescription) {
    // Types whose lines are still being written; this list only shrinks.
    const std::set<std::string> notYet = {};
    kosmara::app::ListOptions o;
    o.types = o.fields = o.json = true;
    ASSERT_EQ(kosmara::app::ListCommand(o).Run(out_, err_), 0);
    const auto j = nlohmann::json::parse(out_.str());
    std::vector<std::string> missing;
    // A std::function, because the lambda calls itself by name to descend into records.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& fields,
                                                                              const std::string& where) {
        for (const auto& f : fields) {
            // Names build up as a path, for example WheelCollider.suspensionSpring.spring.
            const std::string name = where + "." + f["name"].get<std::string>();
            // The key must be present even when the text is empty, since indexing a const object
            // requires it.
            if (f["description"].get<std::string>().empty()) missing.push_back(name);
            if (f.contains("fields")) walk(f["fields"], name);
        }
    };
    // Counts top-level fields only; those inside records are walked but not added.
    size_t fields = 0;
    for (const auto& t : j["types"]) {
        fields += t["fields"].size();
        if (!notYet.count(t["name"])) walk(t["fields"], t["name"].get<std::string>());
    }
    // An empty listing would leave nothing missing and pass, so a minimum count is required.
    EXPECT_GT(fields, 500u) << "the walk must see the registered fields";
    std::string list;
    for (const auto& m : missing)
        list += "  " + m + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " fields without a description:\n" << list;
}

// Unknown flags are refused, and so is --fields without --types.
TEST_F(ListCommandTest, RefusesUnknownAndOrphanFlags) {
    // The last case is a stray positional argument rather than a flag.
    const std::vector<std::vector<std::string>> refused = {
        {"list", "--types", "--bogus"}, {"list", "--fields"}, {"list", "--types", "FlightSystem"}};
    for (const auto& args : refused) {
        CLI::App app;
        // No run has set it yet, so -1 afterwards shows the command's callback was not reached.
        int code = -1;
        kosmara::app::AddListCommand(app, code);
        // CLI11 takes a vector of arguments last first, so {"list", "--fields"} is passed as
        // {"--fields", "list"}.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        EXPECT_THROW(app.parse(reversed), CLI::ParseError) << args.back();
        EXPECT_EQ(code, -1) << "the command must not run";
    }
}

}  // namespace
