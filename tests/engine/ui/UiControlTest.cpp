// UI controls: pointer routing (active, enabled, topmost), bound calls with their arguments, slider and
// toggle values, bindings through Fields and Instantiate, and drawing beneath the immediate-mode GUI.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gui/Gui.h"
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "support/GuiProbe.h"
#include "support/TestWorld.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// A component whose registered methods note how they were called.
class Receiver : public Behaviour {
    KOSMARA_COMPONENT(Receiver, Behaviour)
    static Strings& Calls() {
        // One log for the whole process, built on first use and shared with OtherReceiver. Since
        // it outlives a test, the fixture clears it before each one.
        static Strings calls;
        return calls;
    }
    // Names the receiver in its log lines, so a test with several of them can tell which one was
    // called.
    std::string label = "R";
    void Ping() { Calls().push_back(label + ".Ping"); }
    void TakeInt(int v) { Calls().push_back(label + ".TakeInt " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 0.5 is logged as "0.500000"; the
    // expected strings below depend on that.
    void TakeFloat(float v) { Calls().push_back(label + ".TakeFloat " + std::to_string(v)); }
    void TakeBool(bool v) { Calls().push_back(label + ".TakeBool " + (v ? "true" : "false")); }
    void TakeString(const std::string& v) { Calls().push_back(label + ".TakeString " + v); }
    // The exception must stop at the binding: a later test expects it as a logged error, with the
    // calls after it still run.
    void Throw() { throw std::runtime_error("boom"); }
    // Instantiate copies components through their fields. Were label left out here, a receiver
    // made from a template would log "R" instead of its own name.
    void Fields(FieldVisitor& f) override { f("label", label); }
};

// Another type with a method of the same name, for object-wide calls.
class OtherReceiver : public Component {
    KOSMARA_COMPONENT(OtherReceiver, Component)
    void Ping() { Receiver::Calls().push_back("Other.Ping"); }
};

// Gives each test a world in which the two receiver types can be named in bindings, and an empty
// call log. Tests make controls with Control, drive them by pointer or by direct call, and read
// what was called with Take.
class UiControlTest : public kosmara::testing::TestWorld {
protected:
    UiControlTest() {
        auto& r = TypeRegistry::Global();
        // Bindings find types and methods by these registered strings, not by the C++ names, so
        // they must be in place before a control resolves its calls.
        r.Register<Receiver>("Test.Receiver")
            .Method("Ping", &Receiver::Ping)
            .Method("TakeInt", &Receiver::TakeInt)
            .Method("TakeFloat", &Receiver::TakeFloat)
            .Method("TakeBool", &Receiver::TakeBool)
            .Method("TakeString", &Receiver::TakeString)
            .Method("Throw", &Receiver::Throw);
        r.Register<OtherReceiver>("Test.OtherReceiver").Method("Ping", &OtherReceiver::Ping);
        Receiver::Calls().clear();
    }
    // Hands over the calls noted since the last Take and empties the log, so each expectation
    // covers just the step before it.
    Strings Take() {
        Strings r = Receiver::Calls();
        Receiver::Calls().clear();
        return r;
    }
    // Puts a T on a new object called name. That name matters beyond the lookup: warnings and
    // errors about a binding quote it, and some tests match the text.
    template <class T>
    T& Control(const std::string& name, Rect rect) {
        T& c = MakeWith<T>(name);
        c.rect = rect;
        return c;
    }
    // Press and release the primary pointer at `p`; the release reaches the controls a frame later.
    void ClickAt(Vector2 p) {
        world->input().SetMousePosition(p);
        world->input().PressMouseButton(0);
        world->input().ReleaseMouseButton(0);
        // One frame handles the press and the next the release. After a single frame a Take would
        // miss the click, because onClick fires on the release.
        Frames(2);
    }
};

TEST_F(UiControlTest, ButtonCallsItsBindingWithTheFixedArgument) {
    MakeWith<Receiver>("Target");
    // Each pair is a binding and the one log line it must give. Parentheses may be left out when
    // there is no argument.
    const std::pair<const char*, const char*> cases[] = {
        {"Test.Receiver.Ping()", "R.Ping"},
        {"Test.Receiver.Ping", "R.Ping"},
        {"Test.Receiver.TakeInt(7)", "R.TakeInt 7"},
        {"Test.Receiver.TakeFloat(0.5)", "R.TakeFloat 0.500000"},
        {"Test.Receiver.TakeFloat(2)", "R.TakeFloat 2.000000"},  // an int where a float is taken
        {"Test.Receiver.TakeBool(true)", "R.TakeBool true"},
        {"Test.Receiver.TakeString('Mission1')", "R.TakeString Mission1"},
    };
    auto& b = Control<UiButton>("Button", {0, 0, 100, 100});
    Frame();
    for (const auto& [call, expected] : cases) {
        // The button has already started by now, so replacing the text must take effect at the
        // next click, not just at start.
        b.onClick.calls = {call};
        ClickAt({50, 50});
        EXPECT_EQ(Take(), Strings{expected}) << call;
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(UiControlTest, WithTheGuiDrawingOffButtonsStillClickAndDrawNothing) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("Button", {0, 0, 100, 100});
    b.onClick.calls = {"Test.Receiver.Ping()"};
    Frame();
    // The one command is the button's own, which shows that it did draw before drawing is switched
    // off.
    EXPECT_EQ(world->gui().drawList().size(), 1u);
    world->gui().SetDrawing(false);
    // ClickAt runs two frames, so the list checked below was built with drawing off and is not
    // left over from the frame above.
    ClickAt({50, 50});
    EXPECT_EQ(Take(), Strings{"R.Ping"});
    EXPECT_TRUE(world->gui().drawList().empty());
}

TEST_F(UiControlTest, PressAndReleaseFireDownUpAndClickOnlyWhenReleasedOverTheButton) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("Fire", {0, 0, 100, 100});
    // The same method with three different words, so that the log shows both which events fired
    // and in what order.
    b.onPointerDown.calls = {"Test.Receiver.TakeString('down')"};
    b.onPointerUp.calls = {"Test.Receiver.TakeString('up')"};
    b.onClick.calls = {"Test.Receiver.TakeString('click')"};
    world->input().SetMousePosition({50, 50});
    world->input().PressMouseButton(0);
    Frame();
    EXPECT_EQ(Take(), Strings{"R.TakeString down"});
    // The pointer leaves and the button is released within one frame. The up event still goes to
    // the control that was pressed, though the pointer is elsewhere, and there is no click.
    world->input().SetMousePosition({500, 500});
    world->input().ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Take(), Strings{"R.TakeString up"});
    ClickAt({50, 50});
    EXPECT_EQ(Take(), (Strings{"R.TakeString down", "R.TakeString up", "R.TakeString click"}));
}

TEST_F(UiControlTest, OnlyActiveEnabledInteractableControlsTakeThePointerAndTheTopmostWins) {
    Receiver& r = MakeWith<Receiver>("Target");
    (void)r;
    // This one covers x from 0 to 100 and the next from 50 to 150, so x = 75 lies on both and x =
    // 25 on this one alone.
    auto& below = Control<UiButton>("Below", {0, 0, 100, 100});
    below.onClick.calls = {"Test.Receiver.TakeString('below')"};
    auto& above = Control<UiButton>("Above", {50, 0, 100, 100});
    above.onClick.calls = {"Test.Receiver.TakeString('above')"};
    auto& text = Control<UiText>("Caption", {0, 0, 200, 200});  // over both, but only shows
    text.text = "Caption";

    ClickAt({75, 50});  // the overlap: created last is on top
    EXPECT_EQ(Take(), Strings{"R.TakeString above"});
    ClickAt({25, 50});
    EXPECT_EQ(Take(), Strings{"R.TakeString below"});

    // Each of the three ways to take a control out of play is tried alone and undone before the
    // next, so a failure points to one condition.
    above.SetEnabled(false);
    ClickAt({75, 50});
    EXPECT_EQ(Take(), Strings{"R.TakeString below"});
    above.SetEnabled(true);
    above.object().SetActive(false);
    ClickAt({75, 50});
    EXPECT_EQ(Take(), Strings{"R.TakeString below"});
    above.object().SetActive(true);
    above.interactable = false;
    ClickAt({75, 50});
    EXPECT_EQ(Take(), Strings{"R.TakeString below"});
    above.interactable = true;
    below.sortingOrder = 1;  // a higher sorting order lies on top whatever the creation order
    ClickAt({75, 50});
    EXPECT_EQ(Take(), Strings{"R.TakeString below"});
    // With both buttons off, the caption is all that lies under the pointer, and a text takes no
    // click.
    below.SetEnabled(false);
    above.SetEnabled(false);
    ClickAt({75, 50});
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiControlTest, ControlDisabledWhilePressedGetsNoRelease) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("B", {0, 0, 100, 100});
    // Both events carry the same call, so an empty log rules out the up event and the click
    // together.
    b.onClick.calls = {"Test.Receiver.Ping()"};
    b.onPointerUp.calls = {"Test.Receiver.Ping()"};
    world->input().SetMousePosition({50, 50});
    world->input().PressMouseButton(0);
    // The press has to be handled while the button is still enabled; without this frame it would
    // never have been pressed and the test would show nothing.
    Frame();
    b.SetEnabled(false);
    world->input().ReleaseMouseButton(0);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiControlTest, SliderClampsRoundsAndFiresOnlyOnChange) {
    MakeWith<Receiver>("Target");
    auto& s = Control<UiSlider>("Slider", {100, 0, 200, 20});
    s.minValue = 0.1f;
    s.maxValue = 2;
    // $value is replaced by the value the event passes, here the slider's new value after clamping
    // and rounding.
    s.onValueChanged.calls = {"Test.Receiver.TakeFloat($value)"};
    Frame();
    s.SetValue(0.5f);
    s.SetValue(0.5f);           // unchanged: no event
    s.SetValue(5);              // clamped to 2
    s.SetValue(-1);             // clamped to 0.1
    // NaN is unequal to everything, itself included, so a plain test for a changed value would let
    // it through and fire an event.
    s.SetValue(std::nanf(""));  // ignored
    // Five calls, three events: 0.5 once, then the two ends of the range.
    EXPECT_EQ(Take(), (Strings{"R.TakeFloat 0.500000", "R.TakeFloat 2.000000", "R.TakeFloat 0.100000"}));
    EXPECT_FLOAT_EQ(s.value, 0.1f);
    s.wholeNumbers = true;
    // The value is still 0.1, which rounds to 0 once whole numbers are on. That is a change, so
    // setting the range fires the first of the three events expected below.
    s.SetRange(0, 10);
    s.SetValue(3.4f);
    s.SetValue(3.6f);
    EXPECT_EQ(Take(), (Strings{"R.TakeFloat 0.000000", "R.TakeFloat 3.000000", "R.TakeFloat 4.000000"}));
    s.SetValueWithoutNotify(7);
    EXPECT_EQ(s.value, 7);
    // The position within the range: (7 - 0) / (10 - 0) = 0.7.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.7f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiControlTest, SliderFollowsThePointerWhilePressed) {
    auto& s = Control<UiSlider>("Slider", {100, 0, 200, 20});
    std::vector<float> seen;
    // A C++ listener on the same event that text calls hang on. It holds a reference to the local
    // vector, so the slider must not fire after the test body ends.
    s.onValueChanged.AddListener([&](const MessageArg& v) { seen.push_back(*ArgAs<float>(v)); });
    // The slider starts at x = 100 and is 200 wide, so x = 150 gives (150 - 100) / 200 = 0.25 and
    // x = 250 gives 0.75.
    world->input().SetMousePosition({150, 10});
    world->input().PressMouseButton(0);
    Frame();
    world->input().SetMousePosition({250, 10});
    Frame();
    world->input().SetMousePosition({900, 300});  // past the end, still dragging
    Frame();
    world->input().ReleaseMouseButton(0);
    // Moved to the left end in the same frame as the release. If the slider still followed the
    // pointer in that frame, a fourth value of 0 would be seen.
    world->input().SetMousePosition({100, 10});
    Frame();  // released: no more changes
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(UiControlTest, ToggleFlipsOnAClickAndPassesItsState) {
    MakeWith<Receiver>("Target");
    auto& t = Control<UiToggle>("Reverse", {0, 0, 50, 50});
    // The state is a bool, and a method taking an int gets it as 1 or 0. Both calls run for each
    // event, in list order.
    t.onValueChanged.calls = {"Test.Receiver.TakeBool($value)", "Test.Receiver.TakeInt($value)"};
    ClickAt({10, 10});
    EXPECT_TRUE(t.isOn);
    // The click has already turned it on. An event here would add a second pair of true and 1 to
    // the log.
    t.SetIsOn(true);  // no change, no event
    t.SetIsOn(false);
    EXPECT_EQ(Take(), (Strings{"R.TakeBool true", "R.TakeInt 1", "R.TakeBool false", "R.TakeInt 0"}));
}

TEST_F(UiControlTest, CallsReachTheFirstOfATypeOrAnObjectByPath) {
    auto& first = MakeWith<Receiver>("First");
    first.label = "first";
    SceneObject& panel = Make("Panel");
    SceneObject& target = Make("Target", &panel);
    target.AddComponent<Receiver>().label = "path";
    // A second component with a Ping on the same object, to tell a call on one type from a call on
    // the whole object.
    target.AddComponent<OtherReceiver>();
    auto& b = Control<UiButton>("B", {0, 0, 10, 10});
    // A type alone reaches one receiver, the first, although Target has one too. A path with a
    // type reaches that component on the object. A path with just a method reaches every component
    // there that has it, in the order they were added, so three calls give four log lines.
    b.onClick.calls = {"Test.Receiver.Ping()", "Panel/Target -> Test.Receiver.Ping()",
                       "Panel/Target -> Ping()"};
    b.Click();
    EXPECT_EQ(Take(), (Strings{"first.Ping", "path.Ping", "path.Ping", "Other.Ping"}));
}

// The player's craft comes from a template at run time: a binding by type finds whichever is there.
TEST_F(UiControlTest, MissingTargetsAreSkippedWithAWarningAndFoundOnceTheyExist) {
    auto& b = Control<UiButton>("Fire", {0, 0, 10, 10});
    b.onClick.calls = {"Test.Receiver.Ping()", "Nowhere -> Test.Receiver.Ping()"};
    // The button starts with its targets absent. That must not count as a bad binding, as the
    // check for zero errors at the end confirms.
    Frame();
    b.Click();
    EXPECT_TRUE(Take().empty());
    // The message names the control, the event, the position in the list and the call as written,
    // so an author can find the binding.
    EXPECT_TRUE(LogHas(LogLevel::Warning,
                       "UiButton on 'Fire' onClick[0] \"Test.Receiver.Ping()\": no active Test.Receiver"));
    EXPECT_TRUE(LogHas(LogLevel::Warning, "no active object \"Nowhere\""));
    // A template is not part of the running world; the receiver can be found once Instantiate has
    // put a copy there.
    auto craft = SceneObject::CreateTemplate("Craft");
    craft->AddComponent<Receiver>().label = "craft";
    world->Instantiate(craft.get());
    // The same binding now works, so a failed lookup is not remembered: the target is looked for
    // again at each click.
    b.Click();
    EXPECT_EQ(Take(), Strings{"craft.Ping"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(UiControlTest, BadBindingsAreErrorsNamingTheControlOnceItStarts) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("Restart", {0, 0, 10, 10});
    // One case for each kind of mistake: an unknown method on a known type, an unknown type, and
    // text that does not parse. The last call is good.
    b.onClick.calls = {"Test.Receiver.Pong()", "Nope.Ping()", "Test.Receiver.Ping(", "Test.Receiver.Ping()"};
    Frame();
    // Counted before any click, so the bad calls are reported when the button starts and the good
    // one adds nothing.
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(LogHas(
        LogLevel::Error,
        "UiButton on 'Restart' onClick[0] \"Test.Receiver.Pong()\": Test.Receiver has no method \"Pong\""));
    EXPECT_TRUE(LogHas(LogLevel::Error, "onClick[1] \"Nope.Ping()\": there is no component type \"Nope\""));
    EXPECT_TRUE(LogHas(LogLevel::Error, "onClick[2] \"Test.Receiver.Ping(\": expected \")\""));
    b.Click();  // the good call still runs
    EXPECT_EQ(Take(), Strings{"R.Ping"});
}

TEST_F(UiControlTest, AFailingCallIsAnErrorAndTheNextCallsStillRun) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("B", {0, 0, 10, 10});
    // The first call throws and the second passes text where an int is taken. Neither may keep
    // Ping from running.
    b.onClick.calls = {"Test.Receiver.Throw()", "Test.Receiver.TakeInt('x')", "Test.Receiver.Ping()"};
    b.Click();
    EXPECT_EQ(Take(), Strings{"R.Ping"});
    EXPECT_TRUE(LogHas(LogLevel::Error, "boom"));
    EXPECT_TRUE(
        LogHas(LogLevel::Error, "onClick[1] \"Test.Receiver.TakeInt('x')\": the argument does not fit"));
}

TEST_F(UiControlTest, ClickDoesNothingOnAButtonThePointerCannotReach) {
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("B", {0, 0, 10, 10});
    b.onClick.calls = {"Test.Receiver.Ping()"};
    b.object().SetActive(false);
    // Click called from code obeys the same rule as the pointer: a button on an inactive object
    // does nothing.
    b.Click();
    EXPECT_TRUE(Take().empty());
    b.object().SetActive(true);
    b.Click();
    EXPECT_EQ(Take(), Strings{"R.Ping"});
}

// Content sets bindings through Fields; Instantiate copies them with every other field.
TEST_F(UiControlTest, BindingsAreFieldsAndSurviveInstantiate) {
    // Picks one field out of a component by name. ok stays false if the name is not visited, and
    // found must not be used then.
    struct Find : FieldVisitor {
        std::string want;
        FieldRef found;
        bool ok = false;
        void Visit(const char* name, const FieldRef& f) override {
            // want is a std::string, so this compares the characters and not the pointers.
            if (want == name) {
                found = f;
                ok = true;
            }
        }
    };
    auto screen = SceneObject::CreateTemplate("Menu");
    auto& b = screen->AddComponent<UiButton>();
    Find find;
    find.want = "onClick";
    b.Fields(find);
    ASSERT_TRUE(find.ok);
    // An event shows itself to visitors as a list of strings, the calls as text, which is how
    // content can fill it without knowing the event type.
    ASSERT_EQ(find.found.kind, FieldKind::List);
    // The list must have an element before at(0) can refer to one. The reference taken next points
    // into the list's storage, so the list must not be resized again while it is in use.
    find.found.list->resize(find.found.ptr, 1);
    FieldRef element = find.found.list->at(find.found.ptr, 0);
    ASSERT_EQ(element.kind, FieldKind::String);
    element.As<std::string>() = "Test.Receiver.TakeString('Mission1')";
    // Set on the template as well, so the click at (10, 10) lands on the copy only if its rect was
    // copied too.
    b.rect = {0, 0, 100, 40};

    MakeWith<Receiver>("Target");
    SceneObject* live = world->Instantiate(screen.get());
    ASSERT_NE(live, nullptr);
    ClickAt({10, 10});
    EXPECT_EQ(Take(), Strings{"R.TakeString Mission1"});
    // The live button is a component of its own; the template's was not moved into the world.
    EXPECT_NE(live->GetComponent<UiButton>(), &b);
}

class Hud : public Behaviour {
    KOSMARA_COMPONENT(Hud, Behaviour)

protected:
    void OnGui() override { world().gui().Label({0, 0, 10, 10}, "hud"); }
};

TEST_F(UiControlTest, ControlsDrawBeneathTheImmediateModeGuiInSortingThenCreationOrder) {
    // Made before the controls, yet its label must come last in the draw list: the immediate-mode
    // GUI goes on top whatever the creation order.
    MakeWith<Hud>("Hud");
    auto& top = Control<UiText>("Title", {0, 0, 10, 10});
    top.text = "title";
    // Created before the other controls but drawn after them, because sorting order counts first
    // and creation order just breaks ties.
    top.sortingOrder = 2;
    auto& b = Control<UiButton>("Restart", {0, 50, 10, 10});
    b.text = "Restart";
    auto& s = Control<UiSlider>("Slider", {0, 90, 10, 10});
    s.value = 0.25f;
    auto& t = Control<UiToggle>("Toggle", {0, 90, 10, 10});
    t.isOn = true;
    auto& hidden = Control<UiText>("Hidden", {0, 0, 10, 10});
    hidden.SetEnabled(false);
    Frame();
    const auto& list = world->gui().drawList();
    // The button, slider, toggle, title and label. The disabled text adds no command.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].kind, DrawKind::UiButton);
    EXPECT_EQ(list[0].text, "Restart");
    EXPECT_EQ(list[0].source, b.id());
    EXPECT_EQ(list[1].kind, DrawKind::UiSlider);
    EXPECT_EQ(list[1].value, 0.25f);
    EXPECT_EQ(list[2].kind, DrawKind::UiToggle);
    EXPECT_TRUE(list[2].on);
    EXPECT_EQ(list[3].kind, DrawKind::UiText);
    EXPECT_EQ(list[3].text, "title");
    EXPECT_EQ(list[4].kind, DrawKind::Label);
    EXPECT_EQ(list[4].text, "hud");
}

TEST_F(UiControlTest, ElementsCarryTheirCategoryAndNameThroughInstantiate) {
    auto t = SceneObject::CreateTemplate("GameMenu");
    auto& e = t->AddComponent<UiElement>();
    e.category = "GameUI";
    e.elementName = "GameMenu";
    SceneObject* live = world->Instantiate(t.get());
    auto* copy = live->GetComponent<UiElement>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->category, "GameUI");
    EXPECT_EQ(copy->elementName, "GameMenu");
    // Compares addresses: the registry must hand back the very type object that the class itself
    // uses.
    EXPECT_EQ(TypeRegistry::Global().Find("UiElement"), &UiElement::StaticType());
}

}  // namespace

namespace {

// Controls are authored on a 1920 x 1080 canvas that fits any screen, scaled and centred: a screen of
// half the size halves them, a wider one puts bars at the sides. Drawing and the pointer agree.
TEST_F(UiControlTest, OnAScreenOfAnotherSizeTheCanvasIsScaledToFitAndCentred) {
    struct Case {
        int width, height;
        Rect drawn;  // where the button authored at (760, 300, 400, 90) lands on the screen
    };
    // The scale is the smaller of width / 1920 and height / 1080, and what is left over is split
    // evenly. For 1024 x 768 the scale is 0.5333 and the canvas 576 high, so the bars are (768 -
    // 576) / 2 = 96 and the button's top is 96 + 300 * 0.5333 = 256.
    const Case cases[] = {
        {1920, 1080, {760, 300, 400, 90}},
        {960, 540, {380, 150, 200, 45}},
        {2560, 1080, {1080, 300, 400, 90}},            // 21:9: bars of 320 pixels left and right
        {1024, 768, {405.3333f, 256, 213.3333f, 48}},  // 4:3: scaled by width, bars above and below
    };
    MakeWith<Receiver>("Target");
    auto& b = Control<UiButton>("Start", {760, 300, 400, 90});
    b.onClick.calls = {"Test.Receiver.Ping"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        world->screen().width = c.width;
        world->screen().height = c.height;
        // The new screen size shows in the draw list only after a frame has been drawn with it.
        Frame();
        const DrawCommand& drawn = world->gui().drawList().at(0);
        EXPECT_NEAR(drawn.rect.x, c.drawn.x, 1e-3);
        EXPECT_NEAR(drawn.rect.y, c.drawn.y, 1e-3);
        EXPECT_NEAR(drawn.rect.width, c.drawn.width, 1e-3);
        EXPECT_NEAR(drawn.rect.height, c.drawn.height, 1e-3);
        // The button is authored 400 wide, so its drawn width over 400 is the canvas scale, 0.5
        // for the 960 x 540 screen.
        EXPECT_NEAR(drawn.scale, c.drawn.width / 400, 1e-6);
        // A click just inside the drawn button's corner reaches it; one just outside does not.
        ClickAt({c.drawn.x + 2, c.drawn.y + 2});
        EXPECT_EQ(Take(), Strings{"R.Ping"});
        ClickAt({c.drawn.x - 2, c.drawn.y - 2});
        EXPECT_EQ(Take(), Strings{});
    }
}

}  // namespace

// What the viewer tints: the topmost button under the mouse is hovered, and held while the press that
// began on it stays over it.
TEST_F(UiControlTest, ButtonsDrawHoveredAndHeldUnderThePointer) {
    auto& low = Control<UiButton>("Low", {0, 0, 100, 100});
    auto& top = Control<UiButton>("Top", {50, 0, 100, 100});
    auto& text = Control<UiText>("Over", {0, 0, 200, 100});  // texts never take the pointer
    text.text = "t";
    struct Look {
        bool lowOn, lowHeld, topOn, topHeld;
    };
    // Reads both buttons' state from the last frame's draw list, matching commands by the id of
    // their control. A button that was not drawn reads as unlit, since l starts all false.
    auto look = [&] {
        Look l{};
        for (const DrawCommand& c : world->gui().drawList()) {
            // The comma joins both assignments into one statement, so the if governs both.
            if (c.source == low.id()) l.lowOn = c.on, l.lowHeld = c.held;
            if (c.source == top.id()) l.topOn = c.on, l.topHeld = c.held;
        }
        return l;
    };
    Input& in = world->input();
    struct Step {
        const char* what;
        std::function<void()> act;
        Look expected;
    };
    // The steps run in order on the same input, and each starts from the pointer position and
    // button state the last one left. Dragging off shows the low button hovered but not held, as
    // the press began on the top one; coming back shows the press is still remembered.
    const Step steps[] = {
        {"away",
         [&] {
             in.SetMousePosition({500, 500});
         },
         {false, false, false, false}},
        {"over the low one only",
         [&] {
             in.SetMousePosition({20, 50});
         },
         {true, false, false, false}},
        {"where both lie",
         [&] {
             in.SetMousePosition({70, 50});
         },
         {false, false, true, false}},
        {"pressed there", [&] { in.PressMouseButton(0); }, {false, false, true, true}},
        {"dragged off it onto the low one",
         [&] {
             in.SetMousePosition({20, 50});
         },
         {true, false, false, false}},
        {"back over it",
         [&] {
             in.SetMousePosition({70, 50});
         },
         {false, false, true, true}},
        {"released", [&] { in.ReleaseMouseButton(0); }, {false, false, true, false}},
    };
    for (const Step& s : steps) {
        s.act();
        Frame();
        const Look l = look();
        EXPECT_EQ(l.lowOn, s.expected.lowOn) << s.what;
        EXPECT_EQ(l.lowHeld, s.expected.lowHeld) << s.what;
        EXPECT_EQ(l.topOn, s.expected.topOn) << s.what;
        EXPECT_EQ(l.topHeld, s.expected.topHeld) << s.what;
    }
    // A disabled button is never lit.
    top.interactable = false;
    Frame();
    EXPECT_FALSE(look().topOn);
    EXPECT_TRUE(look().lowOn);
}

// The immediate-mode button lights up the same way.
TEST_F(UiControlTest, ImmediateModeButtonsDrawHoveredAndHeld) {
    auto& probe = MakeWith<kosmara::testing::GuiProbe>("Probe");
    probe.onGui = [](Gui& gui) { gui.Button({0, 0, 100, 40}, "OK"); };
    // Fetches the last command anew at each use. The list changes with every frame, so the
    // reference must not be kept across one.
    auto button = [&]() -> const DrawCommand& { return world->gui().drawList().back(); };
    Input& in = world->input();
    in.SetMousePosition({300, 300});
    Frame();
    EXPECT_FALSE(button().on);
    in.SetMousePosition({10, 10});
    Frame();
    EXPECT_TRUE(button().on);
    EXPECT_FALSE(button().held);
    in.PressMouseButton(0);
    Frame();
    EXPECT_TRUE(button().held);
    in.ReleaseMouseButton(0);
    Frame();
    // Releasing ends the hold but not the hover, as the pointer has not moved.
    EXPECT_TRUE(button().on);
    EXPECT_FALSE(button().held);
}
