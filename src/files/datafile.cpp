/*
 * Turns the shared data set of radio_data() into sectioned hexadecimal text and back. Writing
 * loads the band file, formats the complete text in memory and only then replaces the target.
 * Reading takes the whole file into memory, then picks one reader per section by the letter after
 * "@", and these readers store straight into the shared data set. The level and pair settings are
 * indexes in memory but table values in the file, so writing looks the values up and reading turns
 * them back into indexes once its loader has run. Failures travel upwards as message numbers, with
 * 0 for success.
 */
#include "files/datafile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "diag/write_message.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "radio/band.h"
#include "radio/band_scan.h"
#include "radio/fixed_block.h"

namespace {

// Also the fallback that data_file_write() hands to message_for() for a write fault of no
// particular kind.
constexpr int ERR_FILE = 302;
constexpr int ERR_NOT_DATA_FILE = 346;

// ---------------------------------------------------------------- writing

class Out {
public:
    // One call yields at most 127 characters, so this is for short numeric fields and headings;
    // long or free text goes through text() or raw().
    void put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buffer[128];
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        // vsnprintf returns the length the full result would have had, not what it stored. For a
        // result of 200 characters n is 200 while the buffer holds 127 and a NUL, so the length is
        // limited to 127; a negative n (a format error) adds nothing.
        if (n > 0) text_.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    // Copies the bytes without a format, so a "%" in a text stays as it is. The capacity bounds
    // the search for the NUL, so a field filled to its limit is not read beyond it.
    void text(const char* s, std::size_t capacity) {
        text_.append(s, strnlen(s, capacity));
        text_ += "\r\n";
    }
    void raw(const char* s) { text_ += s; }
    std::string& str() { return text_; }

private:
    std::string text_;
};

// The reader skips everything up to the "@", so the title line serves people only. A title must
// not contain "@" itself, or the reader would take the next character for a section letter.
void section(Out& out, const char* title, char letter) {
    out.put("\r\n -- %s :\r\n", title);
    out.put("\r\n@%c\r\n", letter);
}

// Writes every sequence of the table, not just the first `count`, because read_digit_seqs()
// expects the full table. Unused digits of a sequence are written too.
void write_digit_seqs(Out& out, std::uint8_t count, std::span<const DigitSeq> seqs) {
    out.put("%.2X\r\n", count);
    for (const DigitSeq& s : seqs) {
        out.put("%.2X ", s.length);
        for (std::size_t i = 0; i < kMaxSeqDigits; ++i) {
            out.put("%.2X ", s.digits[i]);
            // Breaks the row after the fifteenth digit. This is layout only: the reader takes the
            // digits one by one and does not look for the break.
            if (i == 14) out.raw("\r\n");
        }
        out.raw("\r\n");
    }
}

// The line break comes before tones 0, 8, 16 and so on, which also ends the line of the count
// written by the caller. The last row stays open, so the caller has to end it.
void write_tones(Out& out, std::span<const std::uint16_t> tones) {
    for (std::size_t i = 0; i < tones.size(); ++i) {
        if (i % 8 == 0) out.raw("\r\n");
        out.put("%.4X ", tones[i]);
    }
}

// The file holds the table value, not the index. An index above 2 is treated as 2, so the lookup
// stays within the first three entries.
std::uint8_t level_value(const RadioData& d) {
    return band_v_group(d.class_summary)[std::min<std::uint8_t>(d.level_index, 2)];
}

// The group stores its pairs side by side: pair index 1 gives element 2 for odd = 0 and element 3
// for odd = 1. With the index limited to 2, the highest element read is 5.
std::uint8_t pair_value(const RadioData& d, int odd) {
    return band_n_group(d.class_summary)[2 * std::min<std::uint8_t>(d.pair_index, 2) + odd];
}

// The @B section: the values of the fixed parameter block in the order of
// its table (radio/fixed_block.h), bytes as two hex digits, words as four.
void write_fixed_block(Out& out, const RadioData& d) {
    using fixed_block::FileValue;
    for (std::size_t position = 0; position < fixed_block::kFileCount; ++position) {
        const fixed_block::Field& f = fixed_block::kFields[fixed_block::kFileOrder[position]];
        switch (f.in_file) {
            case FileValue::byte: out.put("%.2hX", static_cast<unsigned short>(f.get(d))); break;
            case FileValue::level_value: out.put("%.2hX", static_cast<unsigned short>(level_value(d))); break;
            case FileValue::pair_odd: out.put("%.2hX", static_cast<unsigned short>(pair_value(d, 1))); break;
            case FileValue::pair_even: out.put("%.2hX", static_cast<unsigned short>(pair_value(d, 0))); break;
            case FileValue::word: out.put("%.4X", d.*f.word); break;
            // Zeros hold the place of the word; read_fixed_value() consumes a value there and
            // drops it.
            case FileValue::reserved_word: out.put("%.4X", 0u); break;
            case FileValue::none: break;
        }
        const bool line_end = std::find(std::begin(fixed_block::kFileLineEnds),
                                        std::end(fixed_block::kFileLineEnds),
                                        static_cast<int>(position)) != std::end(fixed_block::kFileLineEnds);
        out.raw(line_end ? "\r\n" : " ");
    }
}

}  // namespace

// The band tables must be loaded before this call, since the @B section takes its level and pair
// values from them. Tables are written at full size whatever their counts say, and the readers
// rely on that.
std::string data_file_format() {
    const RadioData& d = radio_data();
    Out out;

    section(out, "Administration data block", 'R');
    for (std::size_t i = 0; i < kAdminTextCount; ++i) {
        // The split between short and long texts must match read_r(), which applies the same
        // limits when it reads the lines back.
        out.text(d.admin_text[i].data(), i < kAdminShortCount ? kAdminShortMax : kAdminLongMax);
    }

    section(out, "Fixed parameter block", 'B');
    write_fixed_block(out, d);

    section(out, "Decoder-ID block", 'I');
    out.put("%.2X\r\n", d.decoder_id_count);
    for (const DecoderId& id : d.decoder_ids) {
        // Each digit is followed by a blank, the last one too. read_i() discards exactly that one
        // character before it reads the name, so dropping the blank here would cost the name its
        // first character.
        for (std::uint8_t digit : id.digits) out.put("%.2hX ", static_cast<unsigned short>(digit));
        out.text(id.name.data(), kDecoderNameMax);
    }

    section(out, "Channel data block", 'C');
    out.put("%.2X\r\n", d.channel_count);
    for (const Channel& c : d.channels) {
        out.put("%.2hX %.2hX %.2hX ",
                static_cast<unsigned short>(c.number),
                static_cast<unsigned short>(c.raster_6k25),
                static_cast<unsigned short>(c.channel_class));
        out.put("%.4X ", c.steps);
        out.put("%.2hX %.2hX %.2hX %.2hX %.2hX ",
                static_cast<unsigned short>(c.flag_c6),
                static_cast<unsigned short>(c.tx_offset_index),
                static_cast<unsigned short>(c.flag_c5),
                static_cast<unsigned short>(c.mode_index),
                static_cast<unsigned short>(c.is_scan));
        out.put("%.2hX\r\n", static_cast<unsigned short>(c.scan_index));
    }

    section(out, "Tx Offset block", 'O');
    // No line end after the count: the loop writes one before offset 0 and again before every
    // tenth offset.
    out.put("%.2X", d.tx_offset_count);
    for (std::size_t i = 0; i < d.tx_offsets.size(); ++i) {
        if (i % 10 == 0) out.raw("\r\n");
        out.put("%.4X ", d.tx_offsets[i]);
    }
    out.raw("\r\n");

    section(out, "Signalling mode block", 'M');
    out.put("%.2X\r\n", d.mode_count);
    for (const SignallingMode& m : d.signalling_modes) {
        out.put("%.2X %.2X %.2X %.2X %.2X %.2X %.2X %.2X %.2X %.2X\r\n",
                m.subaudio_a,
                m.subaudio_b,
                m.ack_index,
                m.fixed_call_index,
                m.fixed_call_on,
                m.flag_m05,
                m.flag_m16,
                m.flag_m15,
                m.ack_on,
                m.flag_m07);
    }

    section(out, "Scan sequence block", 'S');
    out.put("%.2X\r\n", d.scan_seq_count);
    for (const ScanSeq& s : d.scan_seqs) {
        out.put("%.2X %.2X ", s.length, s.priority_channel);
        for (std::uint8_t m : s.members) out.put("%.2X ", m);
        out.raw("\r\n");
    }

    section(out, "Acknowledge sequence block", 'A');
    write_digit_seqs(out, d.ack_seq_count, d.ack_seqs);

    section(out, "Fixed selective-call block", 'F');
    write_digit_seqs(out, d.fixed_call_count, d.fixed_calls);

    section(out, "Tone frequency block", 'T');
    out.put("%.2X", d.selcall_tone_count);
    write_tones(out, d.selcall_tones);
    // The leading line end closes the last row of the tones above, which write_tones() leaves
    // open.
    out.put("\r\n%.2X", d.subaudio_tone_count);
    write_tones(out, d.subaudio_tones);
    out.raw("\r\n");

    // The end mark contains no "@", so the search for a further section runs past it to the end of
    // the bytes.
    out.raw("\r\n\r\n ** END OF QW-MAV DATA **\r\n\r\n");
    // str() returns a reference, so without the move the whole text would be copied.
    return std::move(out.str());
}

namespace {

// The file the path names: an existing file matched without regard to case
// (or by the name the program shows for it), else the host form of a new one.
std::optional<std::string> resolve(std::string_view path) { return platform::host_path_for_writing(path); }

}  // namespace

// The band file is loaded before formatting because the text needs its values, and before the
// target is touched, so a band error leaves an existing file alone.
int data_file_write(std::string_view path) {
    auto target = resolve(path);
    if (!target || target->empty()) return ERR_FILE;
    if (int result = band_file_load()) return result;
    const std::string text = data_file_format();
    return write_msg::message_for(platform::write_file_atomically(*target, text), ERR_FILE);
}

// ---------------------------------------------------------------- reading

namespace {

// One number for each section, in the order data_file_format() writes them, so the message tells
// which section failed.
constexpr int ERR_R = 310, ERR_B = 311, ERR_I = 312, ERR_C = 313, ERR_O = 314, ERR_M = 315, ERR_S = 316, ERR_A = 317,
              ERR_F = 318, ERR_T = 319;

// A text line: up to the line feed, carriage returns dropped, characters
// beyond the capacity dropped. False when a NUL byte or the end of the bytes
// ends the line.
bool read_text_line(TextScanner& in, char* out, std::size_t capacity) {
    // `out` needs room for capacity + 1 bytes, as n can reach the capacity before the NUL is
    // added.
    std::size_t n = 0;
    bool complete = false;
    for (;;) {
        int c = in.get();
        if (c < 0 || c == 0) break;
        if (c == '\n') {
            complete = true;
            break;
        }
        if (c == '\r') continue;
        // Characters beyond the capacity are still consumed, so the next read starts on the next
        // line and not in the rest of this one.
        if (n < capacity) out[n++] = static_cast<char>(c);
    }
    out[n] = '\0';
    return complete;
}

// Reads up to `count` "%hx" values into `out` (each cut to 8 bits); false at
// the first value that cannot be converted.
bool read_bytes(TextScanner& in, std::uint8_t* const* out, std::size_t count) {
    // Values converted before a failure are already stored and stay.
    for (std::size_t i = 0; i < count; ++i) {
        auto v = in.read_hex();
        if (!v) return false;
        *out[i] = static_cast<std::uint8_t>(*v);
    }
    return true;
}

// Keeps the low eight bits: 1FF is read as FF.
std::optional<std::uint8_t> read_byte(TextScanner& in) {
    auto v = in.read_hex();
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}

// The width goes on to the scanner. Channel steps and tones are read with 4, the number of digits
// the writer gives them; offsets use the default.
std::optional<std::uint16_t> read_word(TextScanner& in, std::size_t width = 0) {
    auto v = in.read_hex(width);
    if (!v) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

// Band values of the @B section, held back because they can become indexes only after the band
// loader has run at the end of data_file_parse().
struct RawBand {
    bool read = false;
    std::uint8_t level = 0;
    std::uint8_t pair_odd = 0;
    std::uint8_t pair_even = 0;
};

// Expects all the texts, one per line; a last text without a line feed is refused.
int read_r(TextScanner& in, RadioData& d) {
    for (std::size_t i = 0; i < kAdminTextCount; ++i) {
        std::size_t cap = i < kAdminShortCount ? kAdminShortMax : kAdminLongMax;
        if (!read_text_line(in, d.admin_text[i].data(), cap)) return ERR_R;
    }
    return 0;
}

// One value of the @B section into the data set (or the band values kept
// for later); false when it cannot be converted.
bool read_fixed_value(TextScanner& in, const fixed_block::Field& f, RadioData& d, RawBand& raw) {
    using fixed_block::FileValue;
    // A value is consumed whatever the kind of the field, so that the scanner stays in step with
    // the file order even where the value is dropped.
    auto v = in.read_hex();
    if (!v) return false;
    const auto byte = static_cast<std::uint8_t>(*v);
    switch (f.in_file) {
        case FileValue::byte: f.ref(d) = byte; break;
        case FileValue::level_value: raw.level = byte; break;
        case FileValue::pair_odd: raw.pair_odd = byte; break;
        case FileValue::pair_even: raw.pair_even = byte; break;
        case FileValue::word: d.*f.word = static_cast<std::uint16_t>(*v); break;
        case FileValue::reserved_word:
        case FileValue::none: break;
    }
    return true;
}

// Covers positions from `from` up to but not including `to`, so read_b() can join two ranges at
// kFirstWord without reading a value twice.
bool read_fixed_values(TextScanner& in, std::size_t from, std::size_t to, RadioData& d, RawBand& raw) {
    for (std::size_t position = from; position < to; ++position)
        if (!read_fixed_value(in, fixed_block::kFields[fixed_block::kFileOrder[position]], d, raw)) return false;
    return true;
}

// The position of the first word of the section: the values before it are
// checked before any word is read.
constexpr std::size_t kFirstWord = [] {
    // Runs at compile time: if the table had no word field, the index would leave the array and
    // the build would stop.
    std::size_t position = 0;
    while (fixed_block::kFields[fixed_block::kFileOrder[position]].in_file != fixed_block::FileValue::word) ++position;
    return position;
}();

// Reads in two steps, so a bad tone set is refused before any word of the data set is overwritten.
int read_b(TextScanner& in, RadioData& d, RawBand& raw) {
    if (!read_fixed_values(in, 0, kFirstWord, d, raw)) return ERR_B;
    // The tone set is one of six; a larger value would index past the
    // tables that use it and could not be written as the radio's three bits.
    if (d.fp15_mode > 5) return ERR_B;
    // Mode 2 from a file is stored as 0, so it does not reach the data set's users from here.
    if (d.speaker_mode == 2) d.speaker_mode = 0;
    if (!read_fixed_values(in, kFirstWord, fixed_block::kFileCount, d, raw)) return ERR_B;
    // Set last, so that the band values count only after the complete section has been read.
    raw.read = true;
    return 0;
}

// The count of a table; a count beyond the table's size is refused, since
// nothing could use it without reading past the table.
bool read_count(TextScanner& in, std::uint8_t& count, std::size_t capacity) {
    // A count equal to the capacity is accepted. On refusal the old count stays in place.
    auto v = read_byte(in);
    if (!v || *v > capacity) return false;
    count = *v;
    return true;
}

// The count does not shorten the reading: every record of the table must be present, as the writer
// puts them all out. The other table readers work the same way.
int read_i(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.decoder_id_count, kMaxDecoderIds)) return ERR_I;
    for (DecoderId& id : d.decoder_ids) {
        for (std::uint8_t& digit : id.digits) {
            auto v = read_byte(in);
            if (!v) return ERR_I;
            digit = *v;
        }
        in.get();  // the blank after the fifth digit
        if (!read_text_line(in, id.name.data(), kDecoderNameMax)) return ERR_I;
    }
    return 0;
}

int read_c(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.channel_count, kMaxChannels)) return ERR_C;
    for (Channel& c : d.channels) {
        // The pointer lists follow the order of the file, which must match data_file_format(). The
        // step word stands between two runs of bytes, hence the two lists.
        std::uint8_t* head[] = {&c.number, &c.raster_6k25, &c.channel_class};
        if (!read_bytes(in, head, 3)) return ERR_C;
        auto steps = read_word(in, 4);
        if (!steps) return ERR_C;
        c.steps = *steps;
        std::uint8_t* tail[] = {&c.flag_c6, &c.tx_offset_index, &c.flag_c5, &c.mode_index, &c.is_scan, &c.scan_index};
        if (!read_bytes(in, tail, 6)) return ERR_C;
    }
    return 0;
}

int read_o(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.tx_offset_count, kMaxTxOffsets)) return ERR_O;
    for (std::uint16_t& offset : d.tx_offsets) {
        auto v = read_word(in);
        if (!v) return ERR_O;
        offset = *v;
    }
    return 0;
}

int read_m(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.mode_count, kMaxModes)) return ERR_M;
    for (SignallingMode& m : d.signalling_modes) {
        // Same order as the ten values the writer puts on each line; swapping two entries would
        // still read without an error but exchange their meaning.
        std::uint8_t* fields[] = {&m.subaudio_a,
                                  &m.subaudio_b,
                                  &m.ack_index,
                                  &m.fixed_call_index,
                                  &m.fixed_call_on,
                                  &m.flag_m05,
                                  &m.flag_m16,
                                  &m.flag_m15,
                                  &m.ack_on,
                                  &m.flag_m07};
        if (!read_bytes(in, fields, std::size(fields))) return ERR_M;
    }
    return 0;
}

int read_s(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.scan_seq_count, kMaxScanSeqs)) return ERR_S;
    for (ScanSeq& s : d.scan_seqs) {
        // The temporary array lives until the end of the full expression, so its pointers stay
        // valid during the call.
        if (!read_bytes(in, std::array<std::uint8_t*, 2>{&s.length, &s.priority_channel}.data(), 2)) return ERR_S;
        for (std::uint8_t& m : s.members) {
            auto v = read_byte(in);
            if (!v) return ERR_S;
            m = *v;
        }
        // A longer length would lead users of the sequence past its members. The check comes after
        // the values are stored, so a refused sequence has already replaced the old one.
        if (s.length > kMaxScanMembers) return ERR_S;
    }
    return 0;
}

// Shared by the @A and @F sections; `error` is the number of the calling section.
int read_digit_seqs(TextScanner& in, std::uint8_t& count, std::span<DigitSeq> seqs, bool calls, int error) {
    if (!read_count(in, count, seqs.size())) return error;
    for (DigitSeq& s : seqs) {
        auto length = read_byte(in);
        if (!length) return error;
        s.length = *length;
        for (std::uint8_t& digit : s.digits) {
            auto v = read_byte(in);
            if (!v) return error;
            digit = *v;
        }
        // Only fixed calls may exceed the digit limit, and only with the one value that marks a
        // call as not set; for acknowledge sequences that value is an error too.
        if (s.length > kMaxSeqDigits && !(calls && s.length == kCallNotSet)) return error;
    }
    return 0;
}

// One section holds two tables, each with its own count, so the second count is found only if the
// first table is complete.
int read_t(TextScanner& in, RadioData& d) {
    if (!read_count(in, d.selcall_tone_count, kMaxSelcallTones)) return ERR_T;
    for (std::uint16_t& tone : d.selcall_tones) {
        auto v = read_word(in, 4);
        if (!v) return ERR_T;
        tone = *v;
    }
    if (!read_count(in, d.subaudio_tone_count, kMaxSubaudioTones)) return ERR_T;
    for (std::uint16_t& tone : d.subaudio_tones) {
        auto v = read_word(in, 4);
        if (!v) return ERR_T;
        tone = *v;
    }
    return 0;
}

}  // namespace

// Sections may come in any order and unknown letters are passed over. A section that is absent
// leaves its part of the data set as it was.
int data_file_parse(std::span<const unsigned char> bytes, BandLoader load) {
    RadioData& d = radio_data();
    RawBand raw;
    TextScanner in(bytes);
    while (in.skip_past('@')) {
        int letter = in.get();
        if (letter < 0) break;
        // Drops the rest of the "@" line. If the letter read was itself the line feed, that line
        // is already over, and skipping would lose the next one.
        if (letter != '\n') in.skip_line();
        int err = 0;
        switch (letter) {
            case 'R': err = read_r(in, d); break;
            case 'B': err = read_b(in, d, raw); break;
            case 'I': err = read_i(in, d); break;
            case 'C': err = read_c(in, d); break;
            case 'O': err = read_o(in, d); break;
            case 'M': err = read_m(in, d); break;
            case 'S': err = read_s(in, d); break;
            case 'A': err = read_digit_seqs(in, d.ack_seq_count, d.ack_seqs, false, ERR_A); break;
            case 'F': err = read_digit_seqs(in, d.fixed_call_count, d.fixed_calls, true, ERR_F); break;
            case 'T': err = read_t(in, d); break;
            default: break;
        }
        if (err) return err;
    }
    // A null loader counts as success. The lookups below depend on the band tables, so loading
    // comes first and its error ends the reading.
    if (int err = load ? load() : 0) return err;
    if (raw.read) {
        // Only the even value of the pair is needed to find the index: data written with pair
        // index 1 holds elements 2 and 3 of the group, and element 2 is the one looked up.
        d.pair_index = static_cast<std::uint8_t>(band_pair_nearest(d.class_summary, raw.pair_even));
        d.level_index = static_cast<std::uint8_t>(band_level_nearest(d.class_summary, raw.level));
    }
    return 0;
}

int data_file_read(std::string_view path) {
    auto file = resolve(path);
    if (!file) return ERR_FILE;
    struct stat st {};
    // Refuses directories and other special files before opening, as opening a directory for
    // reading can succeed and fail only at the first read.
    if (::stat(file->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ERR_FILE;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return ERR_FILE;
    // Binary mode keeps all bytes as stored. The extra parentheses stop the line from being parsed
    // as a function declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ERR_FILE;
    // A file without the fixed parameter block (an empty file, or no data
    // file at all) is refused before anything of the data set changes.
    if (content.find("@B") == std::string::npos) return ERR_NOT_DATA_FILE;
    // Passed on as unsigned bytes, so characters above 7F in the texts do not turn negative, which
    // the readers take for the end of the input.
    return data_file_parse(std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
}
