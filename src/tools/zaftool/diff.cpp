// diff: what differs between two data sets (data files or images), as a
// person reads it: channels added, removed and changed field by field in the
// channel screen's terms (frequencies in MHz, tones in Hz), then the changed
// parameters by the screen that sets them, then the changed tables. The
// shared tables that channels refer to are compared through the channels, so
// the order of their entries does not count. Exit status as diff(1): 0 when
// equal, 1 when they differ, 2 on an error.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "radio/codes.h"
#include "radio/fixed_block.h"
#include "radio/values.h"
#include "screens/signalling_rules.h"
#include "fleet.h"
#include "zaftool.h"

namespace zaftool {

namespace {

constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2;

// A data set as the comparison sees it.
struct Side {
    RadioData data;
    std::map<int, ChannelRow> channels;  // by number
};

int load_side(const std::string& path, Side& side, std::string& detail) {
    if (int err = load_data_set(path, detail)) return err;
    side.data = radio_data();
    for (ChannelRow& row : channel_rows()) {
        const int number = std::stoi(row[channel::kNumber]);
        side.channels.emplace(number, std::move(row));
    }
    return 0;
}

// A field of the channel screen in words, with its unit.
std::string field_name(int field) {
    switch (field) {
        case channel::kRx: return "Rx";
        case channel::kTx: return "Tx";
        case channel::kToneA: return "tone A";
        case channel::kToneB: return "tone B";
        default: {
            std::string name(kChannelColumns[static_cast<std::size_t>(field)]);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }
    }
}

std::string field_value(int field, const std::string& value) {
    switch (field) {
        case channel::kRx:
        case channel::kTx: return value + " MHz";
        case channel::kToneA:
        case channel::kToneB: return value + " Hz";
        case channel::kAck:
        case channel::kCall: return value.empty() ? "(none)" : value;
        default: return value;
    }
}

std::string describe(const ChannelRow& row) {
    std::string out = row[channel::kKind] + ", Rx " + field_value(channel::kRx, row[channel::kRx]);
    if (row[channel::kKind] == kChannelKinds[channel::kWithTx])
        out += ", Tx " + field_value(channel::kTx, row[channel::kTx]);
    out += ", tone A " + field_value(channel::kToneA, row[channel::kToneA]) + ", tone B " +
           field_value(channel::kToneB, row[channel::kToneB]);
    return out;
}

void diff_channels(const Side& a, const Side& b, std::vector<std::string>& out) {
    for (const auto& [number, row] : a.channels) {
        const auto other = b.channels.find(number);
        if (other == b.channels.end()) {
            out.push_back("channel " + std::to_string(number) + " removed: " + describe(row));
            continue;
        }
        for (int f = channel::kKind; f < channel::kFieldCount; ++f) {
            const auto& was = row[static_cast<std::size_t>(f)];
            const auto& now = other->second[static_cast<std::size_t>(f)];
            if (was == now) continue;
            out.push_back("channel " + std::to_string(number) + ": " + field_name(f) + " " + field_value(f, was) +
                          " -> " + field_value(f, now));
        }
    }
    for (const auto& [number, row] : b.channels) {
        if (!a.channels.count(number))
            out.push_back("channel " + std::to_string(number) + " added: " + describe(row));
    }
}

// ---- Parameters ----------------------------------------------------------------------

std::string number(int value) { return std::to_string(value); }

std::string codes_text(const std::array<std::uint8_t, 5>& codes) {
    std::string out;
    for (std::uint8_t c : codes) out += c == kDigitUnset ? 'X' : digit_char(c);
    return out;
}

std::string band_text(std::uint8_t band) {
    return band <= 3 ? std::to_string(band_base(band) / 1000000) + " to " + std::to_string(band_upper(band) / 1000000) +
                           " MHz"
                     : number(band);
}

std::string summary_text(std::uint8_t value) {
    switch (value) {
        case 0: return "none";
        case 1: return "all";
        case 2: return "some";
        default: return number(value);
    }
}

std::pair<std::string, std::string> tone_lengths(const RadioData& d) {
    int first = 0, following = 0;
    signalling::decoder_lengths(d, first, following);
    return {number(first) + " ms", number(following) + " ms"};
}

std::string wildcards_text(const RadioData& d) {
    std::string out;
    for (std::uint8_t w : d.id_wildcard) out += w ? 'X' : '-';
    return out;
}

// A value of the fixed parameter block as a person reads it.
std::string parameter_text(const fixed_block::Field& f, const RadioData& d) {
    using fixed_block::Shown;
    switch (f.shown) {
        case Shown::number: return number(f.get(d));
        case Shown::band: return band_text(f.get(d));
        case Shown::channel_class: return f.get(d) == 3 ? std::string("mixed") : number(f.get(d));
        case Shown::in_use: return f.get(d) ? std::string("in use") : std::string("off");
        case Shown::summary: return summary_text(f.get(d));
        case Shown::milliseconds: return number(fp24_to_ms(f.get(d))) + " ms";
        case Shown::code_c: return codes_text(d.code_c);
        case Shown::code_b: return codes_text(d.code_b);
        case Shown::repeat_digit: return f.get(d) ? std::string("A") : std::string("0");
        case Shown::wildcards: return wildcards_text(d);
        case Shown::by_hand: return (f.get(d) & 0x80) ? std::string("Yes") : std::string("No");
        case Shown::first_tone: return tone_lengths(d).first;
        case Shown::following_tones: return tone_lengths(d).second;
        case Shown::hertz: return number(d.*f.word) + " Hz";
        case Shown::band_identity: return number(d.band_id1) + " " + number(d.band_id2);
    }
    return {};
}

// The labelled values of the fixed parameter block, in the table's order:
// by the screen that sets them.
void diff_parameters(const Side& a, const Side& b, std::vector<std::string>& out) {
    for (const fixed_block::Field& f : fixed_block::kFields) {
        if (!f.label) continue;
        const std::string was = parameter_text(f, a.data);
        const std::string now = parameter_text(f, b.data);
        if (was != now) out.push_back(std::string(f.label) + ": " + was + " -> " + now);
    }
}

// ---- Tables ----------------------------------------------------------------------------

// Entry by entry, with "(none)" beyond a table's end.
void diff_list(const std::string& table, const std::vector<std::string>& a, const std::vector<std::string>& b,
               const std::function<std::string(std::size_t)>& entry_name, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string was = i < a.size() ? a[i] : "(none)";
        const std::string now = i < b.size() ? b[i] : "(none)";
        if (was != now) out.push_back(table + ", " + entry_name(i) + ": " + was + " -> " + now);
    }
}

std::vector<std::string> selcall_tones(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.selcall_tone_count && i < d.selcall_tones.size(); ++i)
        out.push_back(number(d.selcall_tones[i]) + " Hz");
    return out;
}

std::vector<std::string> identities(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.decoder_id_count && i < d.decoder_ids.size(); ++i) {
        const DecoderId& id = d.decoder_ids[i];
        std::string name(id.name.data(), strnlen(id.name.data(), id.name.size()));
        out.push_back(trimmed(codes_text(id.digits) + " " + platform::cp437_to_utf8(name)));
    }
    return out;
}

std::vector<std::string> admin_texts(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.admin_text.size(); ++i) {
        const std::size_t capacity = i < kAdminShortCount ? kAdminShortMax : kAdminLongMax;
        const char* text = d.admin_text[i].data();
        out.push_back("\"" + platform::cp437_to_utf8(std::string(text, strnlen(text, capacity))) + "\"");
    }
    return out;
}

std::vector<std::string> scan_sequences(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.scan_seq_count && i < d.scan_seqs.size(); ++i) {
        const ScanSeq& s = d.scan_seqs[i];
        std::string text = "channels";
        for (std::size_t m = 0; m < s.length && m < s.members.size(); ++m) text += " " + number(s.members[m]);
        if (s.priority_channel != kNoChannel) text += ", priority " + number(s.priority_channel);
        out.push_back(text);
    }
    return out;
}

void diff_tables(const Side& a, const Side& b, std::vector<std::string>& out) {
    diff_list("Selective-call tones", selcall_tones(a.data), selcall_tones(b.data),
              [](std::size_t i) { return "tone " + std::string(1, digit_char(static_cast<std::uint8_t>(i))); }, out);
    diff_list("Decoder identities", identities(a.data), identities(b.data),
              [](std::size_t i) { return "entry " + number(static_cast<int>(i)); }, out);
    diff_list("Scan sequences", scan_sequences(a.data), scan_sequences(b.data),
              [](std::size_t i) { return "sequence " + number(static_cast<int>(i) + 1); }, out);
    diff_list("Administration", admin_texts(a.data), admin_texts(b.data),
              [](std::size_t i) { return admin_text_name(i); }, out);
}

int run_diff(Args command_line) {
    CommandLine line;
    if (std::string message = parse_command_line(command_line, {}, line); !message.empty())
        return usage_error("diff", message);
    const std::vector<std::string>& args = line.operands;
    if (args.size() != 2) return usage_error("diff", "diff needs two data files or images");
    Side a, b;
    std::string detail;
    if (int err = load_side(args[0], a, detail)) {
        fail_file(err, args[0], detail);
        return kExitTrouble;
    }
    if (int err = load_side(args[1], b, detail)) {
        fail_file(err, args[1], detail);
        return kExitTrouble;
    }
    std::vector<std::string> channels, params, tables;
    diff_channels(a, b, channels);
    diff_parameters(a, b, params);
    diff_tables(a, b, tables);
    for (const auto* part : {&channels, &params, &tables})
        for (const std::string& line : *part) std::printf("%s\n", line.c_str());
    // A list that could not be written all is trouble, as for diff(1).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        fail_file(kErrFile, "standard output", std::string("cannot be written: ") + std::strerror(errno));
        return kExitTrouble;
    }
    return channels.empty() && params.empty() && tables.empty() ? 0 : kExitDiffer;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(diff, "diff", "A B",
                   "list what differs between two data files or images (status 0 equal, 1 different, 2 trouble)",
                   run_diff);

}  // namespace zaftool
