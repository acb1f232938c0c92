// EnemySpawner: one copy per interval at its position, capped by the number alive.
#include "kit/EnemySpawner.h"

#include "KitTestWorld.h"

using namespace engine;

namespace {

// Steps a spawner through game time in quarter seconds and counts the copies in the world after
// each step. The spawner sits on a child of a moved carrier, so its world position differs from
// its local one. A quarter is exact in binary, so four steps add up to exactly one second and the
// frame of each spawn can be predicted.
constexpr float kDt = 0.25f;

class EnemySpawnerTest : public kosmara::testing::KitWorld {
protected:
    // The carrier's {100, 0, 0} and the bay's local {0, 10, 0} combine to {100, 10, 0}, the point
    // the position checks use.
    EnemySpawnerTest() {
        fighter = &Template("Fighter");
        SceneObject& carrier = Make("Carrier");
        carrier.transform().SetPosition({100, 0, 0});
        SceneObject& bay = Make("Bay", &carrier);
        bay.transform().SetLocalPosition({0, 10, 0});
        spawner = &bay.AddComponent<EnemySpawner>();
        spawner->Templates = {fighter};
        spawner->SpawnInterval = 1;
        spawner->MaxAlive = 2;
    }
    std::vector<SceneObject*> Fighters() const { return world->FindAllByName("Fighter"); }

    SceneObject* fighter = nullptr;
    EnemySpawner* spawner = nullptr;
};

TEST_F(EnemySpawnerTest, OneCopyPerIntervalAtItsPositionUpToTheCap) {
    std::vector<size_t> counts;
    for (int i = 0; i < 16; ++i) {
        Frame(kDt);
        counts.push_back(Fighters().size());
    }
    // Copies come at 1 s and 2 s of game time (frames 4 and 8), then the cap holds.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    for (SceneObject* f : Fighters()) {
        EXPECT_LT(Vector3::Distance(f->transform().position(), {100, 10, 0}), 1e-5f);
        EXPECT_EQ(f->transform().parent(), nullptr) << "copies are scene roots";
    }
    EXPECT_EQ(spawner->AliveCount(), 2);
}

TEST_F(EnemySpawnerTest, ALossIsReplacedOnceTheIntervalHasPassed) {
    RunFor(2.5f, kDt);
    ASSERT_EQ(Fighters().size(), 2u);
    // The replacement comes two frames, or 0.5 s, after the loss, although the interval is 1 s:
    // time spent at the cap counts toward the next copy.
    world->Destroy(Fighters()[0]);
    Frame(kDt);
    EXPECT_EQ(spawner->AliveCount(), 1);
    Frame(kDt);
    EXPECT_EQ(Fighters().size(), 2u) << "the timer kept running while the cap held";
}

TEST_F(EnemySpawnerTest, PicksAmongItsTemplatesAndSkipsUnsetOnes) {
    SceneObject& bomber = Template("Bomber");
    // The empty Ref sits between two valid ones, so it must be passed over without an error and
    // without ending the choice there.
    spawner->Templates = {fighter, Ref<SceneObject>(), &bomber};
    spawner->MaxAlive = 1000;
    spawner->SpawnInterval = 0;
    Frames(60, kDt);
    // The choice varies, so the bounds are loose: they prove that both templates are used, not
    // that the shares are equal.
    EXPECT_GT(Fighters().size(), 5u);
    EXPECT_GT(world->FindAllByName("Bomber").size(), 5u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EnemySpawnerTest, RadiusScattersCopiesWithinIt) {
    spawner->SpawnRadius = 30;
    spawner->MaxAlive = 20;
    spawner->SpawnInterval = 0;
    Frames(21, kDt);
    ASSERT_EQ(Fighters().size(), 20u);
    bool moved = false;
    for (SceneObject* f : Fighters()) {
        float d = Vector3::Distance(f->transform().position(), {100, 10, 0});
        // The extra 0.001 allows for float rounding, and the check on moved below fails a spawner
        // that ignores the radius.
        EXPECT_LE(d, 30.001f);
        moved |= d > 1;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
