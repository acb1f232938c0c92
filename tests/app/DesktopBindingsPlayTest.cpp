// The desktop bindings end to end: a script that holds keys flies and fights Mission1 through the
// on-screen controls, exactly as a person at the keyboard of `kosmara view` does.
#include <cmath>

#include "RunnerFixture.h"

namespace {

using kosmara::testing::RunnerFixture;

class DesktopBindingsPlayTest : public RunnerFixture {
protected:
    // Mission1 from the menu with no pilot, the script `keys`, dumped at the end.
    Json Fly(const std::string& keys, double seconds = 6) {
        kosmara::app::PlayOptions o = MissionOptions("Mission1", seconds);
        o.pilot = "none";
        o.quiet = true;
        o.inputFile = Write("keys.json", keys);
        o.dumpFile = (dir_ / "dump.json").string();
        const Result r = Play(o);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.summary.errors, 0) << r.out;
        return ReadJson("dump.json");
    }
    static const Json& Fields(const Json& object, const std::string& type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return c["fields"];
        ADD_FAILURE() << "no " << type;
        static const Json none;
        return none;
    }
    static double Off(const Json& craft) {  // how far the craft left the straight line along z
        return std::hypot(craft["position"][0].get<double>(), craft["position"][1].get<double>());
    }
};

TEST_F(DesktopBindingsPlayTest, HeldArrowsAndSpaceChangeTheCraftsCourseAndFire) {
    const Json still = Fly("[]");
    const Json* straight = FindObject(still, "Mission1/Player");
    ASSERT_NE(straight, nullptr);
    EXPECT_LT(Off(*straight), 0.01) << "without input the craft flies straight on";
    EXPECT_EQ(Fields(*straight, "PlayerController")["onfire"], false);

    const Json flown = Fly(R"([{"at": 2, "hold": "UpArrow", "for": 10}, {"at": 2, "hold": "Space", "for": 10},
                              {"at": 3, "hold": "Q", "for": 1}])");
    const Json* craft = FindObject(flown, "Mission1/Player");
    ASSERT_NE(craft, nullptr);
    EXPECT_GT(Off(*craft), 20) << craft->dump();
    EXPECT_EQ(Fields(*craft, "PlayerController")["onfire"], true) << "Space holds the fire button";
}

TEST_F(DesktopBindingsPlayTest, TabSwitchesToTheMissilesAndSpaceFiresThem) {
    const Json dump = Fly(R"([{"at": 1, "key": "Tab"}, {"at": 2, "hold": "Space", "for": 1.5}])", 4);
    const Json* craft = FindObject(dump, "Mission1/Player");
    const Json* pod = FindObject(dump, "Mission1/Player/MissilePod");
    ASSERT_TRUE(craft && pod);
    EXPECT_EQ(Fields(*craft, "WeaponController")["CurrentIndex"], 1);
    EXPECT_LT(Fields(*pod, "WeaponLauncher")["Ammo"].get<int>(), 4);
    EXPECT_EQ(Fields(*craft, "PlayerController")["onfire"], false) << "released with the key";
}

}  // namespace
