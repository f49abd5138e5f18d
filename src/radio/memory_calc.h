// How many bytes of the radio's 512-byte memory a configuration needs, block
// by block: for a planned configuration (the numbers the user enters on the
// memory screen) and for the current radio data set. Writing the radio uses
// the second to refuse a configuration that cannot fit before encoding it.
#pragma once

#include <array>
#include <string>

#include "radio/radio_data.h"

// The blocks of a usage record, in the order the memory screen shows them.
namespace usage {
enum : int {
    CHANNELS = 0,
    TX_OFFSETS = 1,
    MODES = 2,
    SELCALL_TONES = 3,
    ACK_SEQS = 4,
    FIXED_CALLS = 5,
    SUBAUDIO_TONES = 6,
    SCAN_1 = 7,
    SCAN_2 = 8,
    SCAN_3 = 9,
    TOTAL = 10,
    COUNT = 11,
};
}  // namespace usage

// A count of -1 means overflow (shown as "***").
inline constexpr int kUsageOverflow = -1;
// Counts of 1000 and more are overflow; the memory itself holds 512 bytes.
inline constexpr int kUsageLimit = 1000;
inline constexpr int kMemoryBytes = 512;

struct MemoryUsage {
    std::array<int, usage::COUNT> counts{};
    int total() const { return counts[usage::TOTAL]; }
    // True when the configuration fits into the memory. The encoder refuses
    // an image whose blocks reach byte 512, so 511 bytes is the most.
    bool fits() const { return total() >= 0 && total() < kMemoryBytes; }
};

// The planned configuration of the memory screen.
struct MemoryPlan {
    int channels = 0;
    int tx_offsets = 0;
    int modes = 0;
    int selcall_tones = 0;
    int ack_seqs = 0;
    int ack_length = 0;
    int fixed_calls = 0;
    int fixed_length = 0;
    int subaudio_tones = 0;
    std::array<int, 3> scan_lengths{};
};

MemoryUsage memory_usage_of_plan(const MemoryPlan& plan);
MemoryUsage memory_usage_of_data(const RadioData& data);
// The usage of the radio data set of the program.
inline MemoryUsage memory_usage_current() { return memory_usage_of_data(radio_data()); }

// The total as a share of the 512 bytes, to the nearest tenth, with no
// leading zero below 1 and followed by " %" ("10.5 %", ".2 %"); "***" for an
// overflow.
std::string memory_percent_text(int total);
