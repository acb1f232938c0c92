// RegisterKitTypes: every kit component can be named in content and takes its messages by name.
#include "kit/KitTypes.h"

#include "KitTestWorld.h"
#include "kit/DamageManager.h"

using namespace engine;

namespace {

// Checks that the kit's components can be found, created and sent messages through the type
// registry alone. The fixture's constructor does the registering, so the tests only look names up:
// one compares the entries with a table, the other creates a component from its entry and damages
// it.
class KitTypesTest : public kosmara::testing::KitWorld {};

TEST_F(KitTypesTest, EveryComponentUnderItsContentNameWithItsMethods) {
    struct Case {
        const char* name;
        std::vector<const char*> methods;
        const char* base;
    };
    // The base column guards the inheritance chain as well: KitMissile derives from KitBullet,
    // which derives from DamageBase. A component or method that is renamed or added needs its row
    // changed here.
    const std::vector<Case> cases{
        {"DamageBase", {}, "Behaviour"},
        {"DamageManager", {"ApplyDamage"}, "Behaviour"},
        {"WeaponController", {"LaunchWeapon", "LaunchWeaponAt", "SwitchWeapon"}, "Behaviour"},
        {"WeaponLauncher", {"Shoot"}, "Behaviour"},
        {"KitBullet", {}, "DamageBase"},
        {"KitMissile", {}, "KitBullet"},
        {"EnemySpawner", {}, "Behaviour"},
        {"CockpitIndicator", {}, "Behaviour"},
        {"Radar", {}, "Behaviour"},
        {"ViewSwitcher", {"AddCamera", "SwitchCamera", "NextCamera"}, "Behaviour"},
        {"CursorLock", {"SetLocked"}, "Behaviour"},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = TypeRegistry::Global().Find(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_STREQ(t->name, c.name);
        // Stops before the next line would read a name through a null base.
        ASSERT_NE(t->base, nullptr);
        EXPECT_STREQ(t->base->name, c.base) << c.name;
        EXPECT_NE(t->create, nullptr) << c.name << " can be added from content";
        for (const char* m : c.methods)
            EXPECT_NE(t->FindMethod(m), nullptr) << c.name << "." << m;
    }
}

TEST_F(KitTypesTest, AddedByContentNameToAnObject) {
    SceneObject& o = Make("Craft");
    const TypeInfo* t = TypeRegistry::Global().Find("DamageManager");
    ASSERT_NE(t, nullptr);
    Component& c = o.AddComponent(*t);
    EXPECT_EQ(&c.type(), t);
    o.SendMessage("ApplyDamage", DamagePackage{5, {}});
    // The default 100 hit points less 5 give 95, so the message reached the component that was
    // created by name.
    EXPECT_EQ(static_cast<DamageManager&>(c).HP, 95);
}

}  // namespace
