// The memory calculation: each block of the image at its packed size, then
// the blocks laid out as the image lays them out, every variable block
// starting at an even offset after the 54 bytes of fixed parameters, block
// pointers and channel bitmap.
#include "radio/memory_calc.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kFixedPart = 54;  // bytes 0 to 53: header, parameters, pointers, bitmap

int even(int x) { return x + (x & 1); }

int limited(int count) { return count >= kUsageLimit ? kUsageOverflow : count; }

// Lays the blocks out and fills in the total; any overflow makes it overflow.
void add_total(MemoryUsage& u) {
    auto& c = u.counts;
    for (int i = 0; i < usage::TOTAL; ++i) {
        if (c[static_cast<std::size_t>(i)] < 0) {
            c[usage::TOTAL] = kUsageOverflow;
            return;
        }
    }
    int t = even(kFixedPart + c[usage::CHANNELS]);
    t = even(t + c[usage::TX_OFFSETS]);
    t = even(t + c[usage::MODES]);
    t = even(t + c[usage::ACK_SEQS]);
    t = even(t + c[usage::FIXED_CALLS]);
    t = even(t + c[usage::SCAN_1] + c[usage::SCAN_2] + c[usage::SCAN_3]);
    t += c[usage::SELCALL_TONES] + c[usage::SUBAUDIO_TONES];
    c[usage::TOTAL] = limited(t);
}

// The tone table packs two 12-bit entries into three bytes: `selcall` places
// for the selective-call tones, `all` places in the whole table.
void tone_blocks(MemoryUsage& u, int selcall, int all) {
    const int selcall_bytes = even(3 * selcall);
    const int tones = selcall_bytes / 2;
    u.counts[usage::SELCALL_TONES] = selcall_bytes >= 2 * kUsageLimit ? kUsageOverflow : tones;
    u.counts[usage::SUBAUDIO_TONES] = limited(even(3 * all) / 2 - tones);
}

}  // namespace

MemoryUsage memory_usage_of_plan(const MemoryPlan& p) {
    MemoryUsage u;
    auto& c = u.counts;
    c[usage::CHANNELS] = limited(4 * p.channels);
    c[usage::TX_OFFSETS] = limited(2 * p.tx_offsets);
    c[usage::MODES] = limited(even(3 * p.modes));
    tone_blocks(u, p.selcall_tones, p.subaudio_tones + p.selcall_tones);
    c[usage::ACK_SEQS] = limited(even((p.ack_length + 1) * p.ack_seqs));
    c[usage::FIXED_CALLS] = limited(even((p.fixed_length + 1) * p.fixed_calls));
    for (std::size_t k = 0; k < 3; ++k) {
        const int length = p.scan_lengths[k];
        c[usage::SCAN_1 + k] = limited(length == 0 ? 0 : length + 1);
    }
    add_total(u);
    return u;
}

MemoryUsage memory_usage_of_data(const RadioData& d) {
    MemoryUsage u;
    auto& c = u.counts;
    c[usage::CHANNELS] = d.channel_count >= 250 ? kUsageOverflow : limited(4 * d.channel_count);
    c[usage::TX_OFFSETS] = limited(2 * d.tx_offset_count);
    c[usage::MODES] = limited(even(3 * d.mode_count));

    // With the special tone in use it sits at place 16 of the tone table, so
    // a short list still reaches to place 17.
    bool special = false;
    for (std::uint8_t kind : d.user_function) special = special || kind == kUserFunctionSpecialTone;
    const int sub = d.subaudio_tone_count;
    const int sel = d.selcall_tone_count;
    if (special && sub + sel <= 15) tone_blocks(u, 17 - sub, 17);
    else tone_blocks(u, sel + (special ? 1 : 0), sub + sel + (special ? 1 : 0));

    // A sequence is its length byte and its digits (at most 30 are written);
    // a fixed call carries at least one digit byte.
    int ack = 0;
    for (std::size_t q = 0; q < std::min<std::size_t>(d.ack_seq_count, kMaxAckSeqs); ++q)
        ack += 1 + std::min<int>(d.ack_seqs[q].length, static_cast<int>(kMaxSeqDigits));
    c[usage::ACK_SEQS] = limited(even(ack));
    int calls = 0;
    for (std::size_t q = 0; q < std::min<std::size_t>(d.fixed_call_count, kMaxFixedCalls); ++q)
        calls += 1 + std::max(1, std::min<int>(d.fixed_calls[q].length, static_cast<int>(kMaxSeqDigits)));
    c[usage::FIXED_CALLS] = limited(even(calls));

    // Only the sequences of the data set take room; a free table entry is
    // not written at all.
    for (std::size_t k = 0; k < kMaxScanSeqs; ++k) {
        int bytes = 0;
        if (k < d.scan_seq_count) {
            const int length = d.scan_seqs[k].length;
            bytes = length == 0 ? 2 : length + 1;
            if (d.scan_no_priority == 0) ++bytes;
        }
        c[usage::SCAN_1 + k] = limited(bytes);
    }
    add_total(u);
    return u;
}

std::string memory_percent_text(int total) {
    if (total < 0) return "***";
    const long tenths = (static_cast<long>(total) * 1000 + kMemoryBytes / 2) / kMemoryBytes;
    const long whole = tenths / 10;
    std::string text = whole == 0 ? std::string() : std::to_string(whole);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    text += " %";
    return text;
}
