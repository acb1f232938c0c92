// The target index answers exactly what a pass over the tagged objects in creation order would, at the
// moment of the query: after moves on the objects or above them, arrivals, retags, deactivation and
// immediate destruction within one frame, with ties and objects far outside the crowd.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KitTestWorld.h"
#include "kit/TargetIndex.h"

using namespace engine;

namespace {

// Compares TargetIndex with a plain pass over the tagged objects, which serves as the reference
// answer. A long randomised test keeps changing the scene and asks both sides the same questions,
// and a short one fixes the rules for ties and range limits by hand. The index is queried again
// right after each change, often with no frame in between, so an answer remembered from an earlier
// query shows up as a mismatch.
class TargetIndexTest : public kosmara::testing::KitWorld {
protected:
    // The pass the index stands in for: nearest by squared distance, ties to the later one.
    SceneObject* Scan(const std::vector<std::string>& tags, const Vector3& here, float range,
                      const SceneObject* skip) {
        SceneObject* best = nullptr;
        // Starting at the squared range lets one comparison serve as both range limit and best so
        // far. With <= an object exactly at the range counts, and an equal distance replaces the
        // earlier find.
        float bestDistance = range * range;
        for (const std::string& tag : tags)
            world->ForEachWithTag(tag, [&](SceneObject& o) {
                if (&o == skip) return;
                const float d = (o.transform().position() - here).SqrMagnitude();
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = &o;
                }
            });
        return best;
    }
    std::vector<SceneObject*> ScanWithin(const std::string& tag, const Vector3& c, float range) {
        std::vector<SceneObject*> out;
        world->ForEachWithTag(tag, [&](SceneObject& o) {
            if ((o.transform().position() - c).SqrMagnitude() <= range * range) out.push_back(&o);
        });
        return out;
    }
    // Filters by distance itself, so the index may offer objects beyond the range but must not
    // leave out one inside it. The lists are compared as vectors, so the order of visits has to
    // match the plain pass too.
    std::vector<SceneObject*> IndexWithin(const std::string& tag, const Vector3& c, float range) {
        std::vector<SceneObject*> out;
        TargetIndex::Of(*world).ForEachWithin(tag, c, range, [&](SceneObject& o, const Vector3& at) {
            // The position handed to the callback must be the current one, even after a parent has
            // moved.
            EXPECT_EQ(at, o.transform().position());
            if ((at - c).SqrMagnitude() <= range * range) out.push_back(&o);
        });
        return out;
    }
};

TEST_F(TargetIndexTest, AnswersAsAPassOverTheTaggedObjectsThroughChangesWithinAFrame) {
    // The fixed seed and plain remainders, with no library distributions, repeat the same sequence
    // of draws on each run, so a failing round and query can be reproduced.
    std::mt19937 rng(7);
    // Maps a draw onto -r to r in 20001 steps: a remainder of 5000 gives 0.5 - 1 = -0.5, or -500
    // when r is 1000.
    auto coord = [&rng](float r) { return (static_cast<float>(rng() % 20001) / 10000.0f - 1.0f) * r; };
    std::vector<SceneObject*> holders, objects;
    for (int i = 0; i < 4; ++i)
        holders.push_back(&Make("Holder"));
    for (int i = 0; i < 300; ++i) {
        // Every fifth craft hangs under a holder, picked in turn: craft 5 goes to holder 1 and
        // craft 10 to holder 2.
        SceneObject* parent = i % 5 == 0 ? holders[static_cast<size_t>(i) % holders.size()] : nullptr;
        SceneObject& o = Make("Craft", parent);
        o.SetTag(i % 2 == 0 ? "Enemy" : "Player");
        // Some on a lattice, so equal distances happen; one far out of the crowd.
        if (i % 3 == 0)
            o.transform().SetPosition({static_cast<float>(i % 7) * 50, 0, static_cast<float>(i % 4) * 50});
        else
            o.transform().SetPosition({coord(1000), coord(300), coord(1000)});
        objects.push_back(&o);
    }
    objects.back()->transform().SetPosition({1e5f, 0, 0});
    const std::vector<std::vector<std::string>> tagSets = {
        {"Enemy"}, {"Player"}, {"Enemy", "Player"}, {"Player", "Enemy"}};
    // Fetched once before the changes and kept, so this same index has to notice all that happens
    // later.
    TargetIndex& index = TargetIndex::Of(*world);
    for (int round = 0; round < 60; ++round) {
        // A change of some kind between queries of the same frame.
        SceneObject& o = *objects[rng() % objects.size()];
        // Cycles through six kinds of change, so each one comes up ten times in the 60 rounds.
        switch (round % 6) {
            case 0:
                o.transform().SetPosition({coord(1000), coord(300), coord(1000)});
                break;
            case 1:
                // Moves the crafts below the holder without touching them, so watching only the
                // tagged objects' own transforms would miss it.
                holders[rng() % holders.size()]->transform().Translate({coord(200), 0, coord(200)});
                break;
            case 2:
                o.SetTag(o.tag() == "Enemy" ? "Player" : "Enemy");
                break;
            case 3:
                o.SetActive(!o.activeSelf());
                break;
            case 4: {
                SceneObject& n = Make("Late");
                n.SetTag("Enemy");
                n.transform().SetPosition({coord(500), 0, coord(500)});
                objects.push_back(&n);
                break;
            }
            default: {
                auto it = objects.begin() + static_cast<long>(rng() % objects.size());
                // Destroying a parent would take its children along and leave dead pointers in
                // objects, hence only childless ones go. The entry is erased at once because later
                // queries draw from this list.
                if ((*it)->transform().childCount() == 0) {
                    world->DestroyImmediate(*it);
                    objects.erase(it);
                }
                break;
            }
        }
        for (int q = 0; q < 20; ++q) {
            // Every fifth query starts exactly on an object's position, where the distance can be
            // zero.
            const Vector3 here = q % 5 == 0 ? objects[rng() % objects.size()]->transform().position()
                                            : Vector3(coord(1200), coord(400), coord(1200));
            // One query in four has a range beyond the size of the whole scene; the others use 50
            // to 849 units.
            const float range = q % 4 == 0 ? 1e9f : 50.0f + static_cast<float>(rng() % 800);
            const auto& tags = tagSets[static_cast<size_t>(q) % tagSets.size()];
            // Drawn from all objects, so the skipped one may not carry a queried tag or may be
            // inactive.
            const SceneObject* skip = objects[rng() % objects.size()];
            ASSERT_EQ(index.Nearest(tags, here, range, skip), Scan(tags, here, range, skip))
                << "round " << round << " query " << q;
            ASSERT_EQ(IndexWithin(tags[0], here, range), ScanWithin(tags[0], here, range))
                << "round " << round << " query " << q;
        }
        // A frame passes only after every tenth round, so an index refreshed once per frame would
        // give outdated answers in between.
        if (round % 10 == 9) Frame();
    }
}

TEST_F(TargetIndexTest, EqualDistancesGoToTheLaterObjectAndTheLaterTag) {
    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    SceneObject& c = Make("C");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    c.SetTag("Player");
    a.transform().SetPosition({10, 0, 0});
    b.transform().SetPosition({-10, 0, 0});
    c.transform().SetPosition({0, 10, 0});
    TargetIndex& index = TargetIndex::Of(*world);
    // All three objects lie 10 units from the origin, so only order decides: b comes after a, and
    // across tags the one listed last wins, whichever object was made first.
    EXPECT_EQ(index.Nearest({"Enemy"}, Vector3(), 100, nullptr), &b);
    EXPECT_EQ(index.Nearest({"Enemy", "Player"}, Vector3(), 100, nullptr), &c);
    EXPECT_EQ(index.Nearest({"Player", "Enemy"}, Vector3(), 100, nullptr), &b);
    EXPECT_EQ(index.Nearest({"Enemy"}, Vector3(), 10, nullptr), &b) << "exactly at the range counts";
    // 9.99 squared is about 99.8, just under the squared distance of 100.
    EXPECT_EQ(index.Nearest({"Enemy"}, Vector3(), 9.99f, nullptr), nullptr);
    EXPECT_EQ(index.Nearest({"Nobody"}, Vector3(), 100, nullptr), nullptr);
}

}  // namespace
