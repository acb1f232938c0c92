// Screenshot names: one per shot, however many are taken in one second.
#include "app/ScreenshotPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotPathTest, ShotsInOneSecondGetNamesOfTheirOwn) {
    const fs::path dir =
        fs::temp_directory_path() / ("kosmara-ScreenshotPathTest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::tm tm{};
    tm.tm_year = 127;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 15;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    const std::string base = (dir / "kosmara-20270102-153000").string();
    EXPECT_EQ(kosmara::app::ScreenshotPath(dir.string(), when), base + ".png");
    std::ofstream(base + ".png") << "1";
    EXPECT_EQ(kosmara::app::ScreenshotPath(dir.string(), when), base + "-2.png");
    // Whatever holds a name takes it: a file, a link to nothing, a FIFO.
    fs::create_symlink("nothing", base + "-2.png");
    ASSERT_EQ(::mkfifo((base + "-3.png").c_str(), 0600), 0);
    EXPECT_EQ(kosmara::app::ScreenshotPath(dir.string(), when), base + "-4.png");
    EXPECT_EQ(kosmara::app::ScreenshotPath(dir.string(), when + 1),
              (dir / "kosmara-20270102-153001.png").string());
    fs::remove_all(dir);
}

}  // namespace
