// CursorLock: the locked switch locks and hides the cursor, unlocked frees and shows it.
#include "kit/CursorLock.h"

#include "KitTestWorld.h"
#include "engine/input/Cursor.h"

using namespace engine;

namespace {

class CursorLockTest : public kosmara::testing::KitWorld {};

TEST_F(CursorLockTest, LockedHidesAndLocksUnlockedFreesAndShows) {
    auto& lock = MakeWith<CursorLock>("Lock");
    Cursor& c = world->cursor();
    EXPECT_EQ(c.lockState, CursorLockMode::Locked);
    EXPECT_FALSE(c.visible);

    lock.SetLocked(false);  // at once, as the HUD's game-over pass needs
    EXPECT_EQ(c.lockState, CursorLockMode::None);
    EXPECT_TRUE(c.visible);

    lock.Locked = true;  // a plain write takes effect on the next update
    Frame();
    EXPECT_EQ(c.lockState, CursorLockMode::Locked);
    EXPECT_FALSE(c.visible);
}

TEST_F(CursorLockTest, DisablingFreesTheCursor) {
    auto& lock = MakeWith<CursorLock>("Lock");
    Frame();
    lock.SetEnabled(false);
    EXPECT_EQ(world->cursor().lockState, CursorLockMode::None);
    EXPECT_TRUE(world->cursor().visible);
}

}  // namespace
