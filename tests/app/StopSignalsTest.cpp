// Stop requests are noted, not fatal: TERM however often it comes, INT once.
#include "app/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

using kosmara::app::StopSignals;

TEST(StopSignalsTest, RepeatedTermIsNotedAndASecondIntEndsTheProcess) {
    {
        const StopSignals signals;
        EXPECT_EQ(StopSignals::Received(), 0);
        // `timeout` sends TERM to the process and to its group: the second must not kill the run.
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        EXPECT_EQ(StopSignals::Received(), SIGTERM);
    }
    EXPECT_EXIT(
        {
            const StopSignals signals;
            std::raise(SIGINT);
            if (StopSignals::Received() != SIGINT) std::_Exit(3);
            std::raise(SIGINT);  // a person pressing Ctrl-C again wants out
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}
