// Input timelines a person or a script got wrong: numbers out of range, fields of another kind, broken
// JSON, and paths that are not small regular files; each refused with the file, the event and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/InputScript.h"

using kosmara::app::InputScript;

namespace {

namespace fs = std::filesystem;

// Most cases break one rule each, and the complete message is compared, so any change of wording,
// event number or column shows up here.
TEST(InputScriptLimitsTest, RefusesValuesOutOfRangeAndFieldsOfAnotherKind) {
    struct Case {
        const char* text;
        const char* expected;  // the whole message
    };
    const Case cases[] = {
        {R"([{"at": 0, "key": "A"}, {"at": 1e999, "key": "A"}])",
         "f.json: event 1: line 1, column 36: invalid JSON: number overflow parsing '1e999'"},
        {R"([{"at": 0, "axis": "Vertical", "value": -1e999}])",
         "f.json: event 0: line 1, column 46: invalid JSON: number overflow parsing '-1e999'"},
        {R"([{"at": 0, "axis": "Vertical", "value": 1.5}])",
         "f.json: event 0: \"value\" must be from -1 to 1, not 1.5"},
        {R"([{"at": 0, "axis": "Mouse X", "value": -1e308}])",
         "f.json: event 0: \"value\" must be from -1 to 1, not -1e+308"},
        {R"([{"at": 0, "pointer": [1e300, 0]}])",
         "f.json: event 0: \"pointer\" must be [x, y] in screen pixels"},
        {R"([{"at": 0, "damage": 18446744073709551615, "tag": "Player"}])",
         "f.json: event 0: \"damage\" must be a 32-bit whole number"},
        {R"([{"at": 0, "damage": 2147483648, "tag": "Player"}])",
         "f.json: event 0: \"damage\" must be a 32-bit whole number"},
        {R"([{"at": 0, "key": "Escape", "for": 2}])",
         "f.json: event 0: \"for\" does not belong to a key event"},
        {R"([{"at": 0, "hold": "Fire1", "for": 1, "value": 1}])",
         "f.json: event 0: \"value\" does not belong to a hold event"},
        {R"([{"at": 0, "click": "Restart", "press": true}])",
         "f.json: event 0: \"press\" does not belong to a click event"},
        {R"([{"at": 0, "axis": "Vertical", "value": 1, "tag": "Player"}])",
         "f.json: event 0: \"tag\" does not belong to an axis event"},
        {R"([{"at": 0, "release": "Fire1", "for": 1}])",
         "f.json: event 0: \"for\" does not belong to a release event"},
        {R"([{"at": 0, "key": "A", "k\u001bey": 1}])", "f.json: event 0: unknown key \"k\\x1Bey\""},
        {R"([{"at": 0, "at": 1, "key": "A"}])", "f.json: at /0/at: duplicate key; each key may appear once"},
        {"[{\"at\": 0, \"key\": \"\xff\"}]",
         "f.json: event 0: line 1, column 20: not valid UTF-8 (byte 0xFF)"},
        {"[\n  {\"at\": 0, \"key\": \"A\"},\n  {\"at\": 1, \"key\" \"B\"}\n]",
         "f.json: event 1: line 3, column 21: invalid JSON: syntax error while parsing object separator - "
         "unexpected string literal; expected ':'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "f.json", error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
    std::string error;
    // Both ends of each range are inclusive: -1 and 1 for an axis value, and the smallest and
    // largest 32-bit numbers for damage. The four events share time 0 and keep file order, so the
    // damage events are at indexes 2 and 3.
    auto edges = InputScript::Parse(R"([{"at": 0, "axis": "Vertical", "value": -1},
        {"at": 0, "axis": "Vertical", "value": 1},
        {"at": 0, "damage": -2147483648, "tag": "Player"}, {"at": 0, "damage": 2147483647, "tag": "Player"}])",
                                    "f.json", error);
    ASSERT_TRUE(edges) << error;
    EXPECT_EQ(edges->events[2].damage, INT32_MIN);
    EXPECT_EQ(edges->events[3].damage, INT32_MAX);
}

TEST(InputScriptLimitsTest, MessagesEscapeAndShortenTheFileName) {
    // The name is 310 characters long: 5 before the run of x, one of them a line break, 300 in it
    // and 5 after.
    const std::string file = "dir\n/" + std::string(300, 'x') + ".json";
    std::string error;
    // An empty object is valid JSON but no array, so the reason follows the file name directly,
    // with no event number between.
    EXPECT_FALSE(InputScript::Parse("{}", file, error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.rfind("dir\\x0A/xxx", 0), 0u) << error;
    // The middle of the name is cut out and its end kept, so both the folder and the extension
    // stay readable.
    EXPECT_NE(error.find("xxx...xxx"), std::string::npos) << error;
    EXPECT_NE(error.find("xxx.json: expected a JSON array of events"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u);
}

// Only small regular files are read: a FIFO would block for ever and /dev/zero never ends.
TEST(InputScriptLimitsTest, LoadsOnlyRegularFilesUpToTheLimit) {
    // The process id keeps test runs going on at the same time apart, and clearing the folder
    // first matters because mkfifo fails on a path that already exists.
    const fs::path dir = fs::temp_directory_path() / ("kosmara-input-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    const std::string fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string large = (dir / "large.json").string();
    std::ofstream(large) << "[]";
    // Growing the file pads it with zero bytes to one past the limit, so the test need not write
    // that much text itself.
    fs::resize_file(large, InputScript::kMaxFileBytes + 1);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + ": it is a FIFO, not a regular file"},
        {(dir / "folder.json").string(),
         (dir / "folder.json").string() + ": it is a folder, not a regular file"},
        {"/dev/zero", "/dev/zero: it is a device, not a regular file"},
        {(dir / "missing.json").string(), (dir / "missing.json").string() + ": no such file"},
        {large, large + ": it is larger than 64 MB"},
    };
    for (const auto& [path, expected] : cases) {
        std::string error;
        // Nothing ever writes to the FIFO, so a Load that opened it the ordinary way would hang
        // here instead of failing an expectation.
        EXPECT_FALSE(InputScript::Load(path, error)) << path;
        EXPECT_EQ(error, expected);
    }
    fs::remove_all(dir);
}

}  // namespace
