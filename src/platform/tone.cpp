/*
 * Plays tone lists by switching the console speaker on and off around timed sleeps, or by writing
 * a bell to the terminal. play_tones hands a list to the current device, which is the built-in
 * speaker unless set_tone_device has put another in its place. The built-in one opens its terminal
 * on the first play and keeps it open.
 */
#include "platform/tone.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/clock.h"

namespace platform {

namespace {

class SpeakerDevice : public ToneDevice {
public:
    ~SpeakerDevice() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void play(std::span<const ToneStep> steps) override {
        open_once();
        bool bell_sent = false;
        for (const ToneStep& step : steps) {
            const bool sounding = step.frequency > 0;
            bool speaker_on = false;
            if (sounding && console_) {
                speaker_on = ::ioctl(fd_, KIOCSOUND, tone_divisor(step.frequency)) == 0;
                // A console that refuses the speaker gets the bell from now on.
                if (!speaker_on) console_ = false;
            }
            if (sounding && !speaker_on && fd_ >= 0 && !bell_sent) {
                // One bell for the whole list: a terminal cannot play pitches.
                const char bell = '\a';
                [[maybe_unused]] auto written = ::write(fd_, &bell, 1);
                bell_sent = true;
            }
            clock().sleep_ms(step.duration_ms);
            // KIOCSOUND starts a tone that has no end of its own, so it is turned off after the
            // sleep.
            if (speaker_on) ::ioctl(fd_, KIOCSOUND, 0);
        }
    }

private:
    void open_once() {
        if (opened_) return;
        // Set before the open, so that a failed one is not tried again.
        opened_ = true;
        fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return;
        // Only a virtual console answers KDGETMODE; a pseudo-terminal does not.
        int mode = 0;
        console_ = ::ioctl(fd_, KDGETMODE, &mode) == 0;
    }

    bool opened_ = false;
    bool console_ = false;
    int fd_ = -1;
};

SpeakerDevice speaker;
ToneDevice* current = &speaker;

}  // namespace

int tone_divisor(int frequency) {
    if (frequency <= 0) return 0;
    // 440 gives 3025; 20 gives 66550, which is held at 65535.
    const int divisor = 1331000 / frequency;
    if (divisor < 1) return 1;
    if (divisor > 0xFFFF) return 0xFFFF;
    return divisor;
}

void play_tones(std::span<const ToneStep> steps) { current->play(steps); }

ToneDevice& tone_device() { return *current; }

void set_tone_device(ToneDevice* device) { current = device ? device : &speaker; }

}  // namespace platform
