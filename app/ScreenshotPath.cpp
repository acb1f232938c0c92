// The first free name of the second's stamp.
#include "app/ScreenshotPath.h"

#include <filesystem>

namespace kosmara::app {

// Formats the local time into a file name, then tries numbered variants until one is reported
// absent.
std::string ScreenshotPath(const std::string& folder, std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "kosmara-%Y%m%d-%H%M%S", &tm);
    namespace fs = std::filesystem;
    const fs::path dir(folder);
    std::string path = (dir / (std::string(stamp) + ".png")).string();
    std::error_code ec;
    // A lookup error other than absence also counts as taken; the first variant tried after the
    // plain name is -2.
    for (int n = 2; n < 100000 && fs::symlink_status(path, ec).type() != fs::file_type::not_found; ++n)
        path = (dir / (std::string(stamp) + "-" + std::to_string(n) + ".png")).string();
    return path;
}

}  // namespace kosmara::app
