// The shader program list at run time: a wrong-typed value is an error at its place in the file,
// never an exception (a "queue": "high" once aborted render and view).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Shipped() {
    std::ifstream in(std::string(KOSMARA_CONTENT_DIR) + "/shaders/programs.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `kosmara render` with a wrong-typed value: a clear message and exit 4 (cannot draw), not an abort.
TEST(ProgramListTest, RenderRefusesAWrongTypedListWithItsPlace) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kosmara-programs-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(KOSMARA_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::string text = Shipped();
    const std::string from = R"("queue": 1000)";
    text.replace(text.find(from), from.size(), R"("queue": "high")");
    std::ofstream(dir / "content/shaders/programs.json") << text;
    const std::string cmd = std::string(KOSMARA_BINARY) +
                            " render --scene ModelShowroom --pilot none --seconds 0.1 " +
                            "--size 16x16 --quiet --out " + (dir / "frames").string() + " --content " +
                            (dir / "content").string() + " --settings " + (dir / "settings.json").string() +
                            " >" + (dir / "log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "log");
    std::stringstream log;
    log << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << log.str();
    EXPECT_EQ(WEXITSTATUS(status), 4) << log.str();
    EXPECT_NE(log.str().find("shaders/programs.json: /programs/4/queue: expected a whole number from -100000 "
                             "to 100000, got \"high\""),
              std::string::npos)
        << log.str();
    fs::remove_all(dir);
}

}  // namespace
