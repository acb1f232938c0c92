// Components and objects live in size-class slabs of their world's pool: the components of one type lie
// side by side, also after another world scattered freed blocks; freed blocks are reused; a world's
// slabs go when it does; large or over-aligned components still get storage that fits them.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/ComponentPool.h"
#include "support/TestWorld.h"

namespace {

using engine::ComponentPool;

class Small : public engine::Behaviour {
    KOSMARA_COMPONENT(Small, engine::Behaviour)
    float payload[4] = {};
};

class Large : public engine::Component {
    KOSMARA_COMPONENT(Large, engine::Component)
    char payload[ComponentPool::kLargest * 2] = {};
};

class alignas(64) Aligned : public engine::Component {
    KOSMARA_COMPONENT(Aligned, engine::Component)
    float lane[16] = {};
};

// The block a Small takes: its size rounded up to the granule.
constexpr size_t kSmallBlock =
    (sizeof(Small) + ComponentPool::kGranule - 1) / ComponentPool::kGranule * ComponentPool::kGranule;

class ComponentPoolTest : public kosmara::testing::TestWorld {};

// How many neighbours in `made` lie exactly one block apart.
size_t AdjacentPairs(const std::vector<const Small*>& made) {
    size_t adjacent = 0;
    for (size_t i = 1; i < made.size(); ++i) {
        const auto a = reinterpret_cast<uintptr_t>(made[i - 1]), b = reinterpret_cast<uintptr_t>(made[i]);
        if ((b > a ? b - a : a - b) == kSmallBlock) ++adjacent;
    }
    return adjacent;
}

TEST_F(ComponentPoolTest, ComponentsOfOneTypeLieSideBySide) {
    if (!ComponentPool::kPooled) GTEST_SKIP() << "sanitizer builds put every component on the heap";
    // Objects are created between the behaviours, as a scene does; the behaviours still line up (in
    // creation order from a fresh slab, in reverse from blocks a torn-down scene gave back).
    std::vector<const Small*> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(&Make("Object").AddComponent<Small>());
    // A new slab may break the run a few times; no more.
    EXPECT_GE(AdjacentPairs(made), made.size() - 8);
}

TEST_F(ComponentPoolTest, AWorldDoesNotInheritTheBlocksAnotherWorldScattered) {
    if (!ComponentPool::kPooled) GTEST_SKIP() << "sanitizer builds put every component on the heap";
    // The other world keeps every third behaviour: the freed blocks between them lie all over its
    // slabs, in the order they were freed.
    {
        engine::World other(kosmara::testing::TestOptions());
        std::vector<Small*> all;
        for (int i = 0; i < 600; ++i)
            all.push_back(&other.CreateObject("Object").AddComponent<Small>());
        for (size_t i = 0; i < all.size(); ++i)
            if (i % 3 != 0) other.DestroyImmediate(&all[i]->object());
        std::vector<const Small*> made;
        for (int i = 0; i < 200; ++i)
            made.push_back(&Make("Object").AddComponent<Small>());
        EXPECT_GE(AdjacentPairs(made), made.size() - 8);
    }
    // And once it is gone, this world's slabs are still its own.
    std::vector<const Small*> more;
    for (int i = 0; i < 200; ++i)
        more.push_back(&Make("Object").AddComponent<Small>());
    EXPECT_GE(AdjacentPairs(more), more.size() - 8);
}

TEST_F(ComponentPoolTest, AWorldsSlabsGoWithIt) {
    if (!ComponentPool::kPooled) GTEST_SKIP() << "sanitizer builds put every component on the heap";
    auto run = [] {
        engine::World other(kosmara::testing::TestOptions());
        for (int i = 0; i < 2000; ++i)
            other.CreateObject("Object").AddComponent<Small>();
        other.RunFrame(1.0f / 60.0f);
    };
    run();  // whatever a world's services keep in the shared pool for the process, they take now
    const size_t before = ComponentPool::FreeBytes();
    run();
    // Kept slabs would count as free bytes now: every block of them was handed back.
    EXPECT_EQ(ComponentPool::FreeBytes(), before);
}

TEST_F(ComponentPoolTest, AFreedBlockIsHandedOutAgainAndCountedAsFreeMeanwhile) {
    if (!ComponentPool::kPooled) GTEST_SKIP() << "sanitizer builds put every component on the heap";
    Small* first = &Make("A").AddComponent<Small>();
    engine::SceneObject& next = Make("B");
    const size_t before = ComponentPool::FreeBytes();
    world->DestroyImmediate(first);
    EXPECT_EQ(ComponentPool::FreeBytes(), before + kSmallBlock);
    Small* second = &next.AddComponent<Small>();
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(ComponentPool::FreeBytes(), before);
}

TEST_F(ComponentPoolTest, LargeAndOverAlignedComponentsGetStorageThatFitsThem) {
    for (int i = 0; i < 16; ++i) {
        engine::SceneObject& o = Make("Object");
        Large& large = o.AddComponent<Large>();
        large.payload[sizeof(large.payload) - 1] = 'x';
        Aligned& aligned = o.AddComponent<Aligned>();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&aligned) % 64, 0u);
        aligned.lane[15] = 1.0f;
    }
    for (Large* l : world->FindAll<Large>())
        EXPECT_EQ(l->payload[sizeof(l->payload) - 1], 'x');
    world->RunFrame(1.0f / 60.0f);
}

}  // namespace
