/*
 * Time queries and sleeps go through one replaceable global pointer, which starts at the real
 * clock.
 */
#include "platform/clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {

namespace {

class RealClock : public Clock {
public:
    std::int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::time_t wall() override { return std::time(nullptr); }
    void sleep_ms(int ms) override {
        if (ms <= 0) return;
        // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full
        // second.
        timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        // A signal (SIGINT, SIGWINCH) cuts the sleep short; sleep the rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
    }
};

RealClock real_clock;
Clock* current = &real_clock;

}  // namespace

Clock& clock() { return *current; }

// The pointer is not owned, so an installed clock must stay alive until it is replaced.
void set_clock(Clock* clock) { current = clock ? clock : &real_clock; }

}  // namespace platform
