// The PC speaker. On a Linux virtual console the console's own speaker plays
// each tone (KIOCSOUND); elsewhere a tone list sounds one terminal bell. The
// durations are kept either way, through the clock's sleep, so that the timing
// of the program is the same on every terminal.
#pragma once

#include <span>

namespace platform {

struct ToneStep {
    int frequency;  // Hz; 0 or less is a silent pause
    int duration_ms;
    bool operator==(const ToneStep&) const = default;
};

class ToneDevice {
public:
    virtual ~ToneDevice() = default;
    // Plays one tone list from start to end.
    virtual void play(std::span<const ToneStep> steps) = 0;
};

// Plays a list on the current device.
void play_tones(std::span<const ToneStep> steps);
ToneDevice& tone_device();
// nullptr restores the real speaker; tests install a recorder.
void set_tone_device(ToneDevice* device);

// The counter value of the speaker timer for a frequency, as the programmer
// has always computed it (1331000 / frequency), kept within 16 bits.
int tone_divisor(int frequency);

}  // namespace platform
