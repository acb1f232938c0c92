// The immediate-mode GUI: passes per frame, button and toggle semantics, skins and the draw list.
#include "engine/gui/Gui.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "support/GuiProbe.h"
#include "support/TestWorld.h"

using namespace engine;
using kosmara::testing::GuiProbe;

namespace {

// Runs GUI code through whole frames of a test world and checks which passes it sees, which
// controls report a click and what ends up in the draw list. Each test hands a lambda to a probe,
// queues presses and pointer positions on the world's Input, then steps frames; the lambda is
// called once per pass, so several times in a frame. Results come back through variables captured
// by reference and through the draw list read after the frame. Input has to be queued before the
// Frame() that should see it, and a press and release queued together arrive in two consecutive
// frames.
class GuiTest : public kosmara::testing::TestWorld {
protected:
    // The callback is stored and called again on later frames, so whatever it captures by
    // reference must live until the last Frame() of the test.
    GuiProbe& Probe(std::function<void(Gui&)> f) {
        auto& p = MakeWith<GuiProbe>("Probe");
        p.onGui = std::move(f);
        return p;
    }
    Input& in() { return world->input(); }
    void PointerAt(Vector2 p) { in().SetMousePosition(p); }
};

// Gives each kind a text so that a whole pass sequence can be compared as one vector of strings. A
// value without a case reaches the "?" at the end.
const char* Name(GuiEventType t) {
    switch (t) {
        case GuiEventType::None:
            return "None";
        case GuiEventType::Layout:
            return "Layout";
        case GuiEventType::PointerDown:
            return "PointerDown";
        case GuiEventType::PointerUp:
            return "PointerUp";
        case GuiEventType::KeyDown:
            return "KeyDown";
        case GuiEventType::Repaint:
            return "Repaint";
    }
    return "?";
}

TEST_F(GuiTest, EveryFrameHasLayoutAndRepaintWithOnePassPerInputEventBetween) {
    std::vector<std::string> passes;
    Probe([&](Gui& g) {
        std::string s = Name(g.Event());
        // The key is appended for KeyDown alone, giving "KeyDown Escape", so the comparison also
        // proves which key each pass carries.
        if (g.Event() == GuiEventType::KeyDown)
            s += std::string(" ") + std::string(KeyName(g.currentEvent().key));
        passes.push_back(s);
    });
    Frame();
    EXPECT_EQ(passes, (std::vector<std::string>{"Layout", "Repaint"}));
    passes.clear();
    in().PressKey(Key::Escape);
    in().PressMouseButton(0);
    in().ReleaseMouseButton(0);
    // Queued behind the pointer release, yet it arrives in the same frame: the postponed release
    // holds back only itself.
    in().PressKey(Key::F2);
    Frame();
    EXPECT_EQ(passes,
              (std::vector<std::string>{"Layout", "KeyDown Escape", "PointerDown", "KeyDown F2", "Repaint"}));
    passes.clear();
    Frame();  // the release of the same frame arrives now; a key release makes no pass
    EXPECT_EQ(passes, (std::vector<std::string>{"Layout", "PointerUp", "Repaint"}));
    // No pass is running between frames, so the Repaint that ended the frame must not linger here.
    EXPECT_EQ(world->gui().Event(), GuiEventType::None);
}

// One press and release with the clicks expected of two overlapping buttons. A spans x 100 to 300
// and B 250 to 450, so x 275 lies in both.
struct ButtonCase {
    const char* name;
    Vector2 press, release;
    int clicksA, clicksB;  // A: (100, 100, 200, 50); B: (250, 100, 200, 50), drawn after A
};

TEST_F(GuiTest, ButtonClicksWhenPressAndReleaseBothFallInsideIt) {
    // Edges are half-open: A covers y from 100 up to but not including 150, so a release at 149
    // clicks and a press at 150 misses.
    const ButtonCase cases[] = {
        {"press and release inside", {150, 120}, {160, 130}, 1, 0},
        {"press inside, release outside", {150, 120}, {150, 300}, 0, 0},
        {"press outside, release inside", {150, 300}, {150, 120}, 0, 0},
        {"press in A, release in B", {150, 120}, {400, 120}, 0, 0},
        {"overlap: the button drawn last takes it", {275, 120}, {280, 120}, 0, 1},
        {"the top-left edges are inside", {100, 100}, {100, 149}, 1, 0},
        {"the bottom edge is outside", {150, 150}, {150, 120}, 0, 0},
    };
    for (const ButtonCase& c : cases) {
        // A fresh world per case, so that the previous probe, whose lambda refers to counters that
        // no longer exist, is not called again.
        ResetWorld();
        int a = 0, b = 0;
        std::vector<GuiEventType> clickedIn;
        Probe([&](Gui& g) {
            if (g.Button({100, 100, 200, 50}, "A")) {
                ++a;
                clickedIn.push_back(g.Event());
            }
            if (g.Button({250, 100, 200, 50}, "B")) ++b;
        });
        PointerAt(c.press);
        in().PressMouseButton(0);
        Frame();
        PointerAt(c.release);
        in().ReleaseMouseButton(0);
        // The release arrives in the first of these frames; the second shows that the click is not
        // reported again.
        Frames(2);
        EXPECT_EQ(a, c.clicksA) << c.name;
        EXPECT_EQ(b, c.clicksB) << c.name;
        // A click may show in the PointerUp pass alone. If Button also returned true in Layout or
        // Repaint, the caller's action would run more than once per click.
        for (GuiEventType t : clickedIn)
            EXPECT_EQ(t, GuiEventType::PointerUp) << c.name;
    }
}

TEST_F(GuiTest, ReleaseInsideWithoutAPressDoesNotClick) {
    int clicks = 0;
    // The bool adds 0 or 1 per pass, so this counts the passes in which Button returned true.
    Probe([&](Gui& g) { clicks += g.Button({0, 0, 100, 100}, "Go"); });
    PointerAt({50, 50});
    in().ReleaseMouseButton(0);  // never pressed: no edge at all
    Frame();
    in().PressMouseButton(1);  // another pointer button does not click
    in().ReleaseMouseButton(1);
    Frames(2);
    EXPECT_EQ(clicks, 0);
    // The same spot does click with button 0, so the zero above is not due to a misplaced
    // rectangle.
    in().PressMouseButton(0);
    in().ReleaseMouseButton(0);
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ToggleFlipsItsValueOnAClick) {
    bool on = false;
    // The caller owns the value: it goes in, and what comes back is passed in again on the next
    // pass. It may flip in one pass per click only, since a second flip would restore it to false.
    Probe([&](Gui& g) { on = g.Toggle({10, 10, 100, 20}, on, "Reverse"); });
    PointerAt({20, 20});
    in().PressMouseButton(0);
    in().ReleaseMouseButton(0);
    Frames(2);
    EXPECT_TRUE(on);
    ASSERT_EQ(world->gui().drawList().size(), 1u);
    EXPECT_EQ(world->gui().drawList()[0].kind, DrawKind::Toggle);
    // This list comes from the second frame, whose Repaint ran after the PointerUp pass had
    // flipped the value.
    EXPECT_TRUE(world->gui().drawList()[0].on);
}

TEST_F(GuiTest, DrawListHoldsWhatTheRepaintPassDrewWithTheStyleOfTheMoment) {
    Texture2D icon("Icon", 64, 64);
    Probe([&](Gui& g) {
        // A reference into the skin, so the edits below affect every later Label call that uses
        // it.
        GuiStyle& label = g.skin().label;
        label.alignment = TextAnchor::UpperLeft;
        label.fontSize = 30;
        g.Label({20, 20, 200, 50}, "Kills 3");
        g.DrawTexture({1820, 980, 80, 80}, &icon);
        g.DrawTexture({0, 0, 1, 1}, nullptr);  // nothing
        label.alignment = TextAnchor::UpperRight;
        g.Label({1690, 960, 200, 30}, "24");
        label.alignment = TextAnchor::UpperLeft;
    });
    Frame();
    const auto& list = world->gui().drawList();
    // Two labels and one texture. The null texture adds no item, nor does the Layout pass, which
    // makes the same calls.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, DrawKind::Label);
    EXPECT_EQ(list[0].rect, Rect(20, 20, 200, 50));
    EXPECT_EQ(list[0].text, "Kills 3");
    EXPECT_EQ(list[0].style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(list[0].style.fontSize, 30);
    EXPECT_EQ(list[1].kind, DrawKind::Texture);
    EXPECT_EQ(list[1].texture.get(), &icon);
    EXPECT_EQ(list[1].scaleMode, ScaleMode::StretchToFill);
    // The skin was set back to UpperLeft after this label, so UpperRight here proves that the item
    // keeps its own copy of the style.
    EXPECT_EQ(list[2].style.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(list[2].text, "24");
    // The change stays on the skin.
    EXPECT_EQ(world->gui().defaultSkin().label.fontSize, 30);
}

TEST_F(GuiTest, DrawListIsOnlyTheLastRepaint) {
    int frame = 0;
    Probe([&](Gui& g) {
        if (frame == 0) g.Label({0, 0, 10, 10}, "first");
        g.Label({0, 0, 10, 10}, "every");
    });
    Frame();
    EXPECT_EQ(world->gui().drawList().size(), 2u);
    frame = 1;
    Frame();
    // If the second Repaint appended instead of starting over, there would be 3 items.
    ASSERT_EQ(world->gui().drawList().size(), 1u);
    EXPECT_EQ(world->gui().drawList()[0].text, "every");
}

TEST_F(GuiTest, EachPassStartsWithTheDefaultSkin) {
    GuiSkin custom;
    custom.label.fontSize = 12;
    std::vector<int> sizes;
    Probe([&](Gui& g) {
        sizes.push_back(g.skin().label.fontSize);
        g.SetSkin(&custom);
        g.Label({0, 0, 1, 1}, "x");
    });
    Frame();
    // One entry for Layout, one for Repaint. A 12 in second place would mean that the skin set
    // during Layout had leaked into the next pass.
    EXPECT_EQ(sizes, (std::vector<int>{0, 0}));
    ASSERT_EQ(world->gui().drawList().size(), 1u);
    EXPECT_EQ(world->gui().drawList()[0].style.fontSize, 12);
}

// A headless host turns drawing off: the same passes run and controls click, only nothing is drawn.
TEST_F(GuiTest, WithDrawingOffEveryPassStillRunsAndClicksButNothingIsDrawn) {
    Texture2D icon("Icon", 8, 8);
    std::vector<std::string> passes;
    int clicks = 0;
    bool on = false;
    Probe([&](Gui& g) {
        passes.push_back(std::string(Name(g.Event())) + (g.Drawing() ? " drawing" : ""));
        clicks += g.Button({0, 0, 100, 100}, "Go");
        on = g.Toggle({0, 200, 100, 20}, on, "Reverse");
        g.Label({0, 0, 10, 10}, "x");
        g.Label({0, 0, 10, 10}, "y", DrawId{"Named"});
        g.Box({0, 0, 10, 10}, "b");
        g.DrawTexture({0, 0, 10, 10}, &icon);
    });
    Gui& gui = world->gui();
    Frame();
    ASSERT_EQ(gui.drawList().size(), 6u);
    gui.SetDrawing(false);
    passes.clear();
    PointerAt({50, 50});
    in().PressMouseButton(0);
    in().ReleaseMouseButton(0);
    Frames(2);
    // y 210 hits the toggle alone, which covers 200 to 220; the button ends at 100.
    PointerAt({50, 210});
    in().PressMouseButton(0);
    in().ReleaseMouseButton(0);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(on);
    EXPECT_TRUE(gui.drawList().empty());
    // Four frames, two for each click. No entry ends in " drawing", so Drawing() was false even
    // during Repaint.
    EXPECT_EQ(passes, (std::vector<std::string>{"Layout", "PointerDown", "Repaint", "Layout", "PointerUp",
                                                "Repaint", "Layout", "PointerDown", "Repaint", "Layout",
                                                "PointerUp", "Repaint"}));
    gui.SetDrawing(true);
    passes.clear();
    Frame();
    EXPECT_EQ(passes, (std::vector<std::string>{"Layout", "Repaint drawing"}));
    ASSERT_EQ(gui.drawList().size(), 6u);
    // Item 1 is the toggle, second in call order. It shows the value that was flipped while
    // nothing was drawn.
    EXPECT_TRUE(gui.drawList()[1].on);
}

TEST_F(GuiTest, CallsOutsideThePassesDrawNothing) {
    Gui& g = world->gui();
    EXPECT_EQ(g.Event(), GuiEventType::None);
    // There is no Repaint pass to draw into, and the frame below must not pick the label up late.
    g.Label({0, 0, 1, 1}, "x");
    EXPECT_FALSE(g.Button({0, 0, 1, 1}, "x"));
    Frame();
    EXPECT_TRUE(g.drawList().empty());
}

}  // namespace

namespace {

// The GUI is laid out for a screen 1080 high and scaled by height / 1080: at 4K everything doubles,
// at 800x600 it shrinks, items placed from width() and height() stay at the right and bottom edges,
// and the pointer is taken into the same units, so clicks land where the button shows.
TEST_F(GuiTest, TheGuiScalesByScreenHeightAndKeepsEdgeItemsAtTheEdges) {
    // The expected width is the screen width in GUI units, w / scale: 800 / (600 / 1080) = 1440
    // and 1280 / (1024 / 1080) = 1350.
    struct Case {
        int w, h;
        float scale, width;
    };
    const Case cases[] = {
        {1920, 1080, 1, 1920},
        {3840, 2160, 2, 1920},
        {800, 600, 600.0f / 1080, 1440},
        {1280, 1024, 1024.0f / 1080, 1350},
    };
    bool clicked = false;
    Probe([&](Gui& gui) {
        gui.Label(Rect(20, 20, 200, 50), "left");
        // 230 less the label's width of 200 leaves 30 units at the right; 120 less its height of
        // 30 leaves 90 at the bottom.
        gui.Label(Rect(gui.width() - 230, gui.height() - 120, 200, 30), "corner");
        clicked |= gui.Button(Rect(100, 300, 200, 60), "OK");
    });
    for (const Case& c : cases) {
        world->screen() = {c.w, c.h};
        Frame();
        const Gui& gui = world->gui();
        EXPECT_FLOAT_EQ(gui.scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(gui.width(), c.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(gui.height(), 1080);
        const auto& list = gui.drawList();
        ASSERT_EQ(list.size(), 3u);
        // Draw items are in screen pixels while the calls are in GUI units: x 20 becomes 40 at
        // 3840x2160.
        EXPECT_FLOAT_EQ(list[0].rect.x, 20 * c.scale);
        EXPECT_FLOAT_EQ(list[0].rect.height, 50 * c.scale);
        EXPECT_FLOAT_EQ(list[0].scale, c.scale);  // text and lines scale too
        // 30 GUI units from the right edge and 90 from the bottom, whatever the screen.
        EXPECT_NEAR(list[1].rect.x + list[1].rect.width, c.w - 30 * c.scale, 0.01f) << c.w;
        EXPECT_NEAR(list[1].rect.y + list[1].rect.height, c.h - 90 * c.scale, 0.01f) << c.w;
        // A click in the middle of the button as drawn.
        clicked = false;
        // This refers into the draw list, which the next Repaint rebuilds, so the pointer position
        // is worked out before any further frame.
        const Rect& b = list[2].rect;
        PointerAt({b.x + b.width / 2, b.y + b.height / 2});
        in().PressMouseButton(0);
        in().ReleaseMouseButton(0);
        Frames(2);
        EXPECT_TRUE(clicked) << c.w << "x" << c.h;
    }
}

}  // namespace
