// Key names: every key's name reads back as that key, in any case; unknown names read as nothing.
#include <gtest/gtest.h>

#include "engine/input/Key.h"

using namespace engine;

// Converts keys to names and back, through the key functions and through the general enum table
// that content uses. The loop takes every value from 0 to kKeyCount - 1, so the enumerators have
// to be contiguous from 0.
TEST(KeyTest, EveryNameReadsBackAsItsKey) {
    for (int i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        ASSERT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
}

TEST(KeyTest, NamesAsScriptsWriteThem) {
    const std::pair<const char*, Key> cases[] = {
        {"Escape", Key::Escape},
        {"escape", Key::Escape},
        {"RightShift", Key::RightShift},
        {"F1", Key::F1},
        {"f12", Key::F12},
        {"Alpha0", Key::Alpha0},
        {"UpArrow", Key::UpArrow},
        {"LeftControl", Key::LeftControl},
        {"Space", Key::Space},
        {"G", Key::G},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(KeyFromName(name), key) << name;
    EXPECT_EQ(KeyName(Key::LeftShift), "LeftShift");
    // Only whole names match; a shortened one gives an empty optional and no nearest guess.
    EXPECT_FALSE(KeyFromName("Esc").has_value());
    EXPECT_FALSE(KeyFromName("").has_value());
}

TEST(KeyTest, ContentReadsKeysByName) {
    int64_t v = 0;
    // v is written through the reference, so the cast below relies on this lookup having
    // succeeded.
    ASSERT_TRUE(EnumNames<Key>::Info().ValueOf("RightShift", v));
    EXPECT_EQ(static_cast<Key>(v), Key::RightShift);
    EXPECT_EQ(*EnumNames<Key>::Info().NameOf(static_cast<int64_t>(Key::None)), "None");
}
