// Millisecond and wall clocks. Tests install a virtual clock so that time-outs
// and the footer clock run without waiting.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() = 0;  // monotonic milliseconds
    virtual std::time_t wall() = 0;     // wall time, shown in the user's local zone
    virtual void sleep_ms(int ms) = 0;  // a virtual clock just advances
};

Clock& clock();
void set_clock(Clock* clock);  // nullptr restores the real clock

class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::time_t wall_start = 0) : wall_start_(wall_start) {}
    std::int64_t now_ms() override { return ms_; }
    std::time_t wall() override { return wall_start_ + static_cast<std::time_t>(ms_ / 1000); }
    void sleep_ms(int ms) override {
        if (ms > 0) ms_ += ms;
    }
    void advance(std::int64_t ms) { ms_ += ms; }

private:
    std::int64_t ms_ = 0;
    std::time_t wall_start_;
};

}  // namespace platform
