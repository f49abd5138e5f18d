// The fixed parameter block (image bytes 2 to 33, the @B section of a data
// file), declared once: every value of the block with where the image keeps
// it, where the data file writes it, what a person calls it, where the
// printed report shows it and where zaftool show's summary does. The image
// codec, the data file, the difference lister (radio/differences.cpp), the
// report and zaftool show loop over this table, so that a field is added or
// moved in one place.
//
// Rows stand in the order a person reads them (by the screen that sets
// them); `file` gives the position in the data file. A row without a label
// belongs to the labelled row before it (the further digits of a code) or
// is not shown. Plain image fields (`mask` not 0) are read and written the
// same way by the table; the others are the codec's own work (tone
// positions, the tone set's three bits, channel positions, the user function
// nibbles, the band values) and their `byte` says only where they live.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "radio/radio_data.h"

namespace fixed_block {

// How the data file holds a value.
enum class FileValue : std::uint8_t {
    none,           // not in the data file
    byte,           // the byte member, two hex digits
    word,           // the 16-bit member, four hex digits
    level_value,    // the @V value of level_index in the band's table
    pair_odd,       // the odd @N value of pair_index
    pair_even,      // the even @N value of pair_index
    reserved_word,  // 0000, dropped on reading
};

// How a person reads a value (the difference lister; zaftool show's summary
// words some kinds its own way).
enum class Shown : std::uint8_t {
    number,
    band,             // "146 to 174 MHz"
    channel_class,    // 0 to 2, or "mixed"
    in_use,           // "in use" or "off"
    summary,          // "none", "all", "some"
    milliseconds,     // the tone length in 1/480 s, shown in ms
    code_c,           // the five digits of code C together
    code_b,           // the five digits of code B together
    repeat_digit,     // "A" or "0"
    wildcards,        // "X" for each wildcard digit, "-" for the others
    by_hand,          // bit 7 of first_tone: "Yes" or "No"
    first_tone,       // the decoder's first tone length in ms (no member)
    following_tones,  // the decoder's following tone lengths in ms (no member)
    hertz,            // the 16-bit member in Hz
    user_function,    // the kind of a key's user function (the lister gives its number)
    band_identity,    // band_id1 and band_id2 (no member)
};

// The section of the printed report that shows a value as it is, through
// the section's table of value texts.
enum class ReportSection : std::uint8_t { none, primary, user, speaker, tones, decoder, encoder, scanning, emergency };

using ByteRef = std::uint8_t& (*)(RadioData&);

template <std::uint8_t RadioData::*Member>
std::uint8_t& member(RadioData& d) {
    return d.*Member;
}
template <auto Array, std::size_t Index>
std::uint8_t& element(RadioData& d) {
    return (d.*Array)[Index];
}

struct Field {
    const char* label;               // the screen, then the setting; nullptr: see above
    ByteRef byte_ref;                // the byte member, or nullptr
    std::uint16_t RadioData::*word;  // the 16-bit member, or nullptr
    int byte;                        // image byte, -1 when the image does not keep it
    int shift;                       // the plain field's lowest bit
    std::uint8_t mask;               // the plain field's width; 0: not a plain field
    int file;                        // position in the data file's @B section, -1 none
    FileValue in_file;
    Shown shown;
    ReportSection report = ReportSection::none;
    int report_place = -1;  // the placeholder of the report's section
    // zaftool show's summary: the line that shows the value (-1: none), and
    // the words before it: the heading of the line for its first value,
    // words in front of a further one (a line's values in the table's order,
    // joined by ", ").
    int summary_line = -1;
    const char* summary_words = nullptr;

    // The row, shown by the report at `place` of `section`.
    constexpr Field in_report(ReportSection section, int place) const {
        Field f = *this;
        f.report = section;
        f.report_place = place;
        return f;
    }
    // The row, shown on line `line` of zaftool show's summary after `words`.
    constexpr Field in_summary(int line, const char* words) const {
        Field f = *this;
        f.summary_line = line;
        f.summary_words = words;
        return f;
    }
    std::uint8_t get(const RadioData& d) const { return byte_ref(const_cast<RadioData&>(d)); }
    std::uint8_t& ref(RadioData& d) const { return byte_ref(d); }
    constexpr bool plain() const { return mask != 0; }
};

using RD = RadioData;
inline constexpr std::uint16_t RD::*kNoWord = nullptr;

// A plain image field, also a byte of the data file.
constexpr Field plain_field(const char* label, ByteRef ref, int byte, int shift, std::uint8_t mask, int file,
                            Shown shown = Shown::number) {
    return {label, ref, kNoWord, byte, shift, mask, file, FileValue::byte, shown};
}
// A byte of the data file that the codec converts (or that the image lacks: byte -1).
constexpr Field byte_field(const char* label, ByteRef ref, int byte, int file, Shown shown = Shown::number) {
    return {label, ref, kNoWord, byte, 0, 0, file, FileValue::byte, shown};
}

inline constexpr Field kFields[] = {
    plain_field("Primary: band", member<&RD::band>, 11, 6, 3, 0, Shown::band)
        .in_report(ReportSection::primary, 0)
        .in_summary(0, "Band"),
    byte_field("Primary: channel class", member<&RD::class_summary>, -1, 1, Shown::channel_class)
        .in_report(ReportSection::primary, 2)
        .in_summary(1, "Channel class"),
    byte_field("Primary: start channel", member<&RD::fp18_channel>, 18, 47).in_summary(2, "Start channel"),
    plain_field("Primary: start channel fixed or last used", member<&RD::fp09_b5>, 9, 5, 1, 48)
        .in_report(ReportSection::primary, 16),
    plain_field("Primary: radio option 1", member<&RD::fp04_b7>, 4, 7, 1, 3).in_report(ReportSection::primary, 1),
    plain_field("Primary: radio option 3", member<&RD::fp04_b6>, 4, 6, 1, 4).in_report(ReportSection::primary, 4),
    plain_field("Primary: Y groups", member<&RD::fp08_b5>, 8, 5, 1, 2).in_report(ReportSection::primary, 15),
    plain_field("Primary: radio option 2", member<&RD::fp14_b67>, 14, 6, 3, 5).in_report(ReportSection::primary, 3),
    byte_field("Primary: signalling", member<&RD::signalling_used>, -1, 6, Shown::in_use)
        .in_report(ReportSection::primary, 6)
        .in_summary(5, "Signalling"),
    byte_field("Primary: call decoder", member<&RD::sum_m16>, -1, 10, Shown::summary)
        .in_report(ReportSection::primary, 9),
    byte_field("Primary: acknowledge", member<&RD::sum_ack_on>, -1, 8, Shown::summary)
        .in_report(ReportSection::primary, 7),
    byte_field("Primary: call encoder", member<&RD::sum_m15>, -1, 9, Shown::summary)
        .in_report(ReportSection::primary, 8),
    byte_field("Primary: fixed call", member<&RD::sum_fixed_call_on>, -1, 11, Shown::summary)
        .in_report(ReportSection::primary, 10),
    byte_field("Primary: group call", member<&RD::sum_m05>, -1, 12, Shown::summary)
        .in_report(ReportSection::primary, 11),
    byte_field("Primary: status call", member<&RD::sum_m07>, -1, 13, Shown::summary)
        .in_report(ReportSection::primary, 14),
    byte_field("Primary: sub-audio tones", member<&RD::subaudio_used>, -1, 14, Shown::in_use)
        .in_report(ReportSection::primary, 12)
        .in_summary(5, "sub-audio tones"),
    plain_field("Primary: sub-audio option", member<&RD::fp07_b7>, 7, 7, 1, 53).in_report(ReportSection::primary, 13),
    byte_field("Tone system: tone set", member<&RD::fp15_mode>, 15, 7).in_report(ReportSection::tones, 0),
    plain_field("Tone system: tone length", member<&RD::fp24>, 24, 0, 0xFF, 35, Shown::milliseconds)
        .in_summary(3, "Tone length"),
    plain_field("Encoder: encoder option 1", member<&RD::fp06_b6>, 6, 6, 1, 38).in_report(ReportSection::encoder, 0),
    plain_field("Encoder: encoder option 2", member<&RD::fp07_b6>, 7, 6, 1, 36).in_report(ReportSection::encoder, 1),
    plain_field("Encoder: encoder option 3", member<&RD::fp12_b67>, 12, 6, 3, 37).in_report(ReportSection::encoder, 2),
    plain_field("Encoder: encoder option 4", member<&RD::fp13_b67>, 13, 6, 3, 39).in_report(ReportSection::encoder, 3),
    byte_field("Encoder: code C", element<&RD::code_c, 0>, 13, 40, Shown::code_c),
    byte_field(nullptr, element<&RD::code_c, 1>, 14, 41),
    byte_field(nullptr, element<&RD::code_c, 2>, 15, 42),
    byte_field(nullptr, element<&RD::code_c, 3>, 16, 43),
    byte_field(nullptr, element<&RD::code_c, 4>, 17, 44),
    plain_field("Decoder: repeat digit", member<&RD::fp03_b6>, 3, 6, 1, 27, Shown::repeat_digit),
    plain_field("Decoder: decoder selection 1", member<&RD::fp09_b67>, 9, 6, 3, 33).in_report(ReportSection::decoder, 1),
    plain_field("Decoder: decoder selection 2", member<&RD::fp10_b67>, 10, 6, 3, 34)
        .in_report(ReportSection::decoder, 2),
    byte_field("Decoder: code B", element<&RD::code_b, 0>, 7, 28, Shown::code_b),
    byte_field(nullptr, element<&RD::code_b, 1>, 8, 29),
    byte_field(nullptr, element<&RD::code_b, 2>, 9, 30),
    byte_field(nullptr, element<&RD::code_b, 3>, 10, 31),
    byte_field(nullptr, element<&RD::code_b, 4>, 11, 32),
    plain_field("Decoder: wildcard digits", element<&RD::id_wildcard, 0>, 2, 5, 1, 55, Shown::wildcards),
    plain_field(nullptr, element<&RD::id_wildcard, 1>, 3, 5, 1, 56),
    plain_field(nullptr, element<&RD::id_wildcard, 2>, 4, 5, 1, 57),
    plain_field(nullptr, element<&RD::id_wildcard, 3>, 5, 5, 1, 58),
    plain_field(nullptr, element<&RD::id_wildcard, 4>, 6, 5, 1, 59),
    byte_field("Decoder: tone lengths set by hand", member<&RD::first_tone>, 32, 64, Shown::by_hand),
    byte_field(nullptr, member<&RD::first_sub>, 33, 65),
    // As the decoder screen shows them: set by hand, or as writing the image computes them.
    {"Decoder: first tone", nullptr, kNoWord, -1, 0, 0, -1, FileValue::none, Shown::first_tone},
    {"Decoder: following tones", nullptr, kNoWord, -1, 0, 0, -1, FileValue::none, Shown::following_tones},
    byte_field("User functions: key 1", element<&RD::user_function, 0>, 22, 18, Shown::user_function)
        .in_report(ReportSection::user, 0)
        .in_summary(4, "User functions"),
    byte_field("User functions: key 2", element<&RD::user_function, 1>, 22, 19, Shown::user_function)
        .in_report(ReportSection::user, 1)
        .in_summary(4, ""),
    byte_field("User functions: key 3", element<&RD::user_function, 2>, 21, 20, Shown::user_function)
        .in_report(ReportSection::user, 2)
        .in_summary(4, ""),
    byte_field("User functions: key 4", element<&RD::user_function, 3>, 21, 21, Shown::user_function)
        .in_report(ReportSection::user, 3)
        .in_summary(4, ""),
    byte_field("Speaker: key holds or switches", member<&RD::speaker_mode>, 21, 45),
    Field{"Emergency: special tone", nullptr, &RadioData::special_tone, -1, 0, 0, 52, FileValue::word, Shown::hertz}
        .in_summary(6, "Special tone"),
    plain_field("Scanner: no priority channel", member<&RD::scan_no_priority>, 7, 5, 1, 15)
        .in_report(ReportSection::scanning, 2),
    byte_field("Emergency: emergency channel", member<&RD::fp19_channel>, 19, 49),
    plain_field("Emergency: send a selective call", member<&RD::fp02_b7>, 2, 7, 1, 50)
        .in_report(ReportSection::emergency, 1),
    plain_field("Emergency: repeat the call", member<&RD::fp02_b6>, 2, 6, 1, 51).in_report(ReportSection::emergency, 2),
    plain_field("User functions: call tone", member<&RD::fp03_b7>, 3, 7, 1, 22).in_report(ReportSection::user, 6),
    plain_field("User functions: busy channel lockout", member<&RD::fp05_b7>, 5, 7, 1, 25)
        .in_report(ReportSection::user, 7),
    plain_field("User functions: transmit time limit", member<&RD::fp05_b6>, 5, 6, 1, 23)
        .in_report(ReportSection::user, 5),
    plain_field("User functions: key beep", member<&RD::fp06_b7>, 6, 7, 1, 24).in_report(ReportSection::user, 4),
    plain_field("User functions: low battery warning", member<&RD::fp08_b6>, 8, 6, 1, 26)
        .in_report(ReportSection::user, 8),
    // Five bits read, six written: see the codec.
    byte_field("Speaker: open for", member<&RD::fp12_low>, 12, 46),
    plain_field("Scanner: scan delay", member<&RD::fp25_low>, 25, 0, 0x0F, 17).in_report(ReportSection::scanning, 1),
    {"Scanner: scan level", member<&RD::level_index>, kNoWord, 25, 0, 0, 16, FileValue::level_value, Shown::number},
    Field{"Speaker: volume", member<&RD::pair_index>, kNoWord, 31, 0, 0, 63, FileValue::pair_even, Shown::number}
        .in_report(ReportSection::speaker, 3),
    {nullptr, member<&RD::pair_index>, kNoWord, 30, 0, 0, 62, FileValue::pair_odd, Shown::number},
    {"Other: band identity", nullptr, kNoWord, 26, 0, 0, -1, FileValue::none, Shown::band_identity},
    byte_field("Other: reserved byte", member<&RD::reserved_b55>, -1, 54),
    {nullptr, nullptr, kNoWord, -1, 0, 0, 60, FileValue::reserved_word, Shown::number},
    {nullptr, nullptr, kNoWord, -1, 0, 0, 61, FileValue::reserved_word, Shown::number},
};

inline constexpr std::size_t kFieldCount = std::size(kFields);

// The data file's @B section, value by value.
inline constexpr std::size_t kFileCount = [] {
    std::size_t n = 0;
    for (const Field& f : kFields) n += f.file >= 0 ? 1 : 0;
    return n;
}();

// Indexes into kFields in the order of the data file.
inline constexpr std::array<std::size_t, kFileCount> kFileOrder = [] {
    std::array<std::size_t, kFileCount> order{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kFields[i].file >= 0) order[static_cast<std::size_t>(kFields[i].file)] = i;
    return order;
}();

// The data file ends a line of the section after these positions.
inline constexpr int kFileLineEnds[] = {15, 31, 47, 61, 65};

namespace detail {
constexpr bool file_positions_distinct() {
    std::array<bool, kFieldCount> seen{};
    for (const Field& f : kFields) {
        if (f.file < 0) continue;
        if (static_cast<std::size_t>(f.file) >= kFileCount || seen[static_cast<std::size_t>(f.file)]) return false;
        seen[static_cast<std::size_t>(f.file)] = true;
    }
    return true;
}
constexpr bool plain_fields_apart() {
    std::array<std::uint8_t, 34> used{};
    for (const Field& f : kFields) {
        if (!f.plain()) continue;
        if (f.byte < 2 || f.byte > 33) return false;
        const auto bits = static_cast<std::uint8_t>(f.mask << f.shift);
        if ((used[static_cast<std::size_t>(f.byte)] & bits) != 0) return false;
        used[static_cast<std::size_t>(f.byte)] |= bits;
    }
    return true;
}
// (Whether a row has its byte member is not checked here: the address of a
// function is no constant expression under the sanitizers.)
constexpr bool file_values_have_members() {
    for (const Field& f : kFields) {
        if (f.in_file == FileValue::word && !f.word) return false;
        if ((f.in_file == FileValue::none) != (f.file < 0)) return false;
    }
    return true;
}
}  // namespace detail

namespace detail {
constexpr bool report_places_distinct() {
    for (std::size_t i = 0; i < kFieldCount; ++i)
        for (std::size_t k = i + 1; k < kFieldCount; ++k)
            if (kFields[i].report != ReportSection::none && kFields[i].report == kFields[k].report &&
                kFields[i].report_place == kFields[k].report_place)
                return false;
    return true;
}
}  // namespace detail

// The lines of zaftool show's summary.
inline constexpr int kSummaryLines = [] {
    int n = 0;
    for (const Field& f : kFields) n = f.summary_line >= n ? f.summary_line + 1 : n;
    return n;
}();

namespace detail {
// Every line from the first to the last has values, the first with a heading.
// Indices rather than pointers: the sanitizers' builds do not take a
// comparison of a pointer into the table as a constant.
constexpr bool summary_lines_headed() {
    for (int line = 0; line < kSummaryLines; ++line) {
        std::size_t first = kFieldCount;
        for (std::size_t i = 0; i < kFieldCount && first == kFieldCount; ++i)
            if (kFields[i].summary_line == line) first = i;
        if (first == kFieldCount) return false;
        const char* words = kFields[first].summary_words;
        if (words == nullptr || words[0] == '\0') return false;
    }
    return true;
}
}  // namespace detail

// The row the report shows at `place` of `section`, or nullptr.
constexpr const Field* report_field(ReportSection section, int place) {
    for (const Field& f : kFields)
        if (f.report == section && f.report_place == place) return &f;
    return nullptr;
}

static_assert(detail::report_places_distinct(), "one value for each place of the report");
static_assert(detail::summary_lines_headed(), "each line of show's summary has values, the first with a heading");
static_assert(detail::file_positions_distinct(), "each data file position once, with none left out");
static_assert(detail::plain_fields_apart(), "plain image fields inside bytes 2 to 33, no two on one bit");
static_assert(detail::file_values_have_members(), "every word of the data file has its member");

}  // namespace fixed_block
