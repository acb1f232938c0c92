// The settings and shader files beside the scenes: `kosmara check` reports a broken one with its
// location, and a run refuses to start on it with the same line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunnerFixture.h"
#include "app/CheckCommand.h"
#include "app/SettingsFileCheck.h"
#include "support/CaseName.h"

namespace {

namespace fs = std::filesystem;

// Checks that a broken settings or shader file is caught twice with one message, by the content
// check and by a run. Each BrokenFile row names a file, the text that replaces all of it and the
// start of the expected report. The fixture copies the shipped files into the test's directory,
// the parameterised test breaks one there, takes the full line from the check's report and then
// looks for that same line in the run's errors. A plain test covers the unbroken copy.
struct BrokenFile {
    const char* name;
    const char* file;
    const char* text;
    const char* error;  // the start of the line both report
    bool runRefuses;    // play reads it (the program list is the viewer's)
};

// Tests work on the copy from CopyContent, so breaking a file never touches the shipped content.
class SettingsFileCheckTest : public kosmara::testing::RunnerFixture,
                              public ::testing::WithParamInterface<BrokenFile> {
protected:
    // A copy of the shipped settings and shaders without scenes: the check then has other things to
    // say (no build list), but nothing about these files unless one is broken.
    fs::path CopyContent() {
        const fs::path root = dir_ / "content";
        const fs::path shipped = KOSMARA_CONTENT_DIR;
        fs::create_directories(root);
        // Without the recursive option, fs::copy would leave out nested directories.
        fs::copy(shipped / "settings", root / "settings", fs::copy_options::recursive);
        fs::copy(shipped / "shaders", root / "shaders", fs::copy_options::recursive);
        return root;
    }
};

// A TEST_F on a parameterised fixture runs once and has no parameter, so it must not call
// GetParam.
TEST_F(SettingsFileCheckTest, TheShippedFilesPass) {
    const fs::path root = CopyContent();
    std::ostringstream out;
    // The result of Run is not asserted, because the copy has no scenes and the check has other
    // complaints; only the report's text counts here.
    kosmara::app::CheckCommand({root.string()}).Run(out);
    for (const char* f : kosmara::app::SettingsFileCheck::kFiles)
        EXPECT_EQ(out.str().find(f), std::string::npos) << out.str();
}

TEST_P(SettingsFileCheckTest, ABrokenFileIsReportedWithItsLocationAndRefusedByARun) {
    const BrokenFile& c = GetParam();
    const fs::path root = CopyContent();
    // The temporary stream truncates the file, then closes and flushes it at the end of this
    // statement, so the check below reads the complete broken text.
    std::ofstream(root / c.file) << c.text;

    std::ostringstream out;
    EXPECT_EQ(kosmara::app::CheckCommand({root.string()}).Run(out), 1);
    const std::string report = out.str();
    const size_t at = report.find(c.error);
    ASSERT_NE(at, std::string::npos) << report;
    // The row gives only the start of the message; this takes the rest up to the newline. If the
    // report ends without one, substr stops at the end of the text.
    const std::string line = report.substr(at, report.find('\n', at) - at);

    kosmara::app::PlayOptions o = MissionOptions("", 1);
    // The run has to read the same broken copy as the check, or the two messages could not be
    // compared.
    o.contentDir = root.string();
    ::testing::internal::CaptureStderr();  // where a world's own log goes before the runner listens
    // Nothing may leave the test between the capture and GetCapturedStderr, since gtest allows
    // only one stderr capture at a time.
    Result r = Play(o);
    const std::string worldSaid = ::testing::internal::GetCapturedStderr();
    if (c.runRefuses) {
        // Exit code 3 sets a broken file apart from the 2 that RunnerStepTest expects for a bad
        // option, an unknown scene or missing content.
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_EQ(worldSaid, "") << "refused before any service read the file";
        // Compares the whole line from the check, not just c.error, so the wording after the
        // expected start has to agree too.
        EXPECT_NE(r.err.find(line), std::string::npos) << "check said: " << line << "\nplay said: " << r.err;
    } else {
        // The copy has no scenes, so the run's exit code proves nothing about this file; the test
        // only asks that the errors do not mention it.
        EXPECT_EQ(r.err.find(c.file), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileCheckTest,
    ::testing::Values(
        BrokenFile{"inputSyntax", "settings/input.json", "{\"axes\": [",
                   "settings/input.json: not valid JSON: syntax error", true},
        BrokenFile{"inputKeysNotAList", "settings/input.json",
                   R"({"axes": [{"name": "H", "positive": "D"}]})",
                   "settings/input.json: /axes/0/positive: expected a list of key names", true},
        BrokenFile{"inputUnknownKey", "settings/input.json",
                   R"({"buttons": [{"name": "Fire1", "keys": ["Ctrl"]}]})",
                   "settings/input.json: /buttons/0/keys/0: unknown key \"Ctrl\"", true},
        BrokenFile{"shadersNotAList", "settings/shaders.json", R"({"shaders": {}})",
                   "settings/shaders.json: /: expected an object with a \"shaders\" array", true},
        BrokenFile{"shadersPropertyType", "settings/shaders.json",
                   R"({"shaders": [{"name": "S", "properties": [{"name": "_Color", "type": "Colour"}]}]})",
                   "settings/shaders.json: /shaders/0/properties/0/type: unknown property type 'Colour'",
                   true},
        BrokenFile{"shadersDuplicateKey", "settings/shaders.json", R"({"shaders": [], "shaders": []})",
                   "settings/shaders.json: /shaders: ", true},
        BrokenFile{"adsWrongType", "settings/ads.json", R"({"network": {"fillRate": "all"}})",
                   "settings/ads.json: /network/fillRate: must be a number, not \"all\"", true},
        BrokenFile{"adsNotAnObject", "settings/ads.json", "[]", "settings/ads.json: /: expected an object",
                   true},
        BrokenFile{
            "programsWrongType", "shaders/programs.json",
            R"({"default": "standard", "programs": [{"name": "standard", "blend": 3}], "shaders": {}})",
            "shaders/programs.json: /programs/0/blend: expected a string, got", false},
        BrokenFile{"programsNoDefault", "shaders/programs.json",
                   R"({"default": "nothing", "programs": [{"name": "standard"}], "shaders": {}})",
                   "shaders/programs.json: /default: no program \"nothing\"", false},
        BrokenFile{"programsNoSources", "shaders/programs.json",
                   R"({"default": "ghost", "programs": [{"name": "ghost"}], "shaders": {}})",
                   "shaders/programs.json: /programs/0: cannot read shaders/ghost.vert and .frag", false},
        BrokenFile{"programsShaderToNothing", "shaders/programs.json",
                   R"({"default": "standard", "programs": [{"name": "standard"}], "shaders": {"Sky": 1}})",
                   "shaders/programs.json: /shaders/Sky: no such program", false},
        // 2^64-1 once read as -1, a queue in range.
        BrokenFile{
            "programsQueueAbove2To63", "shaders/programs.json",
            R"({"default": "standard", "programs": [{"name": "standard", "queue": 18446744073709551615}],
                       "shaders": {}})",
            "shaders/programs.json: /programs/0/queue: expected a whole number from -100000 to 100000",
            false},
        BrokenFile{
            "programsListedTwice", "shaders/programs.json",
            R"({"default": "standard", "programs": [{"name": "standard"}, {"name": "standard", "blend": "alpha"}],
                       "shaders": {}})",
            "shaders/programs.json: /programs/1/name: program \"standard\" is listed already (/programs/0)",
            false},
        BrokenFile{"inputPointerButtonAbove2To63", "settings/input.json",
                   R"({"buttons": [{"name": "Fire1", "pointerButtons": [18446744073709551615]}]})",
                   "settings/input.json: /buttons/0/pointerButtons/0: expected a pointer button 0, 1 or 2",
                   true}),
    [](const auto& info) { return kosmara::testing::CaseName(info.param.name); });

}  // namespace
