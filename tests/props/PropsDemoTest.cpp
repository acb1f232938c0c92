// The "PropsDemo" scene from content: the walking viewer and the visitor open the doors they pass
// through, clicks on the container's button and on the crate open them, any click drops the weight,
// and the two physics props leave the game running at 1.5 times speed.
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "props/Container_Open_Close.h"
#include "props/Crate_Open_Close.h"
#include "props/DoorDoubleRotate.h"
#include "props/DoorDoubleSlide.h"
#include "props/PropsTypes.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vector2;

namespace {

class PropsDemoTest : public kosmara::testing::TestWorld {
protected:
    PropsDemoTest() {
        RegisterGameTypes(engine::TypeRegistry::Global());
        RegisterPropsTypes(engine::TypeRegistry::Global());
        world->scenes().Load("PropsDemo");
        Frame();  // the scene replaces the empty one at the end of this frame
        Frame();  // and starts
    }
    template <class T>
    T& Component(const std::string& path) {
        T* c = Get(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    void ClickAt(Vector2 p) {
        world->input().SetMousePosition(p);
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
        Frame();
    }
};

TEST_F(PropsDemoTest, TheWalkersOpenTheDoorsTheyPassThroughAndTheDoorsCloseBehindThem) {
    DoorDoubleRotate& swing = Component<DoorDoubleRotate>("SwingDoor");
    DoorDoubleSlide& slide = Component<DoorDoubleSlide>("SlideDoor");
    engine::AudioSource& swingSound = Component<engine::AudioSource>("SwingDoor");
    // The visitor starts in the slide door; the viewer reaches the swing door a quarter lap later.
    RunFor(0.5f);
    EXPECT_TRUE(slide.isOpening());
    EXPECT_GT(slide.openFraction(), 0.5f);
    EXPECT_FALSE(swing.isOpening());
    RunFor(3.5f);
    EXPECT_FALSE(slide.isOpening());
    EXPECT_LT(slide.openFraction(), 0.01f);
    EXPECT_FALSE(swingSound.isPlaying());
    RunFor(1.0f);
    EXPECT_TRUE(swing.isOpening()) << "the viewer is in the swing door";
    EXPECT_TRUE(swingSound.isPlaying());
    RunFor(1.0f);
    EXPECT_GT(swing.doorL->localEulerAngles().y, 20.0f);
    RunFor(1.5f);
    EXPECT_FALSE(swing.isOpening()) << "and has walked on";
    RunFor(3.0f);  // ten seconds in: the viewer reaches the slide door
    EXPECT_TRUE(slide.isOpening());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PropsDemoTest, AClickOnTheButtonOpensTheContainerAndOnTheCrateItsLid) {
    Container_Open_Close& container = Component<Container_Open_Close>("Container");
    Crate_Open_Close& crate = Component<Crate_Open_Close>("Crate");
    RunFor(1.0f);
    ClickAt(ScreenPoint("Container/ButtonMount/Button"));
    EXPECT_EQ(container.containerAnimSwitch, 1);
    EXPECT_EQ(container.containerAnimARunning, 1);
    EXPECT_EQ(crate.crateAnimSwitch, 0);
    ClickAt(ScreenPoint("Crate/Shell"));
    EXPECT_EQ(crate.crateAnimSwitch, 1);
    EXPECT_EQ(container.containerAnimSwitch, 1) << "a click while the door moves changes nothing";
    RunFor(3.1f);
    EXPECT_EQ(container.containerAnimARunning, 0);
    EXPECT_EQ(crate.crateAnimARunning, 0);
    EXPECT_TRUE(Get("Container/Door")
                    .transform()
                    .localRotation()
                    .ApproxEqual(engine::Quaternion::Euler(90, 0, 0), 0.01f));
    EXPECT_TRUE(Get("Crate/Lid")
                    .transform()
                    .localRotation()
                    .ApproxEqual(engine::Quaternion::Euler(0, 0, 100), 0.01f));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PropsDemoTest, AnyClickDropsTheWeightAndThePhysicsPropsLeaveTheGameAtOneAndAHalfTimesSpeed) {
    EXPECT_EQ(world->time().timeScale, 1.5f) << "the spinning top starts after the hover ball";
    const float rest = Get("Weight").transform().localPosition().y;
    ClickAt(Vector2(5, 5));
    RunFor(0.5f);  // half-way through the elastic drop: about there already
    EXPECT_NEAR(Get("Weight").transform().localPosition().y, rest - 1.0f, 0.05f);
    RunFor(2.1f);  // the rest of the drop and the spring-back
    EXPECT_NEAR(Get("Weight").transform().localPosition().y, rest, 1e-4f);
}

}  // namespace
