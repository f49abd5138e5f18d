#include "screens/channel_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "diag/memory.h"
#include "forms/menu.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/values.h"
#include "screen/kit.h"
#include "screen/message.h"
#include "screen/paint.h"

namespace channel_list {

namespace {

constexpr int kRows = 10;

// A text that cannot be read gives an empty string, so callers need no error path. Trailing line
// ends are cut because the result becomes a title or part of a single menu line.
std::string text_of(int number) {
    TrackedString text;
    if (mmi_get_text(kit::kMisc, number, text) != 0) return {};
    std::string out(text.data(), text.size());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Right-aligns the number in two places, so 7 and 12 leave the following text in the same column.
// A three-digit number still fits the buffer but shifts the text by one.
std::string numbered(int number, std::string_view rest) {
    char head[8];
    std::snprintf(head, sizeof head, "%2d  ", number);
    return std::string(head) + std::string(rest);
}

std::string tone_line(double hz) {
    char line[16];
    std::snprintf(line, sizeof line, "%5.1f Hz", hz);
    return line;
}

}  // namespace

Texts load_texts() {
    Texts t;
    t.channels = text_of(2);
    t.tones = text_of(3);
    t.fixed_calls = text_of(4);
    t.acks = text_of(5);
    t.scan = text_of(6);
    t.current = text_of(8);
    t.fresh = text_of(9);
    return t;
}

std::vector<std::string> channel_lines(const Texts& texts, int current, int new_number) {
    const RadioData& d = radio_data();
    const std::size_t count = std::min<std::size_t>(d.channel_count, d.channels.size());
    std::vector<std::string> lines;
    lines.reserve(count + 1);
    bool new_placed = new_number < 0 || new_number > 99;
    for (std::size_t i = 0; i < count; ++i) {
        const Channel& ch = d.channels[i];
        if (!new_placed && ch.number > new_number) {
            lines.push_back(numbered(new_number, texts.fresh));
            new_placed = true;
        }
        if (ch.number == current) {
            lines.push_back(numbered(ch.number, texts.current));
        } else if (ch.is_scan == 1) {
            lines.push_back(numbered(ch.number, texts.scan));
        } else {
            std::string rest = channel_freq_text(ch.steps, ch.raster_6k25) + " ";
            if (ch.flag_c6 == 0) {
                rest += std::string(9, ' ');
            } else {
                const std::uint16_t offset = ch.tx_offset_index < d.tx_offsets.size() ? d.tx_offsets[ch.tx_offset_index]
                                                                                      : 0;
                rest += channel_freq_text(static_cast<std::uint16_t>(ch.steps + offset), ch.raster_6k25);
            }
            lines.push_back(numbered(ch.number, rest));
        }
    }
    if (!new_placed) lines.push_back(numbered(new_number, texts.fresh));
    return lines;
}

std::vector<std::string> tone_lines() {
    std::vector<std::string> lines;
    for (std::uint16_t tenths : kStandardTones) lines.push_back(tone_line(tenths / 10.0));
    const RadioData& d = radio_data();
    const std::size_t count = std::min<std::size_t>(d.subaudio_tone_count, d.subaudio_tones.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Compared in 1/80 Hz: a table value v is v * 10, a standard tone s
        // (in 1/10 Hz) is s * 8; 0.1 Hz is 8.
        const long value = static_cast<long>(d.subaudio_tones[i]) * 10;
        const bool standard = std::any_of(kStandardTones.begin(), kStandardTones.end(), [&](std::uint16_t s) {
            return std::labs(value - s * 8L) <= 8;
        });
        if (!standard) lines.push_back(tone_line(d.subaudio_tones[i] / 8.0));
    }
    return lines;
}

namespace {
template <std::size_t N>
std::vector<std::string> sequence_lines(const std::array<DigitSeq, N>& table, std::uint8_t count) {
    std::vector<std::string> lines;
    const std::size_t n = std::min<std::size_t>(count, N);
    for (std::size_t i = 0; i < n; ++i) lines.push_back(digits_to_text(table[i]));
    // put_menu makes option 0 current whatever the count, so even an empty table has to yield one
    // line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}
}  // namespace

std::vector<std::string> ack_lines() {
    const RadioData& d = radio_data();
    return sequence_lines(d.ack_seqs, d.ack_seq_count);
}

std::vector<std::string> fixed_call_lines() {
    const RadioData& d = radio_data();
    return sequence_lines(d.fixed_calls, d.fixed_call_count);
}

void put_menu(std::string_view title, const std::vector<std::string>& lines) {
    // The count restarts at 0 and rises only after an option is filled, so it does not cover
    // options left from a longer list before. Lines beyond MENU_OPTIONS_MAX are dropped without
    // notice.
    mmi_put_menu_number_options(0);
    mmi_put_menu_title(title);
    mmi_put_menu_rows(kRows);
    int count = 0;
    for (const std::string& line : lines) {
        if (count >= MENU_OPTIONS_MAX) break;
        // The line goes through "%s" so that a percent sign in it is not read as a format.
        mmi_put_menu_option_text(count, "%s", line.c_str());
        mmi_put_menu_option_destination(count, "none");
        mmi_put_menu_option_level(count, 1);
        mmi_put_menu_option_attribute(count, kit::shown);
        mmi_put_menu_number_options(++count);
    }
    mmi_put_menu_current_option(0);
}

void show_menu() {
    mmi_menu_window_build();
    mmi_menu_window_place();
}

}  // namespace channel_list
