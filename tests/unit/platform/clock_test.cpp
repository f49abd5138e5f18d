// The clock: the real one, and the virtual one that tests install.
#include <gtest/gtest.h>

#include "platform/clock.h"

using platform::Clock;
using platform::set_clock;
using platform::VirtualClock;

namespace {

// The constructor argument sets the starting wall time in seconds, while now_ms starts at 0. A
// sleep returns at once and moves virtual time on: 1500 + 600 gives 2100 ms, and wall reports
// whole seconds, 1000 + 2 = 1002.
TEST(Clock, VirtualClockReplacesTheRealOneAndBack) {
    Clock& real = platform::clock();
    VirtualClock virt(1000);
    set_clock(&virt);
    EXPECT_EQ(&platform::clock(), &virt);
    platform::clock().sleep_ms(1500);
    virt.advance(600);
    EXPECT_EQ(platform::clock().now_ms(), 2100);
    EXPECT_EQ(platform::clock().wall(), 1002);
    // A negative sleep must not turn time back.
    platform::clock().sleep_ms(-5);
    EXPECT_EQ(platform::clock().now_ms(), 2100);
    // Null brings the real clock back, and has to come before virt goes out of scope.
    set_clock(nullptr);
    EXPECT_EQ(&platform::clock(), &real);
}

TEST(Clock, RealSleepKeepsItsDuration) {
    const auto start = platform::clock().now_ms();
    platform::clock().sleep_ms(20);
    EXPECT_GE(platform::clock().now_ms() - start, 20);
    EXPECT_GT(platform::clock().wall(), 1600000000);
}

}  // namespace
