// libFuzzer target of the readers of typed values: frequencies, sub-audio
// tones, the five-digit codes, acknowledge sequences and fixed calls. The
// first bytes set the band, the class and the size of the tone table that
// the readers check against; the rest is the typed text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/values.h"

namespace {

void check_sequence(const DigitSeq& s) {
    // A sequence never claims more digits than it holds (255: call not set).
    if (s.length > kMaxSeqDigits && s.length != kCallNotSet) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    RadioData& d = radio_data();
    radio_data_defaults();
    d.band = data[0] & 3;
    d.class_summary = static_cast<std::uint8_t>(data[1] % 4);
    d.selcall_tone_count = static_cast<std::uint8_t>(data[2] % (kMaxSelcallTones + 1));
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    (void)freq_from_text(text);
    for (std::int32_t raster : {0, 5000, 6250}) {
        std::uint16_t steps = 0;
        std::int32_t used = 0;
        const std::uint16_t r = freq_to_steps(text, raster, steps, used);
        if (r != 0 && r != 173 && r != 174) __builtin_trap();
        if (steps > 0x1FFF) __builtin_trap();  // 13 bits in the image
        (void)channel_freq_text(steps, used == 6250 ? 1 : 0);
    }
    std::uint16_t tone = 0;
    if (subaudio_from_text(text, tone) == 0) (void)subaudio_to_text(tone);

    std::array<std::uint8_t, 5> codes{};
    (void)code_b_from_text(text, codes);
    (void)identity_from_text(text, codes);
    if (code_c_from_text(text, codes) == 0) wildcards_from_code(codes);
    (void)pattern_index();

    DigitSeq seq{};
    if (ack_from_text(text, seq) == 0) (void)digits_to_text(seq);
    check_sequence(seq);
    seq = DigitSeq{};
    if (fixed_call_from_text(text, seq) == 0) (void)digits_to_text(seq);
    check_sequence(seq);
    for (char c : text.substr(0, 64)) {
        std::uint8_t code = 0;
        if (char_to_digit(c, code) == 0) (void)digit_char(code);
    }
    return 0;
}
