// The settings store: typed reads, persistence across worlds, atomic saving, corrupt-file recovery,
// keys kept as given, and the default location.
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/TextFile.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temporary directory, removed afterwards.
class TempDir {
public:
    // mkdtemp creates the folder and writes the chosen name over the XXXXXX in the buffer it is
    // given. That is why the pattern is a modifiable string and why path_ is set after the call.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kosmara-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // A test may have taken write access away from the folder, and its entries could then not be
    // deleted, so the owner's rights are added back first. The overloads taking ec report a
    // failure there and do not throw out of a destructor.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Lists the names directly in the folder, without going into subfolders. They are sorted
    // because a directory iterator has no defined order and the tests compare with fixed lists.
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

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected content fails instead of throwing.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream closes on return, so a store opened on the next line
// sees the whole text, but missing parent folders are not created.
void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The log is shared by all stores a test opens on it, so its counts add up over the whole test.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        log.SetCapture(true), log.AddSink([](const LogEntry&) {});
    }
    Log log;
    TempDir dir;
    // Initialised from dir, so it must stay declared after it. This is just a path: no file exists
    // there until a store saves or the test writes one.
    std::string file = dir.File("settings.json");
};

TEST_F(SettingsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    // The last argument asks for a store in memory, which is why the empty path brings no warning
    // here.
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
    // The fallbacks -1 and "-" differ from everything stored, so a read of the wrong type shows.
    // Key "i" holds the int 3: GetInt gives 3, GetFloat gives -1 and not 3.0, and GetString gives
    // "-". Values are not converted between types.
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
    // Saving a store in memory counts as a success although nothing is written, so callers need
    // not treat it as a special case.
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(dir.Names().empty());
}

// Counts down a stored value every frame, as the HUD does once per game over.
class Writer : public Behaviour {
    KOSMARA_COMPONENT(Writer, Behaviour)

protected:
    void OnUpdate() override {
        // The fallback 6 matters in the first frame alone: 6 - 1 stores 5, and the second frame
        // reads that 5 and stores 4.
        world().settings().SetInt("AdShow", world().settings().GetInt("AdShow", 6) - 1);
        world().settings().SetFloat("HorizontalSensivity", 0.1f);
    }
};

TEST_F(SettingsTest, ValuesOutliveTheWorldAndAreOnDiskBeforeTheNextFrame) {
    WorldOptions o = kosmara::testing::TestOptions();
    // Both settings are needed, since a store in memory would leave the path unused.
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
    // A second world on the same path starts from what the first left on disk, which shows that
    // the value was not just held in the process.
    World w2(o);
    EXPECT_EQ(w2.settings().GetInt("AdShow"), 4);
    EXPECT_EQ(w2.settings().GetFloat("HorizontalSensivity"), 0.1f);
    // Pins the exact text: sections and keys in alphabetical order, two spaces of indent, an empty
    // section still written, and a newline at the end. The float appears as 0.1 and not as the
    // longer decimal expansion of the nearest float, yet it reads back equal.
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
    // The hook runs when the temporary file has been written and the rename has not yet happened.
    // Returning false makes the save fail at just that point.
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
    // After the failure the store keeps the new value and remembers that it is not on disk; the
    // next line shows that readers already get 4 while the file still holds 5.
    EXPECT_TRUE(s.unsaved());
    EXPECT_EQ(s.GetInt("AdShow"), 4);
    s.Flush();  // no retry every frame after a failure
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    s.SetBeforeRenameHook(nullptr);
    // A new change lifts the pause that followed the failure. The save then carries AdShow as
    // well, which had been waiting since the failed one.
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
    // The block runs in a child process, so the crash does not end the test itself. _exit leaves
    // from inside the hook without running destructors, so nothing can tidy up the temporary file.
    // The code 7 proves that the hook was reached and that the child did not stop for some other
    // reason.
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
    // Each text is paired with part of the expected warning. 4294967296 is 2 to the power 32, so
    // it does not fit 32 bits. 1e999 is too large even for a double and fails in the parser, while
    // 1e39 is a fine double but exceeds the largest float, about 3.4e38, and is caught by the
    // store's own check. Column 35 is where the last digit of 1e999 stands.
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
        // Numbers the JSON reader cannot hold, and floats beyond a float's range.
        {"{\"version\": 1, \"float\": {\"H\": 1e999}}", "line 1, column 35: number overflow parsing '1e999'"},
        {"{\"version\": 1, \"int\": {\"AdShow\": -1e999}}", "number overflow parsing '-1e999'"},
        {"{\"version\": 1, \"float\": {\"H\": 1e39}}", "float \"H\" is out of range"},
        {"{\"version\": 1, \"int\": {\"A\": 1, \"A\": 2}}", "at /int/A: duplicate key"},
    };
    for (const auto& [text, reason] : cases) {
        // A folder and a log of its own for each row, as the checks below count files and search
        // messages.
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
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix. What follows the prefix is left open.
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(Read(d.File(names[0])), text) << "moved, not rewritten";
        EXPECT_TRUE(l.Contains(LogLevel::Warning, "moved it to " + d.File(names[0])));
        // Once the bad file is out of the way the store is an ordinary one: the next flush creates
        // a new settings.json beside the file moved aside, which makes two names.
        s.SetInt("AdShow", 5);
        s.Flush();
        EXPECT_EQ(d.Names().size(), 2u);
        EXPECT_EQ(Settings(l, f, false).GetInt("AdShow"), 5) << text;
    }
}

TEST_F(SettingsTest, ASecondCorruptFileDoesNotReplaceTheFirstOneMovedAside) {
    // The file is moved while the store is being constructed, so opening and closing one in a
    // block is enough. Both moves happen in one process within moments, so the names must differ
    // by more than a process id.
    Write(file, "broken 1");
    { Settings s(log, file, false); }
    Write(file, "broken 2");
    { Settings s(log, file, false); }
    // The names given to the moved files are not fixed, so their contents are compared. Finding
    // exactly these two also shows that no settings.json was left or created.
    std::vector<std::string> contents;
    for (const std::string& n : dir.Names())
        contents.push_back(Read(dir.File(n)));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 1", "broken 2"}));
}

TEST_F(SettingsTest, ACorruptFileThatCannotBeMovedIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    Write(file, "broken");
    // Renaming needs write access to the folder and not to the file. With read and search rights
    // left, the store can still open the file and see that it is broken, but cannot move it. This
    // must come before the store is made, since loading happens there.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Settings s(log, file, false);
    // The store gives up the disk altogether, because saving would destroy the one copy of the
    // broken text.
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
        // Every key holds the next key as its value, and the last wraps round to the first:
        // "../escape" holds "/etc/passwd" and "%s%n" holds "../escape". Each awkward string is
        // thus tried both as a key and as a value.
        for (size_t i = 0; i < keys.size(); ++i)
            s.SetString(keys[i], keys[(i + 1) % keys.size()]);
        s.Flush();
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.json"});
    // Where "../escape" would end up if a key were joined to the folder's path.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape"));
    Settings s(log, file, false);
    // Equal counts mean that no two keys were merged and that the empty key was not dropped.
    ASSERT_EQ(s.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.GetString(keys[i]), keys[(i + 1) % keys.size()]) << keys[i];
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsTest, TextThatIsNotUtf8IsRefusedWithAnError) {
    Settings s(log, file, false);
    // The byte FF does not occur in UTF-8. In the next line the key is fine and the value is not:
    // C0 80 is an overlong form of the zero byte, which UTF-8 forbids. Either fault leaves the
    // store as it was.
    s.SetInt("bad\xff", 1);
    s.SetString("good", "bad\xc0\x80");
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"bad\\xFF\" is not valid UTF-8"));
    s.Flush();  // nothing changed, nothing to write
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SettingsTest, FloatsReadBackExactlyIncludingNonFiniteOnes) {
    // JSON has no number for infinity or NaN, so those need a form of their own in the file, one
    // that loads again without a warning.
    const float values[] = {0.1f, 0.5f, -3.25e-7f, 1e30f, 0.0f, INFINITY, -INFINITY};
    {
        Settings s(log, file, false);
        for (size_t i = 0; i < std::size(values); ++i)
            s.SetFloat("f" + std::to_string(i), values[i]);
        // Kept out of the table because NaN is not equal to itself and the comparison in the loop
        // would fail.
        s.SetFloat("nan", NAN);
        s.Save();
    }
    Settings s(log, file, false);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(s.GetFloat("f" + std::to_string(i)), values[i]);
    // The fallback 1 is not NaN, so this cannot pass merely because the key is absent.
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1)));
    EXPECT_NE(Read(file).find("\"f0\": 0.1,"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, WritingTheSameValueIsNotAChange) {
    Settings s(log, file, false);
    s.SetInt("AdShow", 5);
    s.Flush();
    // With the file gone, a write of any kind would bring it back, so its absence after the next
    // flush proves that nothing was written.
    fs::remove(file);
    s.SetInt("AdShow", 5);
    s.Flush();
    EXPECT_FALSE(fs::exists(file));
    s.Save();  // an explicit save always writes
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SettingsTest, SavingCreatesMissingDirectories) {
    // Neither a nor b exists. Opening the store there is no error, and the folders are made when
    // it saves.
    const std::string deep = dir.File("a/b/settings.json");
    Settings s(log, deep, false);
    s.SetInt("x", 1);
    s.Flush();
    EXPECT_EQ(Settings(log, deep, false).GetInt("x"), 1);
}

TEST(SettingsPathTest, DefaultLocationFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, because changing the environment may invalidate the pointers
    // getenv returned.
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/data/kosmara/settings.json");
    // The XDG rules require an absolute path and say that a relative one is to be ignored, so the
    // location falls back to HOME as if the variable were unset.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/home/pilot/.local/share/kosmara/settings.json");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::DefaultPath(), "/home/pilot/.local/share/kosmara/settings.json");
    unsetenv("HOME");
    // With neither variable there is nowhere to save, and the empty path stands for that.
    EXPECT_EQ(Settings::DefaultPath(), "");
    Log log;
    log.SetCapture(true);
    log.AddSink([](const LogEntry&) {});
    // Saving was asked for here, unlike in a store made for memory, so the empty path is worth a
    // warning.
    Settings s(log, "", false);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept in memory only"));
    // The environment belongs to the whole process and later tests would see the changes. A
    // variable that was unset before needs no step here, as both are unset by now.
    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

// Masks off the bits for the kind of file and keeps the permissions: 0100600 becomes 0600. Links
// are followed, and a path that cannot be examined gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

Log QuietLog() {
    Log l;
    l.SetCapture(true);
    l.AddSink([](const LogEntry&) {});
    return l;
}

// A path that is not a regular file is never read (a FIFO would block, /dev/zero never ends), never
// renamed and never replaced; the store keeps to memory.
TEST_F(SettingsTest, PathsThatAreNotRegularFilesAreLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // The reason names what the path leads to: the third row is a link, but it is reported as the
    // device behind it.
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a FIFO"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const std::string f = d.File("settings.json");
        c.make(f);
        // Looks at the entry itself and does not follow it, so for the third row this is the kind
        // "link". The same query afterwards would reveal a save that replaced the link with a
        // file.
        const auto kind = fs::symlink_status(f).type();
        Log l = QuietLog();
        Settings s(l, f, false);
        EXPECT_FALSE(s.persistent());
        EXPECT_TRUE(l.Contains(LogLevel::Warning, c.reason))
            << (l.Entries().empty() ? "" : l.Entries()[0].message);
        EXPECT_TRUE(l.Contains(LogLevel::Warning, "left alone"));
        // Changes still work in memory, and the flush that follows has to be quiet: an error on
        // every change would be noise after the one warning at load.
        s.SetInt("AdShow", 5);
        s.Flush();
        EXPECT_EQ(s.GetInt("AdShow"), 5);
        EXPECT_EQ(d.Names(), std::vector<std::string>{"settings.json"});  // nothing renamed or added
        EXPECT_EQ(fs::symlink_status(f).type(), kind);
        EXPECT_EQ(l.Count(LogLevel::Error), 0);
    }
}

TEST_F(SettingsTest, FilesLargerThanTheLimitAreMovedAsideWithoutBeingRead) {
    Write(file, "{\"version\": 1}");
    // One byte over the limit is the smallest size refused. The text at the start is valid, so
    // size is the reason it is turned away.
    fs::resize_file(file, Settings::kMaxFileBytes + 1);  // sparse: cheap to make
    Settings s(log, file, false);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than 16 MB")) << log.Entries()[0].message;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(dir.Names().size(), 1u);
}

// A linked settings file stays linked: saves, and moving a corrupt file aside, act on the target.
TEST_F(SettingsTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.File("real/kosmara.json");
    // A relative link is resolved from the folder holding the link and not from the working
    // directory, so the store has to do the same when it looks for the target.
    fs::create_symlink("real/kosmara.json", file);  // relative, as a dotfile manager makes them
    {
        Settings s(log, file, false);  // the target does not exist yet: created through the link
        s.SetInt("AdShow", 5);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_TRUE(fs::is_symlink(file));
    // Opened through the real path, to show that the data went into the target.
    EXPECT_EQ(Settings(log, target, false).GetInt("AdShow"), 5);
    {
        Settings s(log, file, false);
        s.SetInt("AdShow", 4);
        s.Flush();
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(Read(target).find("\"AdShow\": 4"), std::string::npos);

    // Writes to the target directly, so the link itself is untouched and now leads to a corrupt
    // file.
    Write(target, "broken");
    Settings s(log, file, false);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(target));  // moved aside next to the target
    // The link leads nowhere again, as it did at the start, and the save must create the target
    // anew and not put a file in the link's place.
    s.SetInt("AdShow", 3);
    s.Flush();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Settings(log, target, false).GetInt("AdShow"), 3);
    // The corrupt file was moved within real, so the outer folder gained no name.
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"real", "settings.json"}));
}

TEST_F(SettingsTest, ASaveKeepsTheFileModeAndNeverWritesAReadOnlyFile) {
    {
        Settings s(log, file, false);
        s.SetInt("AdShow", 5);
        ASSERT_TRUE(s.Save());
    }
    ::chmod(file.c_str(), 0600);
    {
        // A save renames a new file over the old one, and a new file has its own mode. Without
        // copying the old mode, a file made private with 0600 could become readable to others.
        Settings s(log, file, false);
        s.SetInt("AdShow", 4);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(ModeOf(file), 0600u);

    ::chmod(file.c_str(), 0444);
    const std::string before = Read(file);
    Settings s(log, file, false);
    EXPECT_EQ(s.GetInt("AdShow"), 4);  // read as usual
    s.SetInt("AdShow", 3);
    // A rename needs write access to the folder alone, so the system would let a read-only file be
    // replaced. The store has to refuse by itself.
    EXPECT_FALSE(s.Save());
    s.SetInt("AdShow", 2);
    s.Flush();
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(s.GetInt("AdShow"), 2);  // kept in memory
    // One warning covers the failed save and the later flush together.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is read-only"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.json"});

    // A read-only file that is corrupt is not moved aside either.
    ::chmod(file.c_str(), 0644);
    // The mode is opened up for this write and closed again after it, since the helper writes into
    // the existing file.
    Write(file, "broken");
    ::chmod(file.c_str(), 0444);
    Settings broken(log, file, false);
    EXPECT_FALSE(broken.persistent());
    EXPECT_EQ(Read(file), "broken");
}

TEST_F(SettingsTest, TemporariesOfAnInterruptedSaveAreRemovedOnLoad) {
    Write(file, "{\"version\": 1, \"int\": {\"AdShow\": 5}}");
    // The name of the settings file followed by ".tmp-" marks a leftover of a save that was cut
    // short. Its text breaks off in the middle, so it must be deleted and not read. The file below
    // that starts with "other.json" belongs to someone else and has to survive.
    Write(file + ".tmp-4242", "{\"version\": 1, \"int\": {\"Half\": ");
    Write(file + ".tmp-1", "");
    Write(dir.File("other.json.tmp-7"), "not ours");
    Settings s(log, file, false);
    EXPECT_EQ(s.GetInt("AdShow"), 5);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"other.json.tmp-7", "settings.json"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Two runs on one file: each save writes its own changes over what the other saved.
TEST_F(SettingsTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    {
        Settings s(log, file, false);
        s.SetInt("AdShow", 5);
        s.SetString("Gone", "x");
        s.SetFloat("Kept", 1.5f);
        ASSERT_TRUE(s.Save());
    }
    // Both load before either saves, so from here on b holds an outdated AdShow of 5 and still has
    // "Gone".
    Settings a(log, file, false), b(log, file, false);
    a.SetInt("AdShow", 4);
    a.DeleteKey("Gone");
    ASSERT_TRUE(a.Save());
    b.SetFloat("HorizontalSensivity", 0.7f);
    // The save reads the file again and applies just what b changed. If b wrote out all it held,
    // AdShow would go back from 4 to 5 and "Gone" would return.
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(b.GetInt("AdShow"), 4);  // after a save the store holds the merged values
    EXPECT_FALSE(b.HasKey("Gone"));
    a.SetString("Name", "pilot");
    // The same the other way round: a has not seen the float that b saved, and must not drop it.
    ASSERT_TRUE(a.Save());
    Settings c(log, file, false);
    EXPECT_EQ(c.GetInt("AdShow"), 4);
    EXPECT_EQ(c.GetFloat("HorizontalSensivity"), 0.7f);
    EXPECT_EQ(c.GetFloat("Kept"), 1.5f);
    EXPECT_EQ(c.GetString("Name"), "pilot");
    EXPECT_FALSE(c.HasKey("Gone"));

    c.DeleteAll();  // clears what others wrote as well, then the changes after it apply
    c.SetInt("Fresh", 1);
    ASSERT_TRUE(c.Save());
    Settings d(log, file, false);
    // One key is left, so the clearing reached the values of the other stores as well, and "Fresh"
    // survived because it was set afterwards.
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(d.GetInt("Fresh"), 1);
}

// Processes that save at the same time: the lock around read, merge and rename loses no update.
TEST_F(SettingsTest, ConcurrentSavesFromSeveralProcessesLoseNothing) {
    // Each child writes keys of its own, from p0k0 to p2k24, and saves after each one. That makes
    // 3 * 25 = 75 saves competing for one file, and 75 keys expected at the end.
    constexpr int kProcesses = 3, kKeys = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log quiet;
            quiet.AddSink([](const LogEntry&) {});
            Settings s(quiet, file, false);
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                s.SetInt("p" + std::to_string(p) + "k" + std::to_string(k), k);
                // Save stands first so that it is called even after an earlier failure; with the
                // operands swapped, && would skip it.
                ok = s.Save() && ok;
            }
            // Leaves without running the destructors copied by fork. Returning normally would let
            // the child's TempDir delete the folder the other processes are still using, and would
            // run the rest of the tests twice.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal has no exit code, so WIFEXITED is checked before the code is
        // read.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Settings s(log, file, false);
    EXPECT_EQ(s.size(), static_cast<size_t>(kProcesses * kKeys));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, NonFiniteFloatsReadAsUnsetWhereAFiniteValueIsNeeded) {
    Settings s(log, file, false);
    s.SetFloat("nan", NAN);
    s.SetFloat("inf", -INFINITY);
    s.SetFloat("ok", 0.25f);
    // Three passes make six reads of keys that are not finite, yet two warnings are expected. That
    // matters for a setting read in every frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.GetFiniteFloat("nan", 0.5f), 0.5f);
        EXPECT_EQ(s.GetFiniteFloat("inf"), 0.0f);
        EXPECT_EQ(s.GetFiniteFloat("ok"), 0.25f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per key
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"nan\" holds NaN; it is treated as unset"));
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));  // the plain read still returns what is stored
}

TEST(TextFileTest, PrintableEscapesControlBytesAndShortensLongText) {
    // Control bytes and stray bytes become \x and two hex digits, while valid text beyond ASCII
    // passes unchanged. A backslash is doubled, so text that already contains \x0A cannot be
    // mistaken for an escaped newline. The last row has 200 characters and comes out as 58 + 3 +
    // 59 = 120, keeping both ends because the end of a path often says the most.
    const std::pair<std::string, std::string> cases[] = {
        {"plain/path.json", "plain/path.json"},
        {"new\nline\x1b[2J", "new\\x0Aline\\x1B[2J"},
        {"bad\xff utf8", "bad\\xFF utf8"},
        {"ключ", "ключ"},
        {"back\\slash", "back\\\\slash"},
        {std::string(100, 'a') + std::string(100, 'b'), std::string(58, 'a') + "..." + std::string(59, 'b')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextFile::Printable(in), out);
}

}  // namespace
