// WeaponController: launching the current or a given launcher, switching with wrap-around.
#include "kit/WeaponController.h"

#include "KitTestWorld.h"
#include "kit/WeaponLauncher.h"

using namespace engine;

namespace {

// Builds a craft with three launchers on child objects and leaves the controller's own list empty,
// so that the Frame() at the end of the constructor makes the start fill it. Tests then begin with
// index 0, the Gun.
class WeaponControllerTest : public kosmara::testing::KitWorld {
protected:
    WeaponControllerTest() {
        craft = &Make("Craft");
        controller = &craft->AddComponent<WeaponController>();
        for (const char* name : {"Gun", "Rockets", "Laser"}) {
            SceneObject& shot = Template(std::string(name) + "Shot");
            SceneObject& child = Make(name, craft);
            auto& l = child.AddComponent<WeaponLauncher>();
            l.Projectile = &shot;
            // With no interval, launches that follow each other without a frame in between all
            // fire.
            l.FireInterval = 0;
            launchers.push_back(&l);
        }
        Frame();
    }
    // Shots fired by each launcher, in launcher order.
    std::vector<int> Fired() const {
        // Counts from the 30 rounds a launcher starts with: 28 left means 2 shots. It reads
        // through every stored pointer, so all three launchers must still exist.
        std::vector<int> out;
        for (WeaponLauncher* l : launchers)
            out.push_back(30 - l->Ammo);
        return out;
    }

    SceneObject* craft = nullptr;
    WeaponController* controller = nullptr;
    std::vector<WeaponLauncher*> launchers;
};

TEST_F(WeaponControllerTest, AnEmptyListIsFilledOnStartInChildOrder) {
    ASSERT_EQ(controller->Launchers.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(controller->Launchers[i].get(), launchers[i]);
}

TEST_F(WeaponControllerTest, AnAuthoredListIsKept) {
    SceneObject& other = Make("Other");
    auto& wc = other.AddComponent<WeaponController>();
    // Set before the first frame, so the start finds a list that is not empty. Other has no child
    // launchers, and a refill would lose these two.
    wc.Launchers = {launchers[2], launchers[0]};
    Frame();
    ASSERT_EQ(wc.Launchers.size(), 2u);
    EXPECT_EQ(wc.Launchers[0].get(), launchers[2]);
}

TEST_F(WeaponControllerTest, SwitchAdvancesAndWrapsToZero) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        controller->SwitchWeapon();
        seen.push_back(controller->CurrentIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(controller->CurrentLauncher(), launchers[2]);
}

TEST_F(WeaponControllerTest, SwitchWithNoLaunchersStaysAtZero) {
    // The fixture's start has already run, so nothing fills the list again.
    controller->Launchers.clear();
    controller->SwitchWeapon();
    EXPECT_EQ(controller->CurrentIndex, 0);
    EXPECT_EQ(controller->CurrentLauncher(), nullptr);
}

TEST_F(WeaponControllerTest, LaunchFiresOnlyTheCurrentLauncher) {
    // One shot from the Gun at index 0, then two from the Rockets at index 1; the Laser keeps all
    // its rounds.
    controller->LaunchWeapon();
    controller->SwitchWeapon();
    controller->LaunchWeapon();
    controller->LaunchWeapon();
    EXPECT_EQ(Fired(), (std::vector<int>{1, 2, 0}));
}

TEST_F(WeaponControllerTest, IndexOutsideTheListOrAGoneLauncherFiresNothing) {
    // The values are one below the range, the first past its end and one far beyond. Each is tried
    // both as the current index and as an argument.
    for (int index : {-1, 3, 100}) {
        controller->CurrentIndex = index;
        controller->LaunchWeapon();
        controller->LaunchWeapon(index);
        EXPECT_EQ(controller->CurrentLauncher(), nullptr);
    }
    EXPECT_EQ(Fired(), (std::vector<int>{0, 0, 0}));

    // After this frame launchers[1] must not be read, which is why the last check looks at
    // launchers[0] directly and does not call Fired().
    world->Destroy(&launchers[1]->object());
    Frame();
    controller->CurrentIndex = 1;
    controller->LaunchWeapon();
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(launchers[0]->Ammo, 30);
}

TEST_F(WeaponControllerTest, LaunchByIndexForTheAi) {
    // An index given as an argument fires that launcher and leaves the current selection at 0.
    controller->LaunchWeapon(2);
    controller->LaunchWeapon(2);
    EXPECT_EQ(Fired(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(controller->CurrentIndex, 0);
}

TEST_F(WeaponControllerTest, MessagesByName) {
    craft->SendMessage("LaunchWeapon");
    // The argument selects the launcher: the message without one fired index 0, and this one fires
    // index 1.
    craft->SendMessage("LaunchWeapon", 1);
    craft->SendMessage("SwitchWeapon");
    EXPECT_EQ(Fired(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(controller->CurrentIndex, 1);
    // Text fits neither form of LaunchWeapon. The single error also shows that the three messages
    // before it were accepted.
    craft->SendMessage("LaunchWeapon", std::string("two"));
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
