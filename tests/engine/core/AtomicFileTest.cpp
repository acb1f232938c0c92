// AtomicFile: a file appears whole or not at all; a failed write keeps the earlier file and leaves no
// temporary; what is not a regular file is never written.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FullDisk.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        dir_ = fs::temp_directory_path() / ("kosmara-AtomicFileTest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~AtomicFileTest() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in the folder: a temporary left behind shows here.
    size_t Entries() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
            ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    const std::string path = Path("out.json");
    std::string error;
    ASSERT_TRUE(AtomicFile::WriteWhole(path, "first", error)) << error;
    ASSERT_TRUE(AtomicFile::WriteWhole(path, "second, longer", error)) << error;
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(Entries(), 1u);

    // In pieces; until the commit the earlier file is what a reader sees.
    AtomicFile f;
    ASSERT_TRUE(f.Open(path, error)) << error;
    EXPECT_TRUE(f.Write("ab", 2));
    EXPECT_TRUE(f.Write("cd", 2));
    EXPECT_EQ(Read(path), "second, longer");
    ASSERT_TRUE(f.Commit(error)) << error;
    EXPECT_EQ(Read(path), "abcd");

    // Dropped (or destroyed) before the commit: nothing changes.
    {
        AtomicFile dropped;
        ASSERT_TRUE(dropped.Open(path, error));
        dropped.Write("zz", 2);
    }
    EXPECT_EQ(Read(path), "abcd");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheFileItReplaces) {
    const std::string path = Path("private.json");
    std::ofstream(path) << "x";
    ::chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(AtomicFile::WriteWhole(path, "y", error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A write that fails part way (the disk fills) keeps the earlier file as it was.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheEarlierFile) {
    const std::string path = Path("dump.json");
    std::string error;
    ASSERT_TRUE(AtomicFile::WriteWhole(path, "earlier", error));
    const int code = kosmara::testing::WithFileSizeLimit(1000, [&] {
        std::string why;
        const bool ok = AtomicFile::WriteWhole(path, std::string(5000, 'x'), why);
        if (ok) return 10;
        return why.find("too large") != std::string::npos ? 0 : 11;  // EFBIG's text
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(path), "earlier");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, LinksAreWrittenThroughAndWhatIsNotARegularFileIsRefused) {
    const std::string target = Path("target.json");
    std::ofstream(target) << "old";
    fs::create_symlink("target.json", dir_ / "link.json");
    std::string error;
    ASSERT_TRUE(AtomicFile::WriteWhole(Path("link.json"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(AtomicFile::Target(Path("link.json")), fs::path(target));
    // A link to nothing yet makes its target.
    fs::create_symlink("made.json", dir_ / "dangling.json");
    ASSERT_TRUE(AtomicFile::WriteWhole(Path("dangling.json"), "made", error)) << error;
    EXPECT_EQ(Read(Path("made.json")), "made");

    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    std::ofstream(Path("readonly.json")) << "keep";
    ::chmod(Path("readonly.json").c_str(), 0444);
    fs::create_symlink("fifo", dir_ / "fifo-link");
    const std::pair<std::string, const char*> refused[] = {
        {Path("fifo"), "it is a FIFO, not a regular file"},
        {Path("fifo-link"), "it is a FIFO, not a regular file"},
        {Path("folder"), "it is a folder, not a regular file"},
        {"/dev/null", "it is a device, not a regular file"},
        {Path("readonly.json"), "it is read-only"},
    };
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AtomicFile::Refusal(path), why);
        EXPECT_FALSE(AtomicFile::WriteWhole(path, "data", error));  // a FIFO would block here
        EXPECT_EQ(error, why);
    }
    EXPECT_EQ(Read(Path("readonly.json")), "keep");
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_EQ(Entries(), 8u);  // nothing left behind
}

// Without write access to the folder no temporary can be made, and nothing changes.
TEST_F(AtomicFileTest, AFolderThatCannotBeWrittenFailsCleanly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    const std::string path = Path("out.json");
    std::ofstream(path) << "earlier";
    ::chmod(dir_.c_str(), 0500);
    std::string error;
    EXPECT_FALSE(AtomicFile::WriteWhole(path, "new", error));
    EXPECT_NE(error.find("cannot make a temporary file in its folder: Permission denied"), std::string::npos)
        << error;
    ::chmod(dir_.c_str(), 0700);
    EXPECT_EQ(Read(path), "earlier");
}

}  // namespace
