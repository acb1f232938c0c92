// Showing and hiding UI elements by category and name.
#include "packages/uianim/UiAnimator.h"

#include <gtest/gtest.h>

#include "engine/ui/UiElement.h"
#include "support/TestWorld.h"

using namespace engine;
using uianim::UiAnimator;

namespace {

// Builds UI elements in a fresh test world and drives them through that world's UiAnimator.
// Results are read from the objects' own active flags, from the returned match counts and from the
// logged warnings.
class UiAnimatorTest : public kosmara::testing::TestWorld {
protected:
    // The object and its element share one name, while the category exists only on the element.
    // The active state is set last, after the component has been added and filled in.
    SceneObject& Element(const std::string& category, const std::string& name, bool active = true,
                         SceneObject* parent = nullptr) {
        SceneObject& o = Make(name, parent);
        auto& e = o.AddComponent<UiElement>();
        e.category = category;
        e.elementName = name;
        o.SetActive(active);
        return o;
    }
    UiAnimator& Ui() { return UiAnimator::Of(*world); }
};

TEST_F(UiAnimatorTest, GameOverSwapsTheControlPanelForTheMenu) {
    SceneObject& panel = Element("GameUI", "ControlPanel");
    SceneObject& menu = Element("GameUI", "GameMenu", false);
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "instant" : "animated");
        // Both objects return to their starting state, since the animated round has already
        // swapped them.
        panel.SetActive(true);
        menu.SetActive(false);
        EXPECT_EQ(Ui().Hide("GameUI", "ControlPanel", instant), 1);
        EXPECT_EQ(Ui().Show("GameUI", "GameMenu", instant), 1);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(menu.activeSelf());
        EXPECT_TRUE(Ui().IsVisible("GameUI", "GameMenu"));
        EXPECT_FALSE(Ui().IsVisible("GameUI", "ControlPanel"));
        Frames(30);  // no fade brings anything back
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(menu.activeSelf());
    }
    // Every request here names an element that exists, so none may warn.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(UiAnimatorTest, CategoryAndNameBothHaveToMatch) {
    SceneObject& a = Element("GameUI", "GameMenu", false);
    SceneObject& b = Element("Settings", "GameMenu", false);
    SceneObject& c = Element("GameUI", "GameMenu", false);  // a second one of the same name
    // The result counts the matching elements: a and c share category and name, while b has only
    // the name in common.
    EXPECT_EQ(Ui().Show("GameUI", "GameMenu"), 2);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(c.activeSelf());
}

TEST_F(UiAnimatorTest, UnknownElementIsAWarningAndChangesNothing) {
    SceneObject& panel = Element("GameUI", "ControlPanel");
    struct Case {
        const char* category;
        const char* element;
    };
    // The first case differs from the real name only in the case of one letter, the second only in
    // the category. Each miss logs one warning, which makes the two counted below.
    for (const Case& c : {Case{"GameUI", "Controlpanel"}, Case{"HUD", "ControlPanel"}}) {
        EXPECT_EQ(Ui().Hide(c.category, c.element), 0);
        EXPECT_TRUE(LogHas(LogLevel::Warning, std::string("no UI element '") + c.element + "' of category '" +
                                                  c.category + "'"));
    }
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(UiAnimatorTest, ElementUnderAnInactiveParentIsFoundButStaysHidden) {
    SceneObject& canvas = Make("Canvas");
    SceneObject& menu = Element("GameUI", "GameMenu", false, &canvas);
    canvas.SetActive(false);
    // Show still counts the element and sets its own flag. IsVisible also depends on the parents,
    // so it turns true only once the canvas is active.
    EXPECT_EQ(Ui().Show("GameUI", "GameMenu"), 1);
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(Ui().IsVisible("GameUI", "GameMenu"));
    canvas.SetActive(true);
    EXPECT_TRUE(Ui().IsVisible("GameUI", "GameMenu"));
}

}  // namespace
