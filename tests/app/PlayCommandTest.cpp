// The options `play`, `render` and `view` share, as the command line parses them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string output;
};

Outcome Kosmara(const std::string& args) {
    const std::string command = std::string(KOSMARA_BINARY) + " " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {-1, "popen failed"};
    std::string output;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        output.append(buf, n);
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A --content that is no folder is a bad option (2) for every command that plays, named as such,
// not a build list that failed to load (3) or a viewer that cannot draw (4).
TEST(PlayCommandTest, AContentFolderThatIsNotThereIsABadOption) {
    const fs::path dir = fs::temp_directory_path() / ("kosmara-play-options-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a-file") << "{}";
    const std::string settings = " --settings " + (dir / "settings.json").string();
    const std::string commands[] = {
        "play --seconds 1", "render --seconds 1 --out " + (dir / "frames").string(), "view --seconds 1"};
    for (const std::string& command : commands) {
        for (const fs::path& content : {dir / "missing", dir / "a-file"}) {
            const Outcome r = Kosmara(command + settings + " --quiet --content " + content.string());
            EXPECT_EQ(r.code, 2) << command << " " << content << "\n" << r.output;
            EXPECT_NE(r.output.find("--content: no content folder at " + content.string()), std::string::npos)
                << command << "\n"
                << r.output;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "frames"));
    fs::remove_all(dir);
}

}  // namespace
