// What differs between two radio data sets, as a person reads it: channels
// added, removed and changed field by field in the channel screen's terms
// (frequencies in MHz, tones in Hz), then the changed parameters by the
// screen that sets them, then the changed tables. The shared tables that
// channels refer to are compared through the channels, so the order of
// their entries does not count. zaftool diff prints these lines, and the
// write frame shows them for what a write changes in the radio.
#include "radio/differences.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "platform/cp437.h"
#include "radio/codes.h"
#include "radio/fixed_block.h"
#include "radio/tables.h"
#include "radio/values.h"

namespace {

// ---- Channels ----------------------------------------------------------------------

enum ChannelText : std::size_t {
    // The enumerators index both ChannelTexts and kFieldNames, so all three must keep the same
    // order. It is also the order in which the changes of one channel are listed.
    kKind,
    kRx,
    kTx,
    kOption,
    kClass,
    kToneA,
    kToneB,
    kDecoder,
    kAckOn,
    kAck,
    kEncoder,
    kFixedOn,
    kCall,
    kGroup,
    kStatus,
    kTextCount
};

// Guards the row type only. A name left out of kFieldNames would still compile and leave a null
// pointer at its end, which the string building in diff_channels cannot take.
static_assert(std::tuple_size_v<DataSetSide::ChannelTexts> == kTextCount);

constexpr std::array<const char*, kTextCount> kFieldNames = {
    "kind",
    "Rx",
    "Tx",
    "channel option",
    "channel class",
    "tone A",
    "tone B",
    "call decoder",
    "acknowledge",
    "ack sequence",
    "call encoder",
    "fixed call",
    "call digits",
    "group call",
    "status call",
};
// Entry 0 must stay the kind with a transmitter, because describe compares against it to decide
// whether to show Tx.
constexpr std::array<const char*, 3> kKinds = {"Rx and Tx", "Rx only", "Scan position"};

// Padding in front or behind is removed so that it neither shows nor counts as a difference. The
// casts keep bytes above 127 from reaching isspace as negative values.
std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// Every nonzero flag reads "On", so two different nonzero values do not count as a change.
std::string on_off(int flag) { return flag ? "On" : "Off"; }

// A stored channel's fields as the channel screen shows them.
DataSetSide::ChannelTexts channel_texts(const RadioData& d, const Channel& ch) {
    // channel_entries resolves the channel's entries into text. From here on only the text is
    // compared, so channels whose stored values differ but read the same give no line.
    const ChannelEntries e = channel_entries(d, ch);
    const SignallingMode& mode = e.mode;
    DataSetSide::ChannelTexts t;
    // The scan flag is asked first, so flag_c6 has no influence on a scan position. For other
    // channels, any flag_c6 but 1 means receive only.
    t[kKind] = kKinds[ch.is_scan == 1 ? 2 : (ch.flag_c6 == 1 ? 0 : 1)];
    t[kRx] = trimmed(e.rx);
    t[kTx] = trimmed(e.tx);
    t[kOption] = on_off(ch.flag_c5);
    t[kClass] = std::to_string(ch.channel_class);
    t[kToneA] = trimmed(e.tone_a);
    t[kToneB] = trimmed(e.tone_b);
    t[kDecoder] = on_off(mode.flag_m16);
    t[kAckOn] = on_off(mode.ack_on);
    t[kAck] = e.ack;
    t[kEncoder] = on_off(mode.flag_m15);
    t[kFixedOn] = on_off(mode.fixed_call_on);
    t[kCall] = e.call;
    t[kGroup] = on_off(mode.flag_m05);
    t[kStatus] = on_off(mode.flag_m07);
    return t;
}

std::string field_value(std::size_t field, const std::string& value) {
    switch (field) {
        case kRx:
        case kTx: return value + " MHz";
        case kToneA:
        case kToneB: return value + " Hz";
        case kAck:
        // An empty sequence would otherwise leave nothing on its side of the arrow.
        case kCall: return value.empty() ? "(none)" : value;
        default: return value;
    }
}

std::string describe(const DataSetSide::ChannelTexts& row) {
    std::string out = row[kKind] + ", Rx " + field_value(kRx, row[kRx]);
    if (row[kKind] == kKinds[0]) out += ", Tx " + field_value(kTx, row[kTx]);
    out += ", tone A " + field_value(kToneA, row[kToneA]) + ", tone B " + field_value(kToneB, row[kToneB]);
    return out;
}

void diff_channels(const DataSetSide& a, const DataSetSide& b, std::vector<std::string>& out) {
    // Channels are paired by number and not by their place in the list, so moving a channel within
    // the list gives no line.
    for (const auto& [number, row] : a.channels) {
        const auto other = b.channels.find(number);
        if (other == b.channels.end()) {
            out.push_back("channel " + std::to_string(number) + " removed: " + describe(row));
            // Without a partner there are no fields to compare, and other must not be
            // dereferenced.
            continue;
        }
        for (std::size_t f = 0; f < kTextCount; ++f) {
            const auto& was = row[f];
            const auto& now = other->second[f];
            if (was == now) continue;
            out.push_back("channel " + std::to_string(number) + ": " + kFieldNames[f] + " " + field_value(f, was) +
                          " -> " + field_value(f, now));
        }
    }
    // The first pass has handled every number found in a, so only the numbers new in b are left.
    // Added channels therefore follow all changed and removed ones.
    for (const auto& [number, row] : b.channels) {
        if (!a.channels.count(number)) out.push_back("channel " + std::to_string(number) + " added: " + describe(row));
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
    // The band number is checked before the limits are looked up; anything above 3 is shown as the
    // bare number. The division drops the part below one million, so a limit of 87500000 would
    // read 87.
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

// As the decoder screen shows them: set by hand, or as writing the image computes them.
std::pair<std::string, std::string> tone_lengths(const RadioData& d) {
    int first = 0, following = 0;
    // Bit 7 of first_tone marks lengths set by hand, and the low seven bits count steps of 10 ms:
    // 0x8A gives 10 steps, shown as "100 ms". first_sub has no such mark and is used whole.
    if (d.first_tone & 0x80) {
        first = (d.first_tone & 0x7F) * 10;
        following = d.first_sub * 10;
    } else {
        std::uint8_t tone = 0, sub = 0;
        first_values_compute(tone, sub);
        first = tone * 10;
        following = sub * 10;
    }
    return {number(first) + " ms", number(following) + " ms"};
}

std::string wildcards_text(const RadioData& d) {
    std::string out;
    // Flags 1 0 0 1 0 read "X--X-", so the position of each wildcard stays visible.
    for (std::uint8_t w : d.id_wildcard) out += w ? 'X' : '-';
    return out;
}

// A value of the fixed parameter block as a person reads it.
std::string parameter_text(const fixed_block::Field& f, const RadioData& d) {
    using fixed_block::Shown;
    // There is no default case, so a compiler can warn when a new Shown value is not handled. A
    // value without a case would give an empty text on both sides and so never be reported.
    switch (f.shown) {
        case Shown::number:
        case Shown::user_function: return number(f.get(d));
        case Shown::band: return band_text(f.get(d));
        case Shown::channel_class: return f.get(d) == 3 ? std::string("mixed") : number(f.get(d));
        case Shown::in_use: return f.get(d) ? std::string("in use") : std::string("off");
        case Shown::summary: return summary_text(f.get(d));
        case Shown::milliseconds: return number(fp24_to_ms(f.get(d))) + " ms";
        // This and the next case take the whole array from d instead of the field's own value, so
        // one table row stands for all five codes.
        case Shown::code_c: return codes_text(d.code_c);
        case Shown::code_b: return codes_text(d.code_b);
        case Shown::repeat_digit: return f.get(d) ? std::string("A") : std::string("0");
        case Shown::wildcards: return wildcards_text(d);
        // The same bit that tone_lengths tests to choose between stored and computed lengths.
        case Shown::by_hand: return (f.get(d) & 0x80) ? std::string("Yes") : std::string("No");
        case Shown::first_tone: return tone_lengths(d).first;
        case Shown::following_tones: return tone_lengths(d).second;
        // Read through the member pointer f.word and not through get. It is used without a test,
        // so a row shown as hertz must have word set.
        case Shown::hertz: return number(d.*f.word) + " Hz";
        case Shown::band_identity: return number(d.band_id1) + " " + number(d.band_id2);
    }
    return {};
}

// The labelled values of the fixed parameter block, in the table's order:
// by the screen that sets them.
void diff_parameters(const DataSetSide& a, const DataSetSide& b, std::vector<std::string>& out) {
    for (const fixed_block::Field& f : fixed_block::kFields) {
        // Rows without a label have no name to print and are left out of the comparison.
        if (!f.label) continue;
        const std::string was = parameter_text(f, a.data);
        const std::string now = parameter_text(f, b.data);
        // The texts are compared, not the stored values. A first tone set by hand as 0x8A and a
        // computed one of 10 steps both read "100 ms" and give no line for that length.
        if (was != now) out.push_back(std::string(f.label) + ": " + was + " -> " + now);
    }
}

// ---- Tables ----------------------------------------------------------------------------

// Entry by entry, with "(none)" beyond a table's end.
void diff_list(const std::string& table, const std::vector<std::string>& a, const std::vector<std::string>& b,
               const std::function<std::string(std::size_t)>& entry_name, std::vector<std::string>& out) {
    // Runs to the end of the longer list, so entries that exist on one side only are reported too.
    // Entries are paired by index: going from p, q to p, r, q gives "q -> r" for index 1 and
    // "(none) -> q" for index 2.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string was = i < a.size() ? a[i] : "(none)";
        const std::string now = i < b.size() ? b[i] : "(none)";
        if (was != now) out.push_back(table + ", " + entry_name(i) + ": " + was + " -> " + now);
    }
}

std::vector<std::string> selcall_tones(const RadioData& d) {
    std::vector<std::string> out;
    // The count is part of the data set and may exceed the table, so the array size limits the
    // loop as well. The identity and scan lists below do the same.
    for (std::size_t i = 0; i < d.selcall_tone_count && i < d.selcall_tones.size(); ++i)
        out.push_back(number(d.selcall_tones[i]) + " Hz");
    return out;
}

std::vector<std::string> identities(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.decoder_id_count && i < d.decoder_ids.size(); ++i) {
        const DecoderId& id = d.decoder_ids[i];
        // A name that fills its field has no terminating zero, so the length is bounded by the
        // field size.
        std::string name(id.name.data(), strnlen(id.name.data(), id.name.size()));
        // With an empty name the joining blank would be left at the end; trimming removes it.
        out.push_back(trimmed(codes_text(id.digits) + " " + platform::cp437_to_utf8(name)));
    }
    return out;
}

std::vector<std::string> admin_texts(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.admin_text.size(); ++i) {
        // The first kAdminShortCount texts have a smaller limit than the rest. It bounds the
        // search for the end of the text, which need not be zero-terminated.
        const std::size_t capacity = i < kAdminShortCount ? kAdminShortMax : kAdminLongMax;
        const char* text = d.admin_text[i].data();
        // The quotes make an empty text and blanks at either end visible, as these texts are not
        // trimmed.
        out.push_back("\"" + platform::cp437_to_utf8(std::string(text, strnlen(text, capacity))) + "\"");
    }
    return out;
}

std::vector<std::string> scan_sequences(const RadioData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.scan_seq_count && i < d.scan_seqs.size(); ++i) {
        const ScanSeq& s = d.scan_seqs[i];
        std::string text = "channels";
        // Members keep their stored order, so the same channels in another order count as a
        // change. A line can read "channels 1 5 9, priority 5".
        for (std::size_t m = 0; m < s.length && m < s.members.size(); ++m) text += " " + number(s.members[m]);
        // kNoChannel means that no priority channel is set, and the part is left out instead of
        // showing that number.
        if (s.priority_channel != kNoChannel) text += ", priority " + number(s.priority_channel);
        out.push_back(text);
    }
    return out;
}

void diff_tables(const DataSetSide& a, const DataSetSide& b, std::vector<std::string>& out) {
    // A tone is named by the character that selects it, so index 10 is "tone A".
    diff_list(
        "Selective-call tones",
        selcall_tones(a.data),
        selcall_tones(b.data),
        [](std::size_t i) { return "tone " + std::string(1, digit_char(static_cast<std::uint8_t>(i))); },
        out);
    // Entries are numbered from 0, the same numbering by which the checks in codes.cpp start at
    // entry 1.
    diff_list(
        "Decoder identities",
        identities(a.data),
        identities(b.data),
        [](std::size_t i) { return "entry " + number(static_cast<int>(i)); },
        out);
    // Numbered from 1, unlike the identities, so index 0 is "sequence 1".
    diff_list(
        "Scan sequences",
        scan_sequences(a.data),
        scan_sequences(b.data),
        [](std::size_t i) { return "sequence " + number(static_cast<int>(i) + 1); },
        out);
    diff_list(
        "Administration",
        admin_texts(a.data),
        admin_texts(b.data),
        [](std::size_t i) { return radio_admin_text_name(i); },
        out);
}

}  // namespace

std::string radio_admin_text_name(std::size_t index) {
    static constexpr std::array<const char*, kAdminShortCount> names = {"Customer",
                                                                        "Fleet",
                                                                        "Vehicle",
                                                                        "Unit",
                                                                        "Date",
                                                                        "Programmed by",
                                                                        "Order number",
                                                                        "Call sign",
                                                                        "Contact",
                                                                        "Telephone",
                                                                        "Address",
                                                                        "Town",
                                                                        "Radio type",
                                                                        "Serial number",
                                                                        "Licence",
                                                                        "Radio site"};
    if (index < names.size()) return names[index];
    return "Notes line " + std::to_string(index - names.size() + 1);
}

DataSetSide data_set_side() {
    DataSetSide side;
    const RadioData& d = radio_data();
    // A full copy: the side stays as it is when radio_data() is loaded or edited afterwards, which
    // is what lets two states of the same global set be compared.
    side.data = d;
    for (std::size_t i = 0; i < d.channel_count && i < d.channels.size(); ++i)
        side.channels.emplace(d.channels[i].number, channel_texts(d, d.channels[i]));
    return side;
}

int data_set_side_as_written(std::uint8_t identity, DataSetSide& side) {
    // Encoding and decoding work on the global set, and decoding replaces its contents, so the set
    // is kept here and put back below. While this runs, anyone holding a reference to radio_data()
    // sees the decoded contents.
    const RadioData kept = radio_data();
    std::array<std::uint8_t, kImageSize> image{};
    int error = radio_image_encode(identity, 1, image);
    // Each step runs only if the one before returned 0, so on an error side keeps what the caller
    // had in it.
    if (error == 0) error = radio_image_decode(1, image);
    if (error == 0) side = data_set_side();
    // Runs on the error path too, because a decode that stops with an error may already have
    // changed part of the set.
    radio_data() = kept;
    return error;
}

std::vector<std::string> data_set_differences(const DataSetSide& a, const DataSetSide& b) {
    // The lines read from a to b, so a is the old state and b the new one. An empty result means
    // that nothing differs in the terms shown; it does not prove the two sets equal byte for byte.
    std::vector<std::string> out;
    diff_channels(a, b, out);
    diff_parameters(a, b, out);
    diff_tables(a, b, out);
    return out;
}
