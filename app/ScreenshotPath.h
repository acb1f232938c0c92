// Where `kosmara view` saves a screenshot: named after the local time to the second, and never over
// another file, so two shots in one second are both kept.
#pragma once
#include <ctime>
#include <string>

namespace kosmara::app {

// FOLDER/kosmara-20270102-153000.png for `when`, or -2, -3, ... before the extension when that name is
// taken (by any kind of file, a link to nothing included).
std::string ScreenshotPath(const std::string& folder, std::time_t when);

}  // namespace kosmara::app
