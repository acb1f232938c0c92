// ViewSwitcher: camera order with added cameras, one enabled view, the key, and "SetParentCamera".
#include "kit/ViewSwitcher.h"

#include "KitTestWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Stands in for the space scene camera: records every camera it is pointed at.
class ParentCameraRecorder : public Behaviour {
    KOSMARA_COMPONENT(ParentCameraRecorder, Behaviour)
    std::vector<Ref<Camera>> cameras;
    void SetParentCamera(Ref<Camera> c) { cameras.push_back(c); }
};

class ViewSwitcherTest : public kosmara::testing::KitWorld {
protected:
    // Registers the recorder by name so that the "SetParentCamera" message can reach its method.
    // The switcher gets two cameras of its own, Chase at index 0 and Orbit at 1. No frame runs
    // here, so a test can still add cameras or set StartCamera before the switcher starts.
    ViewSwitcherTest() {
        TypeRegistry::Global()
            .Register<ParentCameraRecorder>("ParentCameraRecorder")
            .Method("SetParentCamera", &ParentCameraRecorder::SetParentCamera);
        switcher = &MakeWith<ViewSwitcher>("Views");
        for (const char* name : {"Chase", "Orbit"})
            switcher->Cameras.emplace_back(MakeCamera(name));
    }
    // Each camera is also kept in `cameras` in creation order, which is what Enabled() walks. One
    // made here is unknown to the switcher until a test hands it over.
    SceneObject& MakeCamera(const std::string& name) {
        SceneObject& o = Make(name);
        cameras.push_back(&o.AddComponent<Camera>());
        return o;
    }
    ParentCameraRecorder& MakeSpaceCamera() { return MakeWith<ParentCameraRecorder>("SpaceCamera"); }
    // The names of the objects whose camera is enabled.
    std::vector<std::string> Enabled() const {
        // Built from the fixture's own list, not the switcher's, so a camera that wrongly stayed
        // enabled shows up as an extra name.
        std::vector<std::string> out;
        for (Camera* c : cameras)
            if (c->enabled()) out.push_back(c->object().name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Ref<Camera>>& list) {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c ? c->object().name() : "<none>");
        return out;
    }
    // The first frame sees the key go down and the second sees it up, so the next call counts as a
    // new press.
    void PressSwitchKey() {
        world->input().PressKey(Key::C);
        Frame();
        world->input().ReleaseKey(Key::C);
        Frame();
    }

    ViewSwitcher* switcher = nullptr;
    std::vector<Camera*> cameras;
};

TEST_F(ViewSwitcherTest, AddedCamerasFollowItsOwnInOrderAndTheKeyWrapsAround) {
    auto& space = MakeSpaceCamera();
    // As the player's craft registers its cockpit cameras.
    switcher->AddCamera(MakeCamera("CockpitA"));
    switcher->AddCamera(Ref<SceneObject>());  // an empty entry is skipped
    switcher->AddCamera(MakeCamera("CockpitB"));
    // Two of its own plus two added; the empty reference takes no slot.
    ASSERT_EQ(switcher->Cameras.size(), 4u);

    Frame();  // start: the first view
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Chase"});
    // Starts with the view chosen at start, because that choice sends a message too: one start and
    // four presses make the five entries compared below.
    std::vector<std::string> seen{Enabled()[0]};
    for (int i = 0; i < 4; ++i) {
        PressSwitchKey();
        ASSERT_EQ(Enabled().size(), 1u);
        seen.push_back(Enabled()[0]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Chase", "Orbit", "CockpitA", "CockpitB", "Chase"}));
    EXPECT_EQ(Names(space.cameras), seen) << "one message per switch, carrying the new camera";
    EXPECT_EQ(switcher->ActiveCamera(), cameras[0]);
}

TEST_F(ViewSwitcherTest, SwitchCameraByIndex) {
    auto& space = MakeSpaceCamera();
    switcher->AddCamera(MakeCamera("Cockpit"));
    Frame();
    // Drops the message sent at start, so the counts below cover the explicit calls only.
    space.cameras.clear();
    switcher->SwitchCamera(2);
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Cockpit"});
    EXPECT_EQ(switcher->CurrentIndex, 2);
    switcher->SwitchCamera(2);  // the same view again is still a switch
    EXPECT_EQ(Names(space.cameras), (std::vector<std::string>{"Cockpit", "Cockpit"}));

    // With three cameras the valid indices are 0 to 2. One step past either end must change
    // neither the view nor the message count.
    for (int outside : {-1, 3})
        switcher->SwitchCamera(outside);
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Cockpit"});
    EXPECT_EQ(space.cameras.size(), 2u);
}

TEST_F(ViewSwitcherTest, WithoutASpaceCameraNothingComplains) {
    Frame();
    PressSwitchKey();
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Orbit"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ViewSwitcherTest, OtherKeysDoNotSwitch) {
    Frame();
    world->input().PressKey(Key::V);
    Frame();
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Chase"});
    // Rebound while V is still down, so the key is released for a frame first to make the next
    // press a fresh one.
    switcher->SwitchKey = Key::V;
    world->input().ReleaseKey(Key::V);
    Frame();
    world->input().PressKey(Key::V);
    Frame();
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Orbit"});
}

// A craft registers its cameras after the switcher has started; the named one becomes the view then,
// and the key goes on from it.
TEST_F(ViewSwitcherTest, TheStartCameraIsSwitchedToWhenItIsAdded) {
    auto& space = MakeSpaceCamera();
    // No camera has this name yet, so the start falls back to the first entry.
    switcher->StartCamera = "Tail";
    Frame();
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Chase"});
    switcher->AddCamera(MakeCamera("Nose"));
    EXPECT_EQ(switcher->CurrentIndex, 0) << "another name changes nothing";
    switcher->AddCamera(MakeCamera("Tail"));
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Tail"});
    // Chase 0, Orbit 1, Nose 2, Tail 3.
    EXPECT_EQ(switcher->CurrentIndex, 3);
    EXPECT_EQ(Names(space.cameras).back(), "Tail");
    PressSwitchKey();
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Chase"}) << "wraps from the last entry";
}

TEST_F(ViewSwitcherTest, AddCameraByMessage) {
    // No frame runs in this test, so both messages must take effect at the call itself. Cockpit
    // lands at index 2, after the fixture's two.
    SceneObject& cockpit = MakeCamera("Cockpit");
    switcher->object().SendMessage("AddCamera", Ref<SceneObject>(cockpit));
    switcher->object().SendMessage("SwitchCamera", 2);
    EXPECT_EQ(Enabled(), std::vector<std::string>{"Cockpit"});
}

}  // namespace
