// The sections of the report, a writer each. A section of one template
// fills the placeholders of its template: the values shown as they are come
// from the fixed parameter block's table (radio/fixed_block.h), each writer
// gives the values it computes. The multi-line sections print a line per
// channel or identity.
#include "screens/report_sections.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "radio/codes.h"
#include "radio/fixed_block.h"
#include "radio/values.h"

namespace report {

namespace {

using fixed_block::ReportSection;

// Texts of every single-template section; toneprt has a second one.
constexpr int kSectionText = 1;
// Used by write_tones in place of text 1 when fp15_mode is below 3.
constexpr int kTonesShortText = 2;
// Texts of the multi-line sections.
constexpr int kListHeader = 1;
constexpr int kChannelFreqLine = 2;
constexpr int kChannelScanLine = 3;
constexpr int kChannelTrailer = 4;
constexpr int kChannelContinued = 5;
// From here the numbers serve the lists with one line template (signalling and identities); the
// channel list has two line templates, so its trailer and continuation numbers are one higher.
constexpr int kListLine = 2;
constexpr int kListTrailer = 3;
constexpr int kListContinued = 4;
// Word texts of chprt.
constexpr int kWordOff = 10;    // a flag 0; 11 for 1
constexpr int kWordC5 = 12;     // flag_c5 0 and 1
// Three words, 14 to 16, directly followed by those of flag_c6; write_channels limits the class so
// that it stays within them.
constexpr int kWordClass = 14;  // channel_class 0, 1, 2
constexpr int kWordC6 = 17;     // flag_c6 0 and 1

// What a signalling line shows for a call or sequence it does not have.
constexpr std::string_view kNoSequence = "             ---              ";

// Table entries by an index read from the data set; an index outside the
// table gives an empty entry, never a read past it.
template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, std::size_t index) {
    // Static because a reference to it is returned and must outlive the call; value-initialised,
    // so plain number fields read as 0.
    static const T empty{};
    return index < N ? table[index] : empty;
}

// A channel with a mode index outside the table gets the empty mode, so its line still prints.
const SignallingMode& mode_of(const RadioData& d, const Channel& c) { return entry(d.signalling_modes, c.mode_index); }

// v(x): the value text of `x` for the placeholder being filled.
using ValueText = std::function<std::string(int)>;

// A section of one template: the table's values of `section` through their
// value texts, and `other(p, v)` for the placeholders the table leaves.
void settings_section(Pages& pages, std::string_view module, int number, ReportSection section,
                      const std::function<std::string(int, const ValueText&)>& other) {
    const RadioData& d = radio_data();
    // The parameter table is asked first, so a writer's `other` sees just the placeholders the
    // table does not hold. The value text depends on the placeholder too: value 2 at placeholder 3
    // is text 10000 + 300 + 2 = 10302.
    pages.single_section(module, number, [&](int p) -> std::string {
        const ValueText v = [&](int x) { return pages.value_text(module, p, x); };
        if (auto f = fixed_block::report_field(section, p)) return v(f->get(d));
        return other(p, v);
    });
}

// A multi-line section of one line template, a line for each of `entries` entries.
void one_line_list(Pages& pages, std::string_view module, int entries,
                   const std::function<std::string(int entry, int placeholder)>& value) {
    const int line = count_lines(pages.text(module, kListLine));
    // Lines of the whole list, from which list_section decides whether to start on a new page.
    // With a header of 4 lines, 10 entries of 1 line and a trailer of 2, the total is 16.
    const int total = count_lines(pages.text(module, kListHeader)) + entries * line +
                      count_lines(pages.text(module, kListTrailer));
    pages.list_section(
        module, {kListHeader, kListTrailer, kListContinued}, entries, [](int) { return kListLine; }, total, line, value);
}

}  // namespace

// ---- Sections of one template --------------------------------------------------

void write_admin(Pages& pages) {
    const RadioData& d = radio_data();
    pages.single_section(kAdmin, kSectionText, [&](int p) {
        // The placeholder number is the index of the administration text. The lower bound is
        // tested before the cast, since a negative number would become a huge index.
        return p >= 0 && p < static_cast<int>(kAdminTextCount) ? admin_string(d, static_cast<std::size_t>(p))
                                                               : std::string();
    });
}

void write_primary(Pages& pages) {
    const RadioData& d = radio_data();
    const auto computed = [&](int p, const ValueText&) {
        return p == 5 ? format_number("%2d", d.fp18_channel) : std::string();
    };
    settings_section(pages, kPrimary, kSectionText, ReportSection::primary, computed);
}

void write_user(Pages& pages) {
    // Nothing is computed here: a placeholder that the table does not hold prints as blanks.
    const auto computed = [](int, const ValueText&) { return std::string(); };
    settings_section(pages, kUser, kSectionText, ReportSection::user, computed);
}

void write_speaker(Pages& pages) {
    const RadioData& d = radio_data();
    // speaker_mode holds two values, one in each half of the byte. For 0x20 the low half is 0, so
    // placeholder 1 shows the text of 0 and placeholder 2 that of 2; for 0x21 placeholder 1 shows
    // the text of 1 and placeholder 2 stays blank.
    const int low = d.speaker_mode & 0x0F;
    const auto computed = [&](int p, const ValueText& v) -> std::string {
        switch (p) {
            // A non-zero fp12_low prints as a number, 5 giving " 20"; zero prints the value text
            // of 0 instead.
            case 0: return d.fp12_low != 0 ? format_number("%3d", 4 * d.fp12_low) : v(0);
            case 1: return v(low);
            case 2: return low != 0 ? std::string() : v(d.speaker_mode >> 4);
            default: return {};
        }
    };
    settings_section(pages, kSpeaker, kSectionText, ReportSection::speaker, computed);
}

void write_tones(Pages& pages) {
    const RadioData& d = radio_data();
    const auto computed = [&](int p, const ValueText&) -> std::string {
        if (p == 1) return format_number("%d", fp24_to_ms(d.fp24));
        if (p < 2 || p > 32) return {};
        const int k = p - 2;
        // Placeholders 2 to 32 stand for tones 0 to 30. The first 16 print without a look at the
        // count, which relies on print_report running this section from 16 tones on. With 20
        // tones, placeholder 21 shows tone 19 and 22 is blank.
        if (p <= 17 || k < d.selcall_tone_count)
            return format_number("%4d", d.selcall_tones[static_cast<std::size_t>(k)]);
        return {};
    };
    settings_section(pages, kTones, d.fp15_mode < 3 ? kTonesShortText : kSectionText, ReportSection::tones, computed);
}

void write_decoder(Pages& pages) {
    const RadioData& d = radio_data();
    std::uint8_t first = 0, following = 0;
    // Bit 7 of first_tone tells where both values come from: set, they are the low 7 bits of
    // first_tone and first_sub; clear, first_values_compute supplies them. Stored 0x8C gives 12,
    // printed below as " 120".
    if (d.first_tone & 0x80) {
        first = d.first_tone & 0x7F;
        following = d.first_sub & 0x7F;
    } else {
        first_values_compute(first, following);
    }
    // code_b needs both a mode that counts in sum_m16 and the value 3 in one of the two fields;
    // otherwise its place is blanked.
    const bool code_b_shown = d.sum_m16 != 0 && (d.fp09_b67 == 3 || d.fp10_b67 == 3);
    const auto computed = [&](int p, const ValueText& v) -> std::string {
        switch (p) {
            case 0: return d.sum_m16 != 0 ? v(d.fp03_b6) : std::string("   ");
            case 3: return code_b_shown ? digits_to_text(d.code_b, 5) : std::string("   ");
            case 4: return digits_to_text(d.decoder_ids[0].digits, 5);
            case 5: return v(pattern_index());
            case 6: return v((d.first_tone & 0x80) ? 1 : 0);
            case 7: return format_number("%4d", first * 10);
            case 8: return format_number("%4d", following * 10);
            default: return {};
        }
    };
    settings_section(pages, kDecoder, kSectionText, ReportSection::decoder, computed);
}

void write_encoder(Pages& pages) {
    const RadioData& d = radio_data();
    // Any one of the three sums is enough to show code_c, but fp08_b5 equal to 1 hides it in every
    // case.
    const bool code_c_shown = (d.sum_m05 != 0 || d.sum_fixed_call_on != 0 || d.sum_m07 != 0) && d.fp08_b5 != 1;
    const auto computed = [&](int p, const ValueText&) -> std::string {
        switch (p) {
            case 4: return code_c_shown ? digits_to_text(d.code_c, 5) : std::string("   ");
            case 5:
                return d.fixed_call_count != 0 && d.sum_m07 != 0 ? digits_to_text(d.fixed_calls[0])
                                                                 : std::string("   ");
            default: return {};
        }
    };
    settings_section(pages, kEncoder, kSectionText, ReportSection::encoder, computed);
}

void write_scanning(Pages& pages) {
    const RadioData& d = radio_data();
    const auto computed = [&](int p, const ValueText& v) -> std::string {
        // The level has a meaning on paper just when scan_no_priority is not 0; otherwise three
        // blanks cover the placeholder.
        if (p == 0) return d.scan_no_priority != 0 ? v(d.level_index) : std::string("   ");
        return {};
    };
    settings_section(pages, kScanning, kSectionText, ReportSection::scanning, computed);
}

void write_emergency(Pages& pages) {
    const RadioData& d = radio_data();
    // Two placeholders are computed: the channel number right-aligned in two places and the tone
    // without padding, which fill_template then fills up to 3 characters.
    const auto computed = [&](int p, const ValueText&) -> std::string {
        switch (p) {
            case 0: return format_number("%2d", d.fp19_channel);
            case 3: return format_number("%d", d.special_tone);
            default: return {};
        }
    };
    settings_section(pages, kEmergency, kSectionText, ReportSection::emergency, computed);
}

// ---- Multi-line sections -------------------------------------------------------

void write_channels(Pages& pages) {
    const RadioData& d = radio_data();
    // The count comes from the data set; limiting it to the table size keeps every channels[i]
    // below within bounds.
    const int count = std::min<int>(d.channel_count, kMaxChannels);
    const int freq_lines = count_lines(pages.text(kChannels, kChannelFreqLine));
    const int scan_lines = count_lines(pages.text(kChannels, kChannelScanLine));
    int freq_channels = 0;
    for (int i = 0; i < count; ++i)
        if (d.channels[static_cast<std::size_t>(i)].is_scan != 1) ++freq_channels;
    // Frequency and scan lines may differ in height, so they are counted apart: a header of 5, 8
    // one-line channels, 2 scan sequences of 2 lines and a trailer of 1 make 18. The total decides
    // just whether the section starts on a new page; later breaks go by the taller of the two
    // lines.
    const int total = count_lines(pages.text(kChannels, kListHeader)) + freq_lines * freq_channels +
                      scan_lines * d.scan_seq_count + count_lines(pages.text(kChannels, kChannelTrailer));

    // Texts 10 to 18, read once for the whole list because each line uses several of them. word()
    // does not check its number, so callers must stay within that range.
    std::array<std::string, 9> words;
    for (int w = 0; w < 9; ++w) words[static_cast<std::size_t>(w)] = pages.text(kChannels, kWordOff + w);
    auto word = [&](int number) { return words[static_cast<std::size_t>(number - kWordOff)]; };
    auto flag = [&](std::uint8_t f) { return word(f ? kWordOff + 1 : kWordOff); };

    pages.list_section(
        kChannels,
        {kListHeader, kChannelTrailer, kChannelContinued},
        count,
        [&](int i) {
            // This test must agree with the one that counts freq_channels above, or the total
            // would not fit the lines printed.
            return d.channels[static_cast<std::size_t>(i)].is_scan == 1 ? kChannelScanLine : kChannelFreqLine;
        },
        total,
        std::max(freq_lines, scan_lines),
        [&](int i, int p) -> std::string {
            const Channel& c = d.channels[static_cast<std::size_t>(i)];
            const SignallingMode& m = mode_of(d, c);
            const bool tx = c.flag_c6 != 0;
            // Looked up for every channel, also for one that is not a scan entry; an index outside
            // the table gives the empty sequence.
            const ScanSeq& scan = entry(d.scan_seqs, c.scan_index);
            switch (p) {
                case 0: return format_number("%2d", c.number);
                case 1: return channel_freq_text(c.steps, c.raster_6k25);
                case 2: {
                    // Nine blanks, not an empty string: fill_template pads to 3 characters and
                    // would leave the rest of the template's field standing.
                    if (!tx) return std::string(9, ' ');
                    // The sum is cut to 16 bits, so it wraps at 65536: 65530 steps plus an offset
                    // of 10 give 4.
                    const auto steps = static_cast<std::uint16_t>(c.steps + entry(d.tx_offsets, c.tx_offset_index));
                    return channel_freq_text(steps, c.raster_6k25);
                }
                // This and the other flags that depend on tx read as off when flag_c6 is 0,
                // whatever the signalling mode holds.
                case 3: return tx ? flag(m.flag_m15) : word(kWordOff);
                case 4: return flag(m.flag_m16);
                case 5: return tx ? flag(m.fixed_call_on) : word(kWordOff);
                case 6: return tx ? flag(m.flag_m05) : word(kWordOff);
                case 7: return flag(m.ack_on);
                case 8: return subaudio_to_text(entry(d.subaudio_tones, m.subaudio_a));
                case 9: return subaudio_to_text(entry(d.subaudio_tones, m.subaudio_b));
                case 10: return word(kWordC5 + (c.flag_c5 ? 1 : 0));
                // Classes above 2 share the last class word, 16. Without the limit class 3 would
                // reach 17, the first word of flag_c6.
                case 11: return word(kWordClass + std::min<int>(c.channel_class, 2));
                case 12: return word(kWordC6 + (tx ? 1 : 0));
                case 13: return tx ? flag(m.flag_m07) : word(kWordOff);
                case 20: return pages.value_text(kChannels, p, d.scan_no_priority);
                case 21:
                    // Four blanks take the same width as a formatted channel such as "( 7)".
                    return scan.priority_channel == kNoChannel ? std::string("    ")
                                                               : format_number("(%2d)", scan.priority_channel);
                default:
                    if (p >= 22 && p <= 31) {
                        // Ten places for members: placeholder 25 is member 3. The length comes
                        // from the data set, so the index is tested against the array size as
                        // well.
                        const int member = p - 22;
                        if (member < scan.length && member < static_cast<int>(kMaxScanMembers))
                            return format_number("%2d", scan.members[static_cast<std::size_t>(member)]);
                        return "   ";
                    }
                    return {};
            }
        });
}

void write_signalling(Pages& pages) {
    const RadioData& d = radio_data();
    const int count = std::min<int>(d.channel_count, kMaxChannels);
    one_line_list(pages, kSignalling, count, [&](int i, int p) -> std::string {
        const Channel& c = d.channels[static_cast<std::size_t>(i)];
        const SignallingMode& m = mode_of(d, c);
        // True for every channel that is not a scan entry; a scan entry shows kNoSequence in both
        // columns, whatever its mode says.
        const bool position = c.is_scan != 1;
        switch (p) {
            case 0: return format_number("%2d", c.number);
            case 1:
                return position && c.flag_c6 == 1 && m.fixed_call_on == 1
                           ? digits_to_text(entry(d.fixed_calls, m.fixed_call_index))
                           : std::string(kNoSequence);
            case 2:
                // Needs no flag_c6, unlike the fixed call above: the acknowledge sequence depends
                // on the mode's ack_on alone.
                return position && m.ack_on == 1 ? digits_to_text(entry(d.ack_seqs, m.ack_index))
                                                 : std::string(kNoSequence);
            default: return {};
        }
    });
}

void write_identities(Pages& pages) {
    const RadioData& d = radio_data();
    // Entry 0, the radio's own identity, stands in the decoder section.
    const int count = std::min<int>(d.decoder_id_count, kMaxDecoderIds) - 1;
    one_line_list(pages, kIdentities, count, [&](int i, int p) -> std::string {
        // Entries are shifted by one past the radio's own identity, and so is the printed number:
        // with 5 identities, 4 lines numbered 1 to 4 show decoder_ids[1] to [4].
        const DecoderId& id = d.decoder_ids[static_cast<std::size_t>(i + 1)];
        switch (p) {
            case 0: return format_number("%2d", i + 1);
            // The name may fill its field without a closing NUL, so its length is bounded.
            case 1: return bounded(id.name.data(), kDecoderNameMax);
            case 2: return digits_to_text(id.digits, 5);
            default: return {};
        }
    });
}

// ---- Conditions ------------------------------------------------------------------

bool signalling_of_some_channel(const RadioData& d) {
    // Looks at the same channels as write_signalling, with the same limit to the table size. Scan
    // entries count here too, although their lines show no sequence.
    for (std::size_t i = 0; i < d.channel_count && i < kMaxChannels; ++i) {
        const SignallingMode& m = mode_of(d, d.channels[i]);
        if (m.ack_on == 1 || m.fixed_call_on == 1) return true;
    }
    return false;
}

// Decides whether the scanning section prints: one channel with is_scan equal to 1 is enough, and
// an empty channel list gives false.
bool some_scan_position(const RadioData& d) {
    for (std::size_t i = 0; i < d.channel_count && i < kMaxChannels; ++i)
        if (d.channels[i].is_scan == 1) return true;
    return false;
}

}  // namespace report
