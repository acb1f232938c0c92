// Containers and crates: clicks (pointer button 0 down over the collider) that flip the target only
// while idle, the opening and closing tweens, the push button's absolute heights and emission colour on
// its own material, and BrightmothTest's drop and spring-back with takeover.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "packages/tween/Tween.h"
#include "props/BrightmothTest.h"
#include "props/Container_Example_Keys_01.h"
#include "props/Container_Open_Close.h"
#include "props/Crate_Open_Close.h"
#include "props/PropsTypes.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each test builds one clickable prop in front of a camera, clicks through the world's input and
// then checks the prop's switch and running flags, its sounds and the pose of the moving part. The
// member pointers refer to objects of the current world and are set by the builder that makes
// them.
class ContainersTest : public kosmara::testing::TestWorld {
protected:
    ContainersTest() {
        // The types are registered and the clip is made before the first world is built. The clip
        // belongs to the fixture, so it stays the same across later calls of Reset.
        RegisterPropsTypes(engine::TypeRegistry::Global());
        clip_ = std::make_unique<engine::AudioClip>("Hinge", 1.0f);
        Reset();
    }
    // A fresh world with the main camera at the origin looking along +z.
    void Reset() {
        ResetWorld();
        SceneObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        camera_ = &cam.AddComponent<engine::Camera>();
        PointAtCentre();
    }
    // The pointer over the screen's centre, where the clickable object of each test stands.
    void PointAtCentre() {
        world->input().SetMousePosition(Vector2(static_cast<float>(camera_->pixelWidth()) / 2,
                                                static_cast<float>(camera_->pixelHeight()) / 2));
    }
    // The down state lasts for exactly one frame. The release is set after that frame, so another
    // frame has to pass before a second Click can count as a new press.
    void Click() {
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
    }
    engine::AudioSource& Audio(SceneObject& o) {
        engine::AudioSource& a = o.AddComponent<engine::AudioSource>();
        // Without automatic playback, the sounds come only from the scripts under test.
        a.playOnAwake = false;
        return a;
    }
    // A container off to the side with its door; its button in front of the camera, at local height
    // `buttonRestY` in its panel.
    Container_Example_Keys_01& ContainerWithButton(float buttonRestY = 0.0f) {
        SceneObject& container = Make("Container");
        // The container stands 5 units to the side, so the ray through the screen's centre meets
        // the button and not the container.
        container.transform().SetPosition(Vector3(5, 0, 10));
        Audio(container);
        door_ = &Make("Door", &container);
        Container_Open_Close& c = container.AddComponent<Container_Open_Close>();
        c.containerDoor = door_;
        c.containerSound = clip_.get();

        SceneObject& panel = Make("Panel");
        panel.transform().SetPosition(Vector3(0, 0, 10));
        button_ = &Make("Button", &panel);
        button_->transform().SetLocalPosition(Vector3(0, buttonRestY, 0));
        button_->AddComponent<engine::BoxCollider>().size = Vector3(1, 1, 0.2f);
        shared_ = &world->CreateAsset<engine::Material>();
        // The shared material starts blue, a colour the script is not expected to show, so a write
        // to it instead of to the button's own instance would be noticed.
        shared_->SetColor("_EmissionColor", Color(0, 0, 1, 1));
        button_->AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared_);
        Container_Example_Keys_01& keys = button_->AddComponent<Container_Example_Keys_01>();
        keys.containerScript = &c;
        // The references above are filled in before this frame, because the scripts start in it.
        Frame();  // starts everything
        return keys;
    }
    Crate_Open_Close& Crate() {
        SceneObject& crate = Make("Crate");
        crate.transform().SetPosition(Vector3(0, 0, 10));
        // The collider sits on the crate and not on the lid, so a click on the crate's body is
        // what counts, wherever the lid has turned.
        crate.AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        Audio(crate);
        lid_ = &Make("Lid", &crate);
        Crate_Open_Close& c = crate.AddComponent<Crate_Open_Close>();
        c.crateTop = lid_;
        c.crateSound = clip_.get();
        Frame();
        return c;
    }
    // Counts how often the fixture's clip was played as a one-shot on the behaviour's own object.
    int Sounds(const engine::Behaviour& b) {
        return b.object().GetComponent<engine::AudioSource>()->oneShotCount(*clip_);
    }
    static bool At(const SceneObject& o, const Vector3& euler) {
        return o.transform().localRotation().ApproxEqual(Quaternion::Euler(euler), 0.01f);
    }

    // After Reset these still hold addresses from the old world until a builder sets them again;
    // only the camera is renewed by Reset itself.
    engine::Camera* camera_ = nullptr;
    SceneObject* door_ = nullptr;
    SceneObject* lid_ = nullptr;
    SceneObject* button_ = nullptr;
    engine::Material* shared_ = nullptr;
    std::unique_ptr<engine::AudioClip> clip_;
};

TEST_F(ContainersTest, TheFirstClickOpensTheContainerAndClicksDuringTheMotionAreIgnored) {
    Container_Open_Close& c = *ContainerWithButton().containerScript;
    Click();
    EXPECT_EQ(c.containerAnimSwitch, 1);
    EXPECT_EQ(c.containerAnimARunning, 1);
    EXPECT_EQ(Sounds(c), 1);
    // The symmetric ease is at 45 of 90 degrees after 3 s, so the whole motion takes 6 s. The
    // waits of 6.1 s elsewhere leave a small margin past the end.
    RunFor(3.0f);
    EXPECT_TRUE(At(*door_, Vector3(45, 0, 0))) << "half-way by the in-out cubic ease";
    Click();
    EXPECT_EQ(c.containerAnimSwitch, 1) << "ignored while the door moves";
    RunFor(3.1f);
    EXPECT_EQ(c.containerAnimARunning, 0);
    EXPECT_TRUE(At(*door_, Vector3(90, 0, 0)));
    // Closing starts at the open angle (no jump after an opening from 0) and ends at 0.
    Click();
    EXPECT_EQ(c.containerAnimSwitch, 0);
    EXPECT_TRUE(At(*door_, Vector3(90, 0, 0)));
    RunFor(6.1f);
    EXPECT_TRUE(At(*door_, Vector3(0, 0, 0)));
    EXPECT_EQ(c.containerAnimARunning, 0);
}

TEST_F(ContainersTest, OpeningTurnsFromWhereThePartStandsClosingJumpsToTheOpenAngleFirst) {
    Container_Open_Close& c = *ContainerWithButton().containerScript;
    door_->transform().SetLocalEulerAngles(Vector3(10, 0, 0));
    // The switch is set by hand and the animation started directly, so the motion is tested
    // without a click: 1 opens and 0 closes.
    c.containerAnimSwitch = 1;
    c.ContainerAnimStart();
    RunFor(6.1f);
    EXPECT_TRUE(At(*door_, Vector3(100, 0, 0))) << "by +90 from 10";
    c.containerAnimSwitch = 0;
    c.ContainerAnimStart();
    EXPECT_TRUE(At(*door_, Vector3(90, 0, 0))) << "set to the open angle at once";
    RunFor(6.1f);
    EXPECT_TRUE(At(*door_, Vector3(0, 0, 0)));
}

TEST_F(ContainersTest, TheButtonsHeightsAreAbsolute) {
    // All three rest heights must give the same two stops, -0.01 when pressed and 0.01 when
    // released. An offset from the rest height would give different stops for 0.05 and -0.3.
    for (float rest : {0.01f, 0.05f, -0.3f}) {
        Reset();
        ContainerWithButton(rest);
        Click();
        RunFor(0.2f);
        EXPECT_NEAR(button_->transform().localPosition().y, -0.01f, 1e-6f) << rest;
        RunFor(0.25f);
        EXPECT_NEAR(button_->transform().localPosition().y, 0.01f, 1e-6f) << rest;
    }
}

TEST_F(ContainersTest, TheButtonGlowsInTheActionColourFromTheClickUntilTheDoorStops) {
    Container_Example_Keys_01& keys = ContainerWithButton();
    Container_Open_Close& c = *keys.containerScript;
    const int emission = engine::Shader::PropertyToId("_EmissionColor");
    ASSERT_NE(keys.material(), shared_) << "the renderer's own instance";
    EXPECT_EQ(keys.material()->GetColor(emission), Color(1, 1, 1, 1)) << "neutral while idle";
    Click();
    int red = 0, frames = 0;
    // The colour is sampled before each frame, beginning with the state the click left. The limit
    // of 1000 keeps the test from hanging if the flag never clears.
    while (c.containerAnimARunning == 1 && frames < 1000) {
        red += keys.material()->GetColor(emission) == Color(1, 0, 0, 1) ? 1 : 0;
        ++frames;
        Frame();
    }
    EXPECT_EQ(red, frames) << "red on every frame of the motion";
    // Guards the comparison above, which would also hold with 0 red samples in 0 frames.
    EXPECT_GT(frames, 300);
    // The flag has just cleared; one more frame is allowed for the colour to return to neutral.
    Frame();
    EXPECT_EQ(keys.material()->GetColor(emission), Color(1, 1, 1, 1));
    EXPECT_EQ(shared_->GetColor(emission), Color(0, 0, 1, 1)) << "the shared material is untouched";
}

TEST_F(ContainersTest, AClickElsewhereDoesNotPressTheButton) {
    Container_Open_Close& c = *ContainerWithButton().containerScript;
    world->input().SetMousePosition(Vector2(4, 4));
    Click();
    EXPECT_EQ(c.containerAnimSwitch, 0);
    EXPECT_EQ(c.containerAnimARunning, 0);
}

TEST_F(ContainersTest, TheCrateLidOpensAboutZOnAClickOnTheCrateAndIgnoresClicksWhileMoving) {
    Crate_Open_Close& crate = Crate();
    world->input().SetMousePosition(Vector2(4, 4));
    Click();
    EXPECT_EQ(crate.crateAnimSwitch, 0) << "not over the crate";
    PointAtCentre();
    Frame();  // the release
    Click();
    EXPECT_EQ(crate.crateAnimSwitch, 1);
    EXPECT_EQ(Sounds(crate), 1);
    RunFor(1.0f);
    Click();
    EXPECT_EQ(crate.crateAnimSwitch, 1);
    // Together with the second before, this passes the end of the 6 s motion, so the click in
    // between neither restarted nor reversed it.
    RunFor(5.1f);
    EXPECT_TRUE(At(*lid_, Vector3(0, 0, 90)));
    Click();
    EXPECT_EQ(crate.crateAnimSwitch, 0);
    RunFor(6.1f);
    EXPECT_TRUE(At(*lid_, Vector3(0, 0, 0)));
}

TEST_F(ContainersTest, AMissingSoundStopsAfterTheTweenWithANullReferenceError) {
    Crate_Open_Close& crate = Crate();
    // Cleared after Crate() has run its starting frame, so the failure comes at the click and not
    // at start.
    crate.crateSound = nullptr;
    Click();
    // The lid is already turning although the sound failed, which fixes the order inside the
    // script: tween first, then sound.
    EXPECT_TRUE(tween::Tween::IsTweening(lid_->transform(), tween::TweenKind::LocalEulerZ));
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Crate_Open_Close")) << LogText();
}

class BrightmothTestTest : public ContainersTest {
protected:
    // The script sits on a separate driver object and moves the weight, which starts at height 5.
    // The frame at the end starts the script.
    BrightmothTest& Dropper(bool loop) {
        SceneObject& o = Make("Weight");
        o.transform().SetLocalPosition(Vector3(0, 5, 0));
        BrightmothTest& b = Make("Driver").AddComponent<BrightmothTest>();
        b.myObject = &o;
        b.loopAnim = loop;
        Frame();
        return b;
    }
    float Y(const BrightmothTest& b) { return b.myObject->transform().localPosition().y; }
    bool Moving(const BrightmothTest& b) {
        return tween::Tween::IsTweening(b.myObject->transform(), tween::TweenKind::LocalPositionY);
    }
};

TEST_F(BrightmothTestTest, APressAnywhereDropsAndSpringsBackOnce) {
    BrightmothTest& b = Dropper(false);
    world->input().SetMousePosition(Vector2(4, 4));  // over nothing
    Click();
    // The drop goes from 5 to 3 in 2 s and the way back takes another 2 s; the extra 0.05 s below
    // makes sure it has ended.
    RunFor(2.0f);
    EXPECT_NEAR(Y(b), 3.0f, 1e-5f);
    RunFor(2.05f);
    EXPECT_NEAR(Y(b), 5.0f, 1e-5f);
    EXPECT_FALSE(Moving(b));
}

TEST_F(BrightmothTestTest, APressDuringTheMotionStartsANewDropFromWhereTheObjectIs) {
    for (bool loop : {false, true}) {
        Reset();
        BrightmothTest& b = Dropper(loop);
        Click();
        RunFor(1.0f);
        // The second press comes 1 s into the drop, yet the object must still stop at 3, 2 s after
        // that press. So the drop's target is a fixed height; a drop by 2 from the current height
        // would end lower.
        Click();  // mid-drop: a new drop takes over
        RunFor(2.0f);
        EXPECT_NEAR(Y(b), 3.0f, 1e-5f) << loop;
        RunFor(1.0f);
        Click();  // mid spring-back
        RunFor(2.0f);
        EXPECT_NEAR(Y(b), 3.0f, 1e-5f) << loop;
        RunFor(2.05f);
        // Without the loop, the interrupted motions leave no extra spring-back behind and the
        // object rests at 5. With it, the object must still be moving 20 s later, in spite of the
        // takeovers.
        if (!loop) {
            EXPECT_NEAR(Y(b), 5.0f, 1e-5f) << "one spring-back, then rest";
            EXPECT_FALSE(Moving(b));
        } else {
            RunFor(20.0f);
            EXPECT_TRUE(Moving(b)) << "the loop goes on";
        }
    }
}

}  // namespace
