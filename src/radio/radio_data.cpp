/*
 * Keeps the one RadioData object of the process behind radio_data() and fills it in two ways, as
 * an empty state or with starting values. The predicates at the end only read: user_function_has
 * looks in that object, while the three signalling tests work on the data set passed in.
 */
#include "radio/radio_data.h"

#include <algorithm>

namespace {
RadioData g_radio_data;
}  // namespace

RadioData& radio_data() { return g_radio_data; }

void radio_data_clear() {
    RadioData& d = g_radio_data;
    // Must come first: it zeroes the whole data set, and the lines below then mark the fields
    // whose empty value is not 0.
    d = RadioData{};
    d.fp19_channel = 255;
    for (DecoderId& id : d.decoder_ids) id.digits.fill(kDigitUnset);
    d.selcall_tones.fill(0xFFFF);
    d.subaudio_tones.fill(0xFFFF);
}

void radio_data_defaults() {
    RadioData& d = g_radio_data;
    d = RadioData{};
    d.band = 1;
    d.fp15_mode = 0;
    d.class_summary = 2;
    d.level_index = 1;
    d.fp25_low = 1;
    d.fp03_b7 = 1;
    d.fp05_b6 = 1;
    d.fp06_b7 = 1;
    d.fp05_b7 = 1;
    d.fp08_b6 = 1;
    d.fp03_b6 = 1;
    d.fp04_b7 = 1;
    d.fp12_b67 = 1;
    d.fp06_b6 = 1;
    d.fp13_b67 = 2;
    d.fp18_channel = 1;
    d.fp19_channel = 1;
    d.pair_index = 1;
}

bool user_function_has(std::uint8_t kind) {
    const auto& uf = g_radio_data.user_function;
    return std::find(uf.begin(), uf.end(), kind) != uf.end();
}

bool decoder_signalling_present(const RadioData& d) {
    return d.signalling_used != 0 && (d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on || d.sum_m07);
}

bool encoder_signalling_present(const RadioData& d) {
    return d.signalling_used != 0 && (d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on || d.sum_m05 || d.sum_m07);
}

bool tone_signalling_present(const RadioData& d) {
    return d.signalling_used != 0 &&
           (d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on || d.sum_m05 || d.sum_m07);
}
