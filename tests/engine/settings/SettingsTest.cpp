// The settings store: typed reads, persistence across worlds, atomic saving, corrupt-file recovery,
// keys kept as given, and the default location.
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kosmara-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        log.SetCapture(true), log.AddSink([](const LogEntry&) {});
    }
    Log log;
    TempDir dir;
    std::string file = dir.File("settings.json");
};

TEST_F(SettingsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    Settings s(log, "", true);
    EXPECT_EQ(s.GetInt("AdShow"), 0);
    EXPECT_EQ(s.GetFloat("HorizontalSensivity"), 0.0f);
    EXPECT_EQ(s.GetString("Name"), "");
    EXPECT_EQ(s.GetInt("AdShow", 5), 5);
    EXPECT_FALSE(s.HasKey("AdShow"));

    s.SetInt("i", 3);
    s.SetFloat("f", 0.5f);
    s.SetString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"i", 3, -1, "-"}, {"f", -1, 0.5f, "-"}, {"s", -1, -1, "text"}, {"none", -1, -1, "-"}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(s.GetFloat(c.key, -1), c.asFloat) << c.key;
        EXPECT_EQ(s.GetString(c.key, "-"), c.asString) << c.key;
    }
    s.SetFloat("i", 2.5f);  // a key holds one value: the new type replaces the old
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetFloat("i"), 2.5f);
    s.DeleteKey("i");
    EXPECT_FALSE(s.HasKey("i"));
    EXPECT_TRUE(s.HasKey("s"));
    s.DeleteAll();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(dir.Names().empty());
}

// Counts down a stored value every frame, as the HUD does once per game over.
class Writer : public Behaviour {
    KOSMARA_COMPONENT(Writer, Behaviour)
    void OnUpdate() override {
        world().settings().SetInt("AdShow", world().settings().GetInt("AdShow", 6) - 1);
        world().settings().SetFloat("HorizontalSensivity", 0.1f);
    }
};

TEST_F(SettingsTest, ValuesOutliveTheWorldAndAreOnDiskBeforeTheNextFrame) {
    WorldOptions o = kosmara::testing::TestOptions();
    o.settingsInMemory = false;
    o.settingsPath = file;
    {
        World w(o);
        w.log().AddSink([](const LogEntry&) {});
        w.CreateObject("W").AddComponent<Writer>();
        w.RunFrame(0.02f);
        // Saved at the end of that frame, without waiting for the world to go.
        EXPECT_NE(Read(file).find("\"AdShow\": 5"), std::string::npos) << Read(file);
        w.RunFrame(0.02f);
    }
    World w2(o);
    EXPECT_EQ(w2.settings().GetInt("AdShow"), 4);
    EXPECT_EQ(w2.settings().GetFloat("HorizontalSensivity"), 0.1f);
    EXPECT_EQ(Read(file),
              "{\n  \"float\": {\n    \"HorizontalSensivity\": 0.1\n  },\n  \"int\": {\n    \"AdShow\": 4\n"
              "  },\n  \"string\": {},\n  \"version\": 1\n}\n");
}

TEST_F(SettingsTest, FailureBetweenWriteAndRenameLeavesTheOldFile) {
    {
        Settings s(log, file, false);
        s.SetInt("AdShow", 5);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = Read(file);
    Settings s(log, file, false);
    std::string seenTemporary;
    s.SetBeforeRenameHook([&](const std::string& tmp) {
        seenTemporary = tmp;
        EXPECT_NE(Read(tmp).find("\"AdShow\": 4"), std::string::npos);  // the new content was complete
        return false;
    });
    s.SetInt("AdShow", 4);
    s.Flush();
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(fs::path(seenTemporary).parent_path(), dir.path());       // same directory, so rename is atomic
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.json"});  // no temporary left behind
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save " + file));
    EXPECT_TRUE(s.unsaved());
    EXPECT_EQ(s.GetInt("AdShow"), 4);
    s.Flush();  // no retry every frame after a failure
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    s.SetBeforeRenameHook(nullptr);
    s.SetString("Name", "x");  // the next change writes everything
    s.Flush();
    EXPECT_FALSE(s.unsaved());
    Settings reread(log, file, false);
    EXPECT_EQ(reread.GetInt("AdShow"), 4);
    EXPECT_EQ(reread.GetString("Name"), "x");
}

TEST_F(SettingsTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    {
        Settings s(log, file, false);
        s.SetInt("AdShow", 5);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = Read(file);
    EXPECT_EXIT(
        {
            Log quiet;
            quiet.AddSink([](const LogEntry&) {});
            Settings s(quiet, file, false);
            s.SetBeforeRenameHook([](const std::string&) -> bool { _exit(7); });
            s.SetInt("AdShow", 4);
            s.Save();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(Read(file), before);
    Settings after(log, file, false);
    EXPECT_EQ(after.GetInt("AdShow"), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // the leftover temporary file is not mistaken for settings
}

TEST_F(SettingsTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"version\": 1, \"int\": {\"AdShow\": 5}", "not valid JSON"},
        {"", "not valid JSON"},
        {"\xff\xfe garbage", "not valid JSON"},
        {"[1, 2, 3]", "expected an object"},
        {"{\"version\": 1, \"int\": []}", "section \"int\" is not an object"},
        {"{\"version\": 1, \"int\": {\"AdShow\": 5.5}}", "int \"AdShow\" is not a 32-bit integer"},
        {"{\"version\": 1, \"int\": {\"AdShow\": 4294967296}}", "int \"AdShow\" is not a 32-bit integer"},
        {"{\"version\": 1, \"float\": {\"H\": \"fast\"}}", "float \"H\" is not a number"},
        {"{\"version\": 1, \"string\": {\"S\": 3}}", "string \"S\" is not a string"},
        {"{\"version\": 1, \"int\": {\"K\": 1}, \"string\": {\"K\": \"1\"}}", "appears in two sections"},
        {"{\"version\": 1, \"bools\": {}}", "unknown section \"bools\""},
        {"{\"version\": 2, \"int\": {}}", "unsupported version 2"},
        {"{\"int\": {\"AdShow\": 5}}", "no version"},
    };
    for (const auto& [text, reason] : cases) {
        TempDir d;
        const std::string f = d.File("settings.json");
        Write(f, text);
        Log l;
        l.SetCapture(true);
        l.AddSink([](const LogEntry&) {});
        Settings s(l, f, false);
        EXPECT_EQ(s.size(), 0u) << text;
        EXPECT_TRUE(l.Contains(LogLevel::Warning, reason)) << text;
        const auto names = d.Names();
        ASSERT_EQ(names.size(), 1u) << text;
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(Read(d.File(names[0])), text) << "moved, not rewritten";
        EXPECT_TRUE(l.Contains(LogLevel::Warning, "moved it to " + d.File(names[0])));
        s.SetInt("AdShow", 5);
        s.Flush();
        EXPECT_EQ(d.Names().size(), 2u);
        EXPECT_EQ(Settings(l, f, false).GetInt("AdShow"), 5) << text;
    }
}

TEST_F(SettingsTest, ASecondCorruptFileDoesNotReplaceTheFirstOneMovedAside) {
    Write(file, "broken 1");
    { Settings s(log, file, false); }
    Write(file, "broken 2");
    { Settings s(log, file, false); }
    std::vector<std::string> contents;
    for (const std::string& n : dir.Names())
        contents.push_back(Read(dir.File(n)));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 1", "broken 2"}));
}

TEST_F(SettingsTest, ACorruptFileThatCannotBeMovedIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    Write(file, "broken");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Settings s(log, file, false);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be moved aside"));
    s.SetInt("AdShow", 1);
    s.Flush();
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(Read(file), "broken");
}

TEST_F(SettingsTest, KeysAndStringsAreStoredAsGivenAndNeverUsedAsPaths) {
    const std::vector<std::string> keys = {"../escape", "/etc/passwd",         "a/b\\c", "", " spaced ",
                                           "ключ",      "quote\"and\nnewline", "%s%n"};
    {
        Settings s(log, file, false);
        for (size_t i = 0; i < keys.size(); ++i)
            s.SetString(keys[i], keys[(i + 1) % keys.size()]);
        s.Flush();
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.json"});
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape"));
    Settings s(log, file, false);
    ASSERT_EQ(s.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.GetString(keys[i]), keys[(i + 1) % keys.size()]) << keys[i];
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsTest, TextThatIsNotUtf8IsRefusedWithAnError) {
    Settings s(log, file, false);
    s.SetInt("bad\xff", 1);
    s.SetString("good", "bad\xc0\x80");
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"bad\\xFF\" is not valid UTF-8"));
    s.Flush();  // nothing changed, nothing to write
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SettingsTest, FloatsReadBackExactlyIncludingNonFiniteOnes) {
    const float values[] = {0.1f, 0.5f, -3.25e-7f, 1e30f, 0.0f, INFINITY, -INFINITY};
    {
        Settings s(log, file, false);
        for (size_t i = 0; i < std::size(values); ++i)
            s.SetFloat("f" + std::to_string(i), values[i]);
        s.SetFloat("nan", NAN);
        s.Save();
    }
    Settings s(log, file, false);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(s.GetFloat("f" + std::to_string(i)), values[i]);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1)));
    EXPECT_NE(Read(file).find("\"f0\": 0.1,"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, WritingTheSameValueIsNotAChange) {
    Settings s(log, file, false);
    s.SetInt("AdShow", 5);
    s.Flush();
    fs::remove(file);
    s.SetInt("AdShow", 5);
    s.Flush();
    EXPECT_FALSE(fs::exists(file));
    s.Save();  // an explicit save always writes
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SettingsTest, SavingCreatesMissingDirectories) {
    const std::string deep = dir.File("a/b/settings.json");
    Settings s(log, deep, false);
    s.SetInt("x", 1);
    s.Flush();
    EXPECT_EQ(Settings(log, deep, false).GetInt("x"), 1);
}

TEST(SettingsPathTest, DefaultLocationFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/data/kosmara/settings.json");
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/home/pilot/.local/share/kosmara/settings.json");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::DefaultPath(), "/home/pilot/.local/share/kosmara/settings.json");
    unsetenv("HOME");
    EXPECT_EQ(Settings::DefaultPath(), "");
    Log log;
    log.SetCapture(true);
    log.AddSink([](const LogEntry&) {});
    Settings s(log, "", false);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept in memory only"));
    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
