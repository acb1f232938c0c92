// Methods by name: overloads chosen by the argument's type, optional arguments, return values, error
// texts that name types by their content name, and the class-wide state reset.
#include <gtest/gtest.h>

#include "engine/content/ContentKind.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// Registers a behaviour's methods by name in the global type registry, calls them through
// SendMessage or MethodSet::Invoke, and tells which overload ran from the text it appended to a
// shared list. That list is a function static, so the fixture empties it before each test and Take
// drains it between checks. The fixture also repeats the registration for each test, which relies
// on a repeated registration replacing the earlier one. The remaining tests cover error texts, a
// world with a registry of its own and the reset of class-wide state.
Strings& Calls() {
    static Strings calls;
    return calls;
}

class Switcher : public Behaviour {
    KOSMARA_COMPONENT(Switcher, Behaviour)
    void Switch(int index) { Calls().push_back("index " + std::to_string(index)); }
    void Switch(const std::string& name) { Calls().push_back("name " + name); }
    void Boost(float amount) { Calls().push_back("boost " + std::to_string(amount)); }
    void Stop() { Calls().push_back("stop"); }
    void Stop(bool hard) { Calls().push_back(hard ? "stop hard" : "stop soft"); }
    int Count() const { return static_cast<int>(Calls().size()); }
    // True on the first call and false from then on, so two calls in a row must bring back
    // different results, while shots keeps counting.
    bool Fire() { return ++shots <= 1; }
    void Ping() { Calls().push_back("ping"); }
    int shots = 0;
};

// Two types with the same class name in different namespaces.
namespace outer {
class Impact : public Behaviour {
    KOSMARA_COMPONENT(Impact, Behaviour)
    void Hit(int) {}
};
}  // namespace outer
class Impact : public Behaviour {
    KOSMARA_COMPONENT(Impact, Behaviour)
    void Hit(int) {}
};

// Not set back between tests, so a test must compare it with a value read beforehand.
int resets = 0;
void ResetSwitcher() {
    ++resets;
}

class MethodTableTest : public kosmara::testing::TestWorld {
protected:
    MethodTableTest() {
        auto& r = TypeRegistry::Global();
        // The casts are needed because the name of an overloaded method stands for several
        // functions and Method takes one. The extra 1.5f after Boost is the argument used when a
        // call brings none.
        r.Register<Switcher>("Test.Switcher")
            .Method("Switch", static_cast<void (Switcher::*)(int)>(&Switcher::Switch))
            .Method("Switch", static_cast<void (Switcher::*)(const std::string&)>(&Switcher::Switch))
            .Method("Boost", &Switcher::Boost, 1.5f)
            .Method("Stop", static_cast<void (Switcher::*)()>(&Switcher::Stop))
            .Method("Stop", static_cast<void (Switcher::*)(bool)>(&Switcher::Stop))
            .Method("Count", &Switcher::Count)
            .Method("Fire", &Switcher::Fire)
            .Method("Ping", &Switcher::Ping)
            .ResetsClassState(&ResetSwitcher);
        // The two classes share a class name, so only the content names given here can tell them
        // apart in messages.
        r.Register<outer::Impact>("Test.Outer.Impact").Method("Hit", &outer::Impact::Hit);
        r.Register<Impact>("Impact").Method("Hit", &Impact::Hit);
        Calls().clear();
    }
    Strings Take() {
        Strings r = Calls();
        Calls().clear();
        return r;
    }
};

TEST_F(MethodTableTest, OverloadsAreChosenByTheArgumentsType) {
    SceneObject& o = Make("Switcher");
    o.AddComponent<Switcher>();
    const std::vector<std::pair<MessageArg, std::string>> cases{
        {MessageArg(1), "index 1"},
        {MessageArg(std::string("SpaceScene1")), "name SpaceScene1"},
        {MessageArg("SpaceScene2"), "name SpaceScene2"},  // a C string is a string
        {MessageArg(2.0f), "index 2"},                    // no float overload: converts to the int one
    };
    for (const auto& [arg, expected] : cases) {
        EXPECT_TRUE(o.SendMessage("Switch", arg));
        // A single entry also shows that just one overload ran for the call.
        EXPECT_EQ(Take(), Strings{expected});
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(MethodTableTest, OptionalArgumentsAndParameterlessOverloads) {
    SceneObject& o = Make("Switcher");
    o.AddComponent<Switcher>();
    // Without an argument the registered default of 1.5 is used; the int 3 in the next call is
    // converted to float. The six decimals in the expected texts come from std::to_string.
    o.SendMessage("Boost");
    o.SendMessage("Boost", 3);
    o.SendMessage("Stop");
    o.SendMessage("Stop", true);
    o.SendMessage("Ping", std::string("dropped"));  // a name with only a parameterless form ignores it
    EXPECT_EQ(Take(), (Strings{"boost 1.500000", "boost 3.000000", "stop", "stop hard", "ping"}));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(MethodTableTest, ACallThatFitsNoOverloadIsAnErrorListingTheForms) {
    SceneObject& o = Make("Switcher");
    o.AddComponent<Switcher>();
    // Switch has neither a parameterless form nor a default, so a bare call fits nothing.
    o.SendMessage("Switch");
    // Stop does have a parameterless form, but the string is not dropped as it is for Ping,
    // because Stop also has a form that takes an argument.
    o.SendMessage("Stop", std::string("now"));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(LogHas(LogLevel::Error,
                       "SendMessage 'Switch' to Test.Switcher on 'Switcher': the argument does "
                       "not fit Switch(int) or Switch(string) (the call has no argument)"))
        << LogText();
    EXPECT_TRUE(
        LogHas(LogLevel::Error, "the argument does not fit Stop() or Stop(bool) (the call has a string)"))
        << LogText();
}

TEST_F(MethodTableTest, ReturnValuesReachTheCallerAndSendMessageDropsThem) {
    Switcher& s = MakeWith<Switcher>("Switcher");
    const MethodSet* fire = s.type().FindMethod("Fire");
    ASSERT_NE(fire, nullptr);
    MessageArg result;
    std::string error;
    // Invoke reports through its return value whether the call was made; what the method itself
    // returned goes to `result`.
    ASSERT_TRUE(fire->Invoke(s, {}, error, &result));
    EXPECT_EQ(std::any_cast<bool>(result), true);
    ASSERT_TRUE(fire->Invoke(s, {}, error, &result));
    EXPECT_EQ(std::any_cast<bool>(result), false);
    // A const method returning a value is callable too; a void one leaves the result empty.
    Calls() = {"a", "b"};
    // The list was just filled with two entries, hence the expected count of 2.
    ASSERT_TRUE(s.type().FindMethod("Count")->Invoke(s, {}, error, &result));
    EXPECT_EQ(std::any_cast<int>(result), 2);
    // `result` still holds the int from Count, so a void call has to clear it rather than leave it
    // alone.
    ASSERT_TRUE(s.type().FindMethod("Ping")->Invoke(s, {}, error, &result));
    EXPECT_FALSE(result.has_value());
    // This is the third shot, for which Fire returns false. SendMessage still returns true, since
    // its result says that a receiver was found, not what the method returned.
    EXPECT_TRUE(s.object().SendMessage("Fire"));
    EXPECT_EQ(s.shots, 3);
}

TEST_F(MethodTableTest, RegisteringAgainReplacesAnOverloadInsteadOfAddingOne) {
    TypeRegistry::Global()
        .Register<Switcher>("Test.Switcher")
        .Method("Switch", static_cast<void (Switcher::*)(int)>(&Switcher::Switch));
    // The fixture had already registered both forms. Registering the int form again leaves two: an
    // added duplicate would make three, and dropping the string form would leave one.
    EXPECT_EQ(Switcher::StaticType().FindMethod("Switch")->overloads().size(), 2u);
}

TEST_F(MethodTableTest, ErrorTextsNameTypesByContentName) {
    SceneObject& o = Make("Target");
    o.AddComponent<outer::Impact>();
    o.AddComponent<Impact>();
    // A string fits neither Hit(int), so both components log an error, each under its own content
    // name.
    o.SendMessage("Hit", std::string("x"));
    EXPECT_TRUE(LogHas(LogLevel::Error, "to Test.Outer.Impact on 'Target'")) << LogText();
    EXPECT_TRUE(LogHas(LogLevel::Error, "to Impact on 'Target'")) << LogText();
    EXPECT_EQ(ArgTypeName<Ref<outer::Impact>>(), "Ref<Test.Outer.Impact>");
}

TEST_F(MethodTableTest, AWorldLoadsContentWithTheTypesOfItsOwnRegistry) {
    // Declared before the world that points to it, so it is destroyed after that world.
    TypeRegistry own;  // knows no type yet
    WorldOptions o = kosmara::testing::TestOptions();
    o.types = &own;
    World w(o);
    const char* text = R"({"name": "A", "components": [{"type": "Test.Switcher"}]})";
    // Fails although the global registry knows Test.Switcher, so the world does not fall back on
    // it.
    EXPECT_FALSE(w.resources().LoadText(text, ContentKind::Template).ok());
    // The same world can load the text after this, so it consults the registry at load time rather
    // than a copy taken at construction.
    own.Register<Switcher>("Test.Switcher");
    EXPECT_TRUE(w.resources().LoadText(text, ContentKind::Template).ok());
    EXPECT_EQ(&w.types(), &own);
    EXPECT_EQ(&world->types(), &TypeRegistry::Global());
}

TEST_F(MethodTableTest, ClassStateResetsThroughTheRegistry) {
    const int before = resets;
    TypeRegistry::Global().ResetClassState();
    EXPECT_EQ(resets, before + 1);
}

}  // namespace
