// The content form of UI event calls: what each form means and what is refused.
#include "engine/ui/UiCall.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// What a text should parse into. An empty path means that the text has no arrow, and an empty type
// that it names just a method. The value of an argument is not held here, only its kind.
struct Good {
    const char* text;
    const char* path;
    const char* type;
    const char* method;
    UiCall::ArgKind kind;
};

TEST(UiCallTest, FormsThatParse) {
    using K = UiCall::ArgKind;
    // Parentheses may be left out when there is no argument. A point, an exponent or a final f
    // makes a number a Float, so 2f is Float where 2 is Int. A dotted type is split from the
    // method at the last dot. "Button (1)" shows that brackets before the arrow belong to the
    // path, and the last row that an arrow inside quotes is plain text.
    const Good cases[] = {
        {"GameUI.RestartGame()", "", "GameUI", "RestartGame", K::None},
        {"  SensivitySave.SaveVerticalValue  ", "", "SensivitySave", "SaveVerticalValue", K::None},
        {"Mainmeu.StartGame('Mission1')", "", "Mainmeu", "StartGame", K::String},
        {"Mainmeu.StartGame(\"Mission 2\")", "", "Mainmeu", "StartGame", K::String},
        {"X.SetCount(-3)", "", "X", "SetCount", K::Int},
        {"X.SetGain(0.5)", "", "X", "SetGain", K::Float},
        {"X.SetGain(2f)", "", "X", "SetGain", K::Float},
        {"X.SetGain(-1.5e2)", "", "X", "SetGain", K::Float},
        {"X.SetOn(false)", "", "X", "SetOn", K::Bool},
        {"X.SetVolume( $value )", "", "X", "SetVolume", K::Value},
        {"HUD/Panel -> GameUI.SetMode(2)", "HUD/Panel", "GameUI", "SetMode", K::Int},
        {"Button (1)->Switch()", "Button (1)", "", "Switch", K::None},
        {"Vantrel.Kosmara.TravelWarp.Engage()", "", "Vantrel.Kosmara.TravelWarp", "Engage", K::None},
        {"X.Say('a -> b (c)')", "", "X", "Say", K::String},
    };
    for (const Good& g : cases) {
        UiCall c;
        std::string error;
        ASSERT_TRUE(UiCall::Parse(g.text, c, error)) << g.text << ": " << error;
        EXPECT_EQ(c.objectPath, g.path) << g.text;
        EXPECT_EQ(c.typeName, g.type) << g.text;
        EXPECT_EQ(c.method, g.method) << g.text;
        EXPECT_EQ(c.argKind, g.kind) << g.text;
        // The original text is kept unchanged, including the outer spaces of the second row,
        // although the parsed parts are trimmed.
        EXPECT_EQ(c.text, g.text);
    }
}

TEST(UiCallTest, FixedArgumentsKeepTheirValues) {
    // One object serves all the parses, so each has to replace the argument of the one before.
    UiCall c;
    std::string e;
    ASSERT_TRUE(UiCall::Parse("X.S('Mission1')", c, e));
    // any_cast throws unless the held type is exactly the one asked for, so these lines check the
    // type along with the value: a const char* or a double would not pass.
    EXPECT_EQ(std::any_cast<std::string>(c.argument), "Mission1");
    // Either quote may enclose a string, and the other kind is then an ordinary character inside
    // it.
    ASSERT_TRUE(UiCall::Parse("X.S(\"it's\")", c, e));
    EXPECT_EQ(std::any_cast<std::string>(c.argument), "it's");
    ASSERT_TRUE(UiCall::Parse("X.S(+7)", c, e));
    EXPECT_EQ(std::any_cast<int>(c.argument), 7);
    ASSERT_TRUE(UiCall::Parse("X.S(0.25)", c, e));
    EXPECT_EQ(std::any_cast<float>(c.argument), 0.25f);
    ASSERT_TRUE(UiCall::Parse("X.S(true)", c, e));
    EXPECT_EQ(std::any_cast<bool>(c.argument), true);
}

TEST(UiCallTest, FormsThatAreRefusedWithAReason) {
    // A method alone is refused unless an object path stands before it. 99999999999 is made of
    // digits but exceeds 2147483647, so it is refused and not wrapped or turned into a float. The
    // word nan is refused too, although C's own number parsing would accept it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"RestartGame()", "names no target"},
        {"-> GameUI.Restart()", "no object path"},
        {"GameUI.Restart(", "expected \")\""},
        {"GameUI.Restart('x)", "no closing quote"},
        {"GameUI.Restart(yes)", "is not an int, a float"},
        {"GameUI.Restart(99999999999)", "does not fit 32 bits"},
        {"GameUI.Restart(nan)", "is not an int"},
        {"Game UI.Restart()", "is not a type name"},
        {"GameUI.()", "is not a method name"},
        {"GameUI.Re-start()", "is not a method name"},
        {".Restart()", "is not a type name"},
    };
    for (const auto& [text, reason] : cases) {
        UiCall c;
        std::string error;
        EXPECT_FALSE(UiCall::Parse(text, c, error)) << text;
        // Looks for a part of the message, so the wording around the reason may change without
        // breaking the test.
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
