// show: a data file or an image, printed for a person. The headings carry
// the units of the values under them; no line ends in blanks.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "radio/band.h"
#include "radio/codes.h"
#include "radio/fixed_block.h"
#include "radio/values.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// What show prints, gathered first so that every line can lose the blanks
// that padding leaves at its end.
std::string g_out;

// Formats twice: the first pass with a null buffer only measures, the second writes into a string
// of that size, so a line has no length limit. A va_list is used up by one pass, hence the copy
// taken before it. The attribute lets the compiler check the arguments against the format.
[[gnu::format(printf, 1, 2)]] void out(const char* format, ...) {
    va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    // An empty result or a negative one (a formatting error) adds nothing. The extra byte below is
    // for the terminator vsnprintf writes; append takes only n bytes, so no NUL gets into g_out.
    if (n > 0) {
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        g_out.append(text.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
}

// Blanks and tabs are dropped only when a line end arrives, so those inside a line stay. Text
// after the last line end goes out as it is, blanks included; print_data_set ends its lines, which
// leaves nothing over there.
void print_without_trailing_blanks(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        line.clear();
    }
    std::fputs(line.c_str(), stdout);
}

// The user function kinds by the names the user function screen gives them.
std::string user_function_name(std::uint8_t kind) {
    // The position in the list is the stored kind, so the order must stay. Kind 8 gives "Monitor",
    // kind 9 falls through to "kind 9".
    static constexpr const char* names[] = {"None",
                                            "Fixed call",
                                            "Group call",
                                            "Loudspeaker",
                                            "Scan",
                                            "Scan and loudspeaker",
                                            "Status call",
                                            "Emergency",
                                            "Monitor"};
    if (kind < std::size(names)) return names[kind];
    return "kind " + std::to_string(kind);
}

// The field may fill its whole capacity without a terminating NUL, so the length is searched for
// only up to `capacity`.
std::string text_of(const char* cp437, std::size_t capacity) {
    return platform::cp437_to_utf8(std::string(cp437, strnlen(cp437, capacity)));
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The index must lie below both the stated count and the size of the array, otherwise "?" is
// shown. An entry of 0 shows as "-", which keeps an empty entry apart from a bad index.
std::string tone_text(std::uint8_t index) {
    const RadioData& d = radio_data();
    if (index >= d.subaudio_tone_count || index >= d.subaudio_tones.size()) return "?";
    std::uint16_t v = d.subaudio_tones[index];
    return v == 0 ? std::string("-") : subaudio_to_text(v);
}

// A fixed call of length 0 is the special "!" form; an acknowledge sequence
// of length 0 is empty.
std::string sequence_text(const DigitSeq& s, bool call) {
    if (call && s.length == kCallNotSet) return "(not set)";
    if (!call && s.length == 0) return "(empty)";
    return digits_to_text(s);
}

// Joins the parts that are switched on with commas, or gives "-" when there are none. A flag
// counts only when it is exactly 1. The local `out` hides the printing function of that name, so
// nothing reaches g_out from here.
std::string signalling_text(const SignallingMode& m) {
    const RadioData& d = radio_data();
    std::string out;
    auto add = [&](const std::string& part) {
        if (!out.empty()) out += ", ";
        out += part;
    };
    // Named and ordered as on the channel screen.
    if (m.flag_m16 == 1) add("call decoder");
    if (m.ack_on == 1) {
        add("acknowledge " + (m.ack_index < d.ack_seq_count ? sequence_text(d.ack_seqs[m.ack_index], false) : "?"));
    }
    if (m.flag_m15 == 1) add("call encoder");
    if (m.fixed_call_on == 1) {
        add("fixed call " +
            (m.fixed_call_index < d.fixed_call_count ? sequence_text(d.fixed_calls[m.fixed_call_index], true) : "?"));
    }
    if (m.flag_m05 == 1) add("group call");
    if (m.flag_m07 == 1) add("status call");
    return out.empty() ? "-" : out;
}

// A value of the fixed parameter block in the words of the summary.
std::string summary_value(const fixed_block::Field& f, const RadioData& d) {
    using fixed_block::Shown;
    static constexpr const char* bands[] = {"68 to 88 MHz", "146 to 174 MHz", "400 to 440 MHz", "430 to 470 MHz"};
    switch (f.shown) {
        case Shown::band: return f.get(d) < std::size(bands) ? bands[f.get(d)] : "unknown";
        case Shown::channel_class:
            return f.get(d) < 3 ? std::to_string(f.get(d)) + " on all channels" : std::string("mixed");
        case Shown::in_use: return f.get(d) ? "in use" : "not used";
        case Shown::milliseconds: return std::to_string(fp24_to_ms(f.get(d))) + " ms";
        case Shown::user_function: return user_function_name(f.get(d));
        case Shown::hertz: return std::to_string(d.*f.word) + " Hz";
        default: return std::to_string(f.get(d));
    }
}

// Line `line` of the summary of the fixed parameter block: its heading and
// its values, as the block's table places them (radio/fixed_block.h).
void print_summary_line(const RadioData& d, int line) {
    // The first field on the line gets its words padded to 16 columns as the heading; later ones
    // follow as ", words value", without a double blank when they have no words. Order within the
    // line is that of kFields.
    bool first = true;
    for (const fixed_block::Field& f : fixed_block::kFields) {
        if (f.summary_line != line) continue;
        const std::string words = f.summary_words ? f.summary_words : "";
        if (first) out("%-16s ", words.c_str());
        else out(", %s%s", words.c_str(), words.empty() ? "" : " ");
        out("%s", summary_value(f, d).c_str());
        first = false;
    }
    out("\n");
}

// The summary's line of the special tone follows the tables, and only while
// a key has the emergency function; the others head the output.
constexpr int kSpecialToneLine = [] {
    for (const fixed_block::Field& f : fixed_block::kFields)
        if (f.word == &RadioData::special_tone) return f.summary_line;
    // No line has this number in the loop of print_data_set, which counts from 0, so without such
    // a field no line would be skipped there.
    return -1;
}();

void print_channels() {
    const RadioData& d = radio_data();
    out("Channels (%u)\n", d.channel_count);
    // The column widths here and in the units line below match the format of the channel rows;
    // change all three together.
    out("  Ch  Rx         Tx         Offset     Raster  Class  Tone A  Tone B  Signalling\n");
    out("      MHz        MHz        MHz        kHz            Hz      Hz\n");
    for (std::size_t i = 0; i < d.channel_count && i < d.channels.size(); ++i) {
        const Channel& c = d.channels[i];
        // A scan entry has no frequencies of its own. The stored index counts from 0 and is shown
        // from 1, as the list of scan sequences numbers them.
        if (c.is_scan == 1) {
            out("  %2u  scan sequence %u\n", c.number, c.scan_index + 1);
            continue;
        }
        const std::int32_t raster = raster_hz(c.raster_6k25);
        const std::int32_t rx = channel_freq(d.band, c.steps, c.raster_6k25);
        std::string tx = "-";
        std::string offset = "-";
        if (c.flag_c6 == 1 && c.tx_offset_index < d.tx_offset_count && c.tx_offset_index < d.tx_offsets.size()) {
            // Offsets are signed counts of raster steps in 16 bits. A stored 65136 becomes -400,
            // which on a raster of 5000 Hz is -2000000 Hz, shown as "-2.00000". Without the cast
            // to a signed type it would come out as a large positive offset.
            const auto steps = static_cast<std::int16_t>(d.tx_offsets[c.tx_offset_index]);
            const std::int32_t tx_hz = rx + steps * raster;
            tx = trimmed(freq_to_text(tx_hz));
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%+.5f", (tx_hz - rx) / 1e6);
            offset = buffer;
        }
        // These stay "?" when the channel names a mode beyond the table.
        std::string tone_a = "?", tone_b = "?", signalling = "?";
        if (c.mode_index < d.mode_count && c.mode_index < d.signalling_modes.size()) {
            const SignallingMode& m = d.signalling_modes[c.mode_index];
            tone_a = tone_text(m.subaudio_a);
            tone_b = tone_text(m.subaudio_b);
            signalling = signalling_text(m);
        }
        out("  %2u  %-9s  %-9s  %-9s  %-6s  %-5u  %-6s  %-6s  %s\n",
            c.number,
            trimmed(freq_to_text(rx)).c_str(),
            tx.c_str(),
            offset.c_str(),
            c.raster_6k25 == 1 ? "6.25" : "5",
            c.channel_class,
            tone_a.c_str(),
            tone_b.c_str(),
            signalling.c_str());
    }
}

void print_data_set() {
    const RadioData& d = radio_data();
    for (int line = 0; line < fixed_block::kSummaryLines; ++line)
        if (line != kSpecialToneLine) print_summary_line(d, line);

    // Numbered from 0, the same numbers that write takes with --identity.
    out("\nIdentities (%u)\n", d.decoder_id_count);
    for (std::size_t i = 0; i < d.decoder_id_count && i < d.decoder_ids.size(); ++i) {
        const DecoderId& id = d.decoder_ids[i];
        out("  %2zu  %-5s  %s\n",
            i,
            digits_to_text(id.digits, 5).c_str(),
            text_of(id.name.data(), kDecoderNameMax).c_str());
    }

    out("\n");
    print_channels();

    out("\nScan sequences (%u)\n", d.scan_seq_count);
    for (std::size_t s = 0; s < d.scan_seq_count && s < d.scan_seqs.size(); ++s) {
        const ScanSeq& q = d.scan_seqs[s];
        out("  %zu  priority ", s + 1);
        if (q.priority_channel == kNoChannel) out("none");
        else out("%u", q.priority_channel);
        out(", channels");
        // The stored length may not carry the loop past the member array.
        for (std::size_t k = 0; k < q.length && k < q.members.size(); ++k) out(" %u", q.members[k]);
        out("\n");
    }

    out("\nAcknowledge sequences (%u)\n", d.ack_seq_count);
    for (std::size_t s = 0; s < d.ack_seq_count && s < d.ack_seqs.size(); ++s) {
        out("  %zu  %s\n", s, sequence_text(d.ack_seqs[s], false).c_str());
    }
    out("\nFixed selective calls (%u)\n", d.fixed_call_count);
    for (std::size_t s = 0; s < d.fixed_call_count && s < d.fixed_calls.size(); ++s) {
        out("  %zu  %s\n", s, sequence_text(d.fixed_calls[s], true).c_str());
    }

    // No line end here: each row of eight starts with its own, at t = 0, 8, 16 and so on. The one
    // after the loop closes the last row, or this heading when there are no tones.
    out("\nSelective-call tones in Hz (%u)", d.selcall_tone_count);
    for (std::size_t t = 0; t < d.selcall_tone_count && t < d.selcall_tones.size(); ++t) {
        if (t % 8 == 0) out("\n ");
        out(" %c=%u", digit_char(static_cast<std::uint8_t>(t)), d.selcall_tones[t]);
    }
    out("\n");
    if (special_tone_in_use()) print_summary_line(d, kSpecialToneLine);

    // The heading waits for the first text that is not empty, so a data set without any prints no
    // empty section.
    bool header = false;
    for (std::size_t i = 0; i < kAdminTextCount; ++i) {
        std::string t = text_of(d.admin_text[i].data(), i < kAdminShortCount ? kAdminShortMax : kAdminLongMax);
        if (t.empty()) continue;
        if (!header) out("\nAdministration\n");
        header = true;
        out("  %-14s %s\n", (admin_text_name(i) + ":").c_str(), t.c_str());
    }
}

int run_show(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, {}, line); !message.empty()) return usage_error("show", message);
    if (line.operands.size() != 1) return usage_error("show", "show needs one data file or image");
    const std::string& in = line.operands[0];
    std::string bytes, detail;
    if (int err = read_input(in, bytes, detail)) return fail_file(err, in, detail);
    // The bytes decide, not the file name: what image_from_bytes accepts is loaded as an image,
    // anything else is read again from its path as a data file. Printing starts only after loading
    // succeeds, so a failure leaves standard output empty.
    Image image{};
    if (int err = image_from_bytes(bytes, image) ? load_image(image) : load_data_file(in)) return fail_file(err, in);
    g_out.clear();
    print_data_set();
    print_without_trailing_blanks(g_out);
    // Not yet the final word: main flushes standard output afterwards and turns a failed write
    // into an error.
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(show, "show", "IN.ZAF|IMAGE", "print a data file or an image for a person", run_show);

}  // namespace zaftool
