// The files a run reads and writes, checked before it starts: every output can be written (a regular
// file or nothing yet, in a folder that exists), and no output names the same file as another output,
// the input script, the settings store, a timed dump or a file of the content folder, after links and
// relative paths are resolved (a run would otherwise overwrite one with the other at its end).
#pragma once
#include <filesystem>
#include <string>

#include "app/PlayOptions.h"

namespace kosmara::app {

class RunFiles {
public:
    // The first reason the outputs of `o` cannot be written as asked, or empty.
    static std::string Check(const PlayOptions& o);
    // The first output of `o` that is a file of the content folder `contentRoot`, or empty.
    static std::string CheckContent(const PlayOptions& o, const std::filesystem::path& contentRoot);
};

}  // namespace kosmara::app
