// Program end, tones and the executable date.
#pragma once

[[noreturn]] void mmi_exit();
[[noreturn]] void mmi_fatal_exit();
void mmi_show_executable_date();

struct Tone {
    int frequency;  // Hz; 0 is a pause, -1 ends a list
    int duration;   // hundredths of a second
};
void mmi_play_tone(int frequency, int duration);
void mmi_play_tones(const Tone* tones);
void mmi_error_chirp();
