// Resource path rules, checked before any file system access.
#include <gtest/gtest.h>

#include "engine/data/ContentPath.h"

using engine::ContentPath;

namespace {

TEST(ContentPathTest, WellFormedPathsPass) {
    // Problem returns an empty string for an accepted path. "..x" and "y.." only contain two dots;
    // neither is the segment "..", so both must pass.
    for (const char* p :
         {"Prefab/Scenes/MainMenu", "a", "Prefab/Craft/Enemy 2", "x/y.z/w", "..x/y..", "Ünï/ok"})
        EXPECT_EQ(ContentPath::Problem(p), "") << p;
}

TEST(ContentPathTest, EachRuleHasItsReason) {
    // Reasons are compared as whole strings, so a reworded message must be changed here too.
    // "/abs" would also split into an empty first segment, but the absolute-path reason has to
    // win. The 513 characters are one past the limit of 512.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the path is empty"},
        {"/abs", "absolute paths are not allowed; give a path inside the content folder"},
        {"a\\b", "backslashes are not allowed; separate names with '/'"},
        {"a//b", "empty path segment (a doubled or trailing '/')"},
        {"a/", "empty path segment (a doubled or trailing '/')"},
        {"..", "'..' segments are not allowed"},
        {"a/../b", "'..' segments are not allowed"},
        {"a/..", "'..' segments are not allowed"},
        {"./a", "'.' segments are not allowed"},
        {"a\tb", "control characters are not allowed"},
        {std::string(513, 'a'), "the path is longer than 512 characters"},
    };
    for (const auto& [path, why] : cases)
        EXPECT_EQ(ContentPath::Problem(path), why) << path;
}

}  // namespace
