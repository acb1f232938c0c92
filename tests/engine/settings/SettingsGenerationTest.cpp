// The settings generation: a reader that keeps a value read at one generation (FlightSystem's
// sensitivities) must see the generation move on every change of a value, and only then.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

using namespace engine;

namespace {

TEST(SettingsGenerationTest, MovesOnEveryChangeOfAValueAndOnlyThen) {
    Log log;
    Settings s(log, "", true);
    s.SetFloat("HorizontalSensivity", 0.5f);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const Case cases[] = {
        {"the same value again", [&] { s.SetFloat("HorizontalSensivity", 0.5f); }, false},
        {"a new value", [&] { s.SetFloat("HorizontalSensivity", 0.75f); }, true},
        {"another type", [&] { s.SetInt("HorizontalSensivity", 1); }, true},
        {"a new key", [&] { s.SetString("Name", "x"); }, true},
        {"a read", [&] { (void)s.GetFiniteFloat("HorizontalSensivity"); }, false},
        {"deleting an absent key", [&] { s.DeleteKey("Absent"); }, false},
        {"deleting a key", [&] { s.DeleteKey("Name"); }, true},
        {"deleting all", [&] { s.DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t before = s.generation();
        c.act();
        EXPECT_EQ(s.generation() != before, c.moves) << c.what;
    }
}

// Another run's save is merged in by ours: values may change without a write of our own.
TEST(SettingsGenerationTest, MovesWhenASaveMergesTheFile) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kosmara-generation-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    Log log;
    Settings ours(log, file.string(), false);
    Settings theirs(log, file.string(), false);
    theirs.SetFloat("VerticalSensivity", 2);
    ASSERT_TRUE(theirs.Save());
    ours.SetInt("AdShow", 1);
    const uint64_t before = ours.generation();
    ASSERT_TRUE(ours.Save());
    EXPECT_NE(ours.generation(), before);
    EXPECT_EQ(ours.GetFloat("VerticalSensivity"), 2);
    std::filesystem::remove(file);
}

}  // namespace
