/*
 * Checks, edits and stores the values behind the tone system, encoder and decoder screens. A tone
 * set goes through column_open into a column of fields, the insert, delete and gap functions edit
 * that column, and tone_save turns it back into the tone list of the radio data set. The three
 * save functions work on the one data set returned by radio_data() and answer a refusal with a
 * message and a field number. Tone and decoder saves finish their checks before the first write;
 * encoder_save has to write while it is still checking, so it keeps a copy to put back.
 */
#include "screens/signalling_rules.h"

#include <algorithm>
#include <cstring>

#include "radio/codes.h"
#include "radio/tables.h"
#include "radio/values.h"
#include "screens/channel_rules.h"

namespace signalling {

namespace {

// Messages of "zafkor\\\\zafkor".
constexpr int kMsgNoTone = 110;
constexpr int kToneTwice = 111;
constexpr int kNoRoomForCall = 93;
constexpr int kMsgCallNotSet = 94;
constexpr int kBadCharacter = 175;
constexpr int kLengthTooLong = 181;
constexpr int kLengthNotTens = 182;
constexpr int kCodeB = 80;
constexpr int kCodeBEmpty = 180;
constexpr int kIdentity = 84;
constexpr int kFixedCallsFull = 76;

// Fields of the tone system screen.
constexpr int kLengthField = 1;

// Fields of the decoder screen.
constexpr int kSelection1Field = 1;
constexpr int kSelection2Field = 2;
constexpr int kCodeBField = 3;
constexpr int kIdentityField = 4;
constexpr int kRepeatField = 0;
constexpr int kPatternField = 5;
constexpr int kFirstLengthField = 7;
constexpr int kFollowingLengthField = 8;

// 127 steps of 10 ms: the largest count that fits beside the 0x80 flag in first_tone.
constexpr int kMaxHandLengthMs = 1270;
// Decoder selection that listens for code_b.
constexpr int kSelectionCodeB = 3;

// The index within a row is the digit code. Code 15 holds 0, which still counts as a filled field
// once column_put_set has run, so tone_save accepts it as long as no other field holds 0 too.
constexpr std::array<SetTones, kFixedSets> kStandardTones = {{
    {2400, 1060, 1160, 1270, 1400, 1530, 1670, 1830, 2000, 2200, 2800, 810, 970, 886, 2600, 0},
    {2400, 1060, 1160, 1270, 1400, 1530, 1670, 1830, 2000, 2200, 886, 810, 740, 680, 970, 0},
    {1981, 1124, 1197, 1275, 1358, 1446, 1540, 1640, 1747, 1860, 2400, 930, 2247, 991, 2110, 0},
}};
constexpr std::array<int, kFixedSets> kStandardLengths = {70, 70, 100};

constexpr int kLastCode = kColumnTones - 1;  // digit code 30, field 32

bool shown(const ToneSlot& s) { return s.state == kit::shown; }

}  // namespace

// ---- Tone system -------------------------------------------------------------

const SetTones& standard_tones(int set) { return kStandardTones[static_cast<std::size_t>(set % kFixedSets)]; }
// The modulo lets a working set find its standard set, for example set 4 gives 4 % 3 = 1. The
// number must not be negative, since it becomes an array index.
int standard_length_ms(int set) { return kStandardLengths[static_cast<std::size_t>(set % kFixedSets)]; }

void ToneSets::reset() {
    for (int k = 0; k < kToneSets; ++k) {
        tones[static_cast<std::size_t>(k)] = standard_tones(k);
        length_ms[static_cast<std::size_t>(k)] = standard_length_ms(k);
    }
}

void take_data_set(ToneSets& sets, const RadioData& d) {
    // Sets 0 to 2 keep their standard values whatever the data set holds; a mode of 6 or more
    // would index past the arrays.
    if (d.fp15_mode < kFixedSets || d.fp15_mode >= kToneSets) return;
    const std::size_t k = d.fp15_mode;
    sets.length_ms[k] = fp24_to_ms(d.fp24);
    // Extra tones from code 16 on do not belong to a set, so at most 16 are copied. With 12 tones
    // held, codes 12 to 15 keep what was there before.
    const std::size_t held = std::min<std::size_t>(d.selcall_tone_count, kSetTones);
    for (std::size_t i = 0; i < held; ++i) sets.tones[k][i] = d.selcall_tones[i];
}

int hidden_top_fields(const RadioData& d) {
    // The image tone table has 32 places for the selective-call tones, the
    // sub-audio tones and the special tone, counted as the channel store
    // counts them: only the tones there are take a place. The fields stand
    // for 31 places.
    const int others = d.subaudio_tone_count + (special_tone_in_use() ? 1 : 0);
    // The first other tone takes the 32nd place, which has no field, hence the minus 1: three
    // sub-audio tones and the special tone hide 4 - 1 = 3 fields. The upper limit of 15 keeps
    // codes 0 to 15 from being hidden.
    return std::clamp(others - 1, 0, kColumnTones - kSetTones);
}

ToneColumn column_open(const SetTones& set, const RadioData& d) {
    ToneColumn column{};
    column_put_set(column, set);
    // With 20 tones, codes 16 to 19 are filled, code 20 stays empty and open, and 21 to 30 are
    // greyed. With 16 tones or fewer, code 16 is the open one.
    const int count = std::min<int>(d.selcall_tone_count, kColumnTones);
    for (int code = kExtraFirst; code < count; ++code) {
        ToneSlot& s = column[static_cast<std::size_t>(code)];
        s.filled = true;
        s.hz = d.selcall_tones[static_cast<std::size_t>(code)];
    }
    // One empty field after the last tone, the later ones greyed.
    for (int code = std::max(count, kExtraFirst) + 1; code <= kLastCode; ++code)
        column[static_cast<std::size_t>(code)].state = kit::greyed;
    // Hiding comes last because it overrides the other states: a tone already placed in one of
    // these top fields is cleared from the column. Three hidden places are codes 30, 29 and 28.
    const int hidden = hidden_top_fields(d);
    for (int n = 0; n < hidden; ++n) {
        ToneSlot& s = column[static_cast<std::size_t>(kLastCode - n)];
        s = ToneSlot{};
        s.state = kit::hidden;
    }
    return column;
}

SetTones column_set(const ToneColumn& column) {
    SetTones set{};
    for (std::size_t i = 0; i < kSetTones; ++i) set[i] = column[i].filled ? column[i].hz : 0;
    return set;
}

// The field states and the extra tones from code 16 on are left as they are.
void column_put_set(ToneColumn& column, const SetTones& set) {
    for (std::size_t i = 0; i < kSetTones; ++i) {
        column[i].filled = true;
        column[i].hz = set[i];
    }
}

// Example: 16 to 18 filled, 19 empty and open, 20 greyed. Closing at 17 moves 18 down, then the
// empty 19 into 18, and stops before 20. Field 19 is then greyed, so 18 is the one open empty
// field.
void extra_close_gap(ToneColumn& column, int code) {
    if (code < kExtraFirst || code > kLastCode) return;
    int last = code;
    bool moved = false;
    // Greyed and hidden fields are not shown, so either kind ends the shift. States are not moved
    // along with the tones; they are settled after the loop.
    while (last < kLastCode && shown(column[static_cast<std::size_t>(last + 1)])) {
        ToneSlot& here = column[static_cast<std::size_t>(last)];
        const ToneSlot& next = column[static_cast<std::size_t>(last + 1)];
        here.filled = next.filled;
        here.hz = next.hz;
        moved = true;
        ++last;
    }
    ToneSlot& emptied = column[static_cast<std::size_t>(last)];
    emptied.filled = false;
    emptied.hz = 0;
    // Exactly one empty field follows the last tone: a greyed field after the
    // emptied one makes it greyed too; the top field and a field below the
    // hidden places stay open.
    if (moved && last < kLastCode && column[static_cast<std::size_t>(last + 1)].state == kit::greyed)
        emptied.state = kit::greyed;
    // This covers the case with no greyed field above. If 30 was the open empty field and 29 is
    // closed, 29 becomes empty and 30 must be greyed, or two empty fields would be open. Code 16
    // is exempt, so the extra tones keep a place to start.
    if (last > kExtraFirst && !column[static_cast<std::size_t>(last - 1)].filled && shown(emptied))
        emptied.state = kit::greyed;
}

void extra_insert(ToneColumn& column, int code) {
    if (code < kExtraFirst || code > kLastCode) return;
    // Runs from the top down so that a tone is copied before its field is overwritten.
    for (int f = kLastCode; f > code; --f) {
        ToneSlot& here = column[static_cast<std::size_t>(f)];
        const ToneSlot& before = column[static_cast<std::size_t>(f - 1)];
        // A greyed field below has nothing to pass on. The open empty field does: its emptiness
        // moves up one and opens the greyed field there, so the column keeps an open end. Where
        // hidden places begin, the tone just below them is the one lost.
        if (here.state == kit::hidden || !shown(before)) continue;
        here.filled = before.filled;
        here.hz = before.hz;
        here.state = kit::shown;
    }
    column[static_cast<std::size_t>(code)].filled = false;
    column[static_cast<std::size_t>(code)].hz = 0;
}

void extra_filled(ToneColumn& column, int code) {
    // Code 30 is left out because no field follows it.
    if (code < kExtraFirst || code >= kLastCode) return;
    ToneSlot& next = column[static_cast<std::size_t>(code + 1)];
    // A hidden field stays hidden, since its place in the tone table is taken.
    if (next.state == kit::greyed) next.state = kit::shown;
}

void base_insert(ToneColumn& column, int code) {
    if (code < 0 || code >= kSetTones) return;
    // The shift ends at code 15 and does not spill into the extra tones, whose codes therefore
    // stay the same.
    for (int f = kSetTones - 1; f > code; --f) {
        column[static_cast<std::size_t>(f)].filled = column[static_cast<std::size_t>(f - 1)].filled;
        column[static_cast<std::size_t>(f)].hz = column[static_cast<std::size_t>(f - 1)].hz;
    }
    column[static_cast<std::size_t>(code)].filled = false;
    column[static_cast<std::size_t>(code)].hz = 0;
}

void base_delete(ToneColumn& column, int code) {
    if (code < 0 || code >= kSetTones) return;
    for (int f = code; f < kSetTones - 1; ++f) {
        column[static_cast<std::size_t>(f)].filled = column[static_cast<std::size_t>(f + 1)].filled;
        column[static_cast<std::size_t>(f)].hz = column[static_cast<std::size_t>(f + 1)].hz;
    }
    // The emptied code 15 makes tone_save refuse with 110 until a value is entered there.
    column[kSetTones - 1].filled = false;
    column[kSetTones - 1].hz = 0;
}

// Converts to the stored unit and back, so the caller sees the length after rounding to that unit.
// On a refusal shown_ms is not touched.
int tone_length_ms(int ms, int& shown_ms) {
    std::uint8_t units = 0;
    if (const int err = ms_to_fp24(ms, units)) return err;
    shown_ms = fp24_to_ms(units);
    return 0;
}

Outcome tone_save(const ToneColumn& column, int set, int length_ms) {
    RadioData& d = radio_data();
    // With signalling off the column is not examined: the tone list is emptied and the save
    // succeeds. The chosen set and length in the data set stay.
    if (d.signalling_used == 0) {
        d.selcall_tone_count = 0;
        return {};
    }
    // The list: codes 0 to 15 must all hold a tone; from code 16 on it ends
    // at the first empty (or hidden) field.
    int n = 0;
    for (int code = 0; code < kColumnTones; ++code) {
        const ToneSlot& s = column[static_cast<std::size_t>(code)];
        if (s.filled && s.state != kit::hidden) {
            ++n;
            continue;
        }
        // The field number is the code plus 2, so a missing tone at code 5 sends the cursor to
        // field 7. From code 16 on an empty field simply ends the list.
        if (code < kSetTones) return {kMsgNoTone, kFirstToneField + code};
        break;
    }
    // Compares each pair among the n listed tones. The cursor goes to the later one: equal tones
    // at codes 3 and 9 give field 11.
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            if (column[static_cast<std::size_t>(a)].hz == column[static_cast<std::size_t>(b)].hz)
                return {kToneTwice, kFirstToneField + b};
        }
    }
    std::uint8_t units = 0;
    if (const int err = ms_to_fp24(length_ms, units)) return {err, kLengthField};
    // The 32nd tone of a data set read from an image has no field; it stays
    // while the table is not made shorter.
    const bool keep_last = n == kColumnTones && d.selcall_tone_count == kMaxSelcallTones;
    // With 31 filled fields and 32 stored tones the count stays 32; with 30 filled fields it
    // becomes 30 and the tone without a field is dropped.
    const int count = keep_last ? static_cast<int>(kMaxSelcallTones) : n;
    // The cursor goes to the last listed tone, for example field 21 when n is 20. This is the last
    // check, so nothing has been written before it can refuse.
    if (const int err = selcall_table_shrink_check(static_cast<unsigned>(count))) return {err, kFirstToneField + n - 1};

    d.fp15_mode = static_cast<std::uint8_t>(std::clamp(set, 0, kToneSets - 1));
    d.fp24 = units;
    // Runs to n, not count, so a kept 32nd tone is not overwritten.
    for (int code = 0; code < n; ++code)
        d.selcall_tones[static_cast<std::size_t>(code)] = column[static_cast<std::size_t>(code)].hz;
    d.selcall_tone_count = static_cast<std::uint8_t>(count);
    return {};
}

// ---- Encoder -----------------------------------------------------------------

bool code_c_in_use(const RadioData& d) { return (d.sum_m05 || d.sum_fixed_call_on || d.sum_m07) && d.fp08_b5 != 1; }

void code_c_prepare(RadioData& d) {
    const auto has_wildcard = [&] {
        return std::find(d.code_c.begin(), d.code_c.end(), kDigitUnset) != d.code_c.end();
    };
    // Wildcard flags 0 0 1 1 0 give two zeros, two wildcards and a zero, replacing the former
    // digits. If no flag is set the code becomes all zeros and still has no wildcard, which is why
    // the test is repeated below.
    if (!has_wildcard() && (d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on)) {
        for (std::size_t i = 0; i < d.code_c.size(); ++i) d.code_c[i] = d.id_wildcard[i] == 1 ? kDigitUnset : 0;
    }
    if (!has_wildcard()) d.code_c[4] = kDigitUnset;
}

int fixed_call_key_check(char typed, char& canonical) {
    // The same check as the fixed call of the channel screen.
    char c = typed;
    // The check gets a copy, so canonical is written only when the character is accepted.
    if (const int err = channel::verify_sequence_character(channel::kCall, c)) return err;
    canonical = c;
    return 0;
}

Outcome encoder_save(const EncoderFields& fields) {
    RadioData& d = radio_data();
    // Taken before the first change, because finding or adding the call can fail after the data
    // set has been altered.
    const RadioData before = d;
    if (d.sum_m07 != 0) {
        DigitSeq call{};
        if (const int err = fixed_call_from_text(fields.own_call, call)) return {err, kEncoderCallField};
        if (call.length == kCallNotSet) return {kMsgCallNotSet, kEncoderCallField};
        // Entry 0 is held for the own call only while some channel's mode
        // uses it: the modes' flag_m07 are left out of this find-or-add, so
        // that a former own call nothing else uses goes away.
        std::array<std::uint8_t, kMaxModes> m07{};
        // Covers the whole array, not just mode_count entries, and the restore loop below matches
        // it. The flags and the summary are put back before the error is examined, so success and
        // failure share that path.
        for (std::size_t i = 0; i < kMaxModes; ++i) {
            m07[i] = d.signalling_modes[i].flag_m07;
            d.signalling_modes[i].flag_m07 = 0;
        }
        const std::uint8_t saved_summary = d.sum_m07;
        d.sum_m07 = 0;
        std::uint8_t index = 0;
        const int err = fixed_call_find_or_add(kNoPosition, call, index);
        d.sum_m07 = saved_summary;
        for (std::size_t i = 0; i < kMaxModes; ++i) d.signalling_modes[i].flag_m07 = m07[i];
        if (err != 0) {
            d = before;
            return {err == kFixedCallsFull ? kNoRoomForCall : err, kEncoderCallField};
        }
        // The call was found or added elsewhere, so it trades places with entry 0. With index 3,
        // modes pointing to 3 now point to 0 and those pointing to 0 point to 3, so they keep
        // their calls. The two cases must exclude each other, or an index changed to 0 would be
        // changed straight back.
        if (index != 0) {
            std::swap(d.fixed_calls[0], d.fixed_calls[index]);
            for (std::size_t i = 0; i < d.mode_count && i < kMaxModes; ++i) {
                SignallingMode& m = d.signalling_modes[i];
                // The index of a mode without a fixed call is not a reference to follow.
                if (m.fixed_call_on != 1) continue;
                if (m.fixed_call_index == index) m.fixed_call_index = 0;
                else if (m.fixed_call_index == 0) m.fixed_call_index = index;
            }
        }
    }
    d.fp06_b6 = static_cast<std::uint8_t>(fields.options[0]);
    d.fp07_b6 = static_cast<std::uint8_t>(fields.options[1]);
    d.fp12_b67 = static_cast<std::uint8_t>(fields.options[2]);
    d.fp13_b67 = static_cast<std::uint8_t>(fields.options[3]);
    return {};
}

// ---- Decoder -----------------------------------------------------------------

std::string pattern_text(int index) {
    std::array<std::uint8_t, 5> flags{};
    pattern_flags(static_cast<std::uint8_t>(index), flags);
    std::string text;
    // Flags 0 1 0 0 1 give "-X--X".
    for (std::uint8_t f : flags) text.push_back(f ? 'X' : '-');
    return text;
}

int decoder_key_check(int field, char typed, char& canonical) {
    std::uint8_t code = 0;
    if (const int err = char_to_digit(typed, code)) return err;
    // Code 12 is accepted in code_b but refused in the identity, which takes digits 0 to 9 and
    // code 15.
    const bool allowed = field == kCodeBField ? code < 32 : (code <= 9 || code == 15);
    if (!allowed) return kBadCharacter;
    canonical = digit_char(code);
    return 0;
}

int tone_length_check(int ms) {
    // Tested before the upper limit, so 1275 gives 182 while 1280 gives 181.
    if (ms % 10 != 0) return kLengthNotTens;
    if (ms > kMaxHandLengthMs) return kLengthTooLong;
    return 0;
}

// The top bit of first_tone marks hand-set lengths; the low seven bits hold the first length in
// steps of 10 ms.
bool lengths_by_hand(const RadioData& d) { return (d.first_tone & 0x80) != 0; }

void decoder_lengths(const RadioData& d, int& first_ms, int& following_ms) {
    if (lengths_by_hand(d)) {
        // A stored 0xA3 is the flag plus 35, shown as 350 ms. The flag must be masked off first.
        first_ms = (d.first_tone & 0x7F) * 10;
        following_ms = d.first_sub * 10;
        return;
    }
    std::uint8_t first = 0, following = 0;
    first_values_compute(first, following);
    first_ms = first * 10;
    following_ms = following * 10;
}

namespace {

// The first character decides, so text with a leading blank is reported as empty (180) and not as
// a bad code (80).
bool blank_code_b(const std::string& text) { return text.empty() || text[0] == ' '; }

// An identity whose name holds more than blanks (the entry is in use only
// while decoder_id_count covers it).
bool has_name(const DecoderId& id) {
    if (radio_data().decoder_id_count == 0) return false;
    // A name that fills the array without a terminator is searched to its end.
    const auto end = std::find(id.name.begin(), id.name.end(), '\0');
    return std::any_of(id.name.begin(), end, [](char c) { return c != ' '; });
}

bool listens_for_code_b(int selection_1, int selection_2) {
    return selection_1 == kSelectionCodeB || selection_2 == kSelectionCodeB;
}

}  // namespace

Outcome decoder_check(const DecoderFields& f) {
    const RadioData& d = radio_data();
    // Values of fields not on the screen are mostly left unchecked, so the operator is not sent to
    // a field that cannot be seen.
    if (f.selections_shown) {
        if (const int err = decoder_mode_check(static_cast<std::uint8_t>(f.selection_1),
                                               static_cast<std::uint8_t>(f.selection_2)))
            return {err, kSelection2Field};
    }
    // The identity is checked whenever it is on the screen: the wildcard rule
    // also holds without the decoder summary (acknowledge and fixed calls).
    if (f.identity_shown) {
        std::array<std::uint8_t, 5> identity{};
        // Whatever number the reader gives is replaced by the identity message.
        if (identity_from_text(f.identity, identity) != 0) return {kIdentity, kIdentityField};
        if (d.sum_m16 != 0) {
            if (const int err = identity_digit_check(static_cast<std::uint8_t>(f.repeat_digit), identity))
                return {err, kRepeatField};
        }
        std::array<std::uint8_t, 5> flags{};
        pattern_flags(static_cast<std::uint8_t>(f.pattern), flags);
        if (const int err = wildcard_digit_check(flags, identity)) return {err, kPatternField};
    }
    if (f.code_b_shown) {
        std::array<std::uint8_t, 5> codes{};
        if (blank_code_b(f.code_b)) return {kCodeBEmpty, kCodeBField};
        if (code_b_from_text(f.code_b, codes) != 0) return {kCodeB, kCodeBField};
    }
    // code_b is read from its (hidden) field when a selection listens for it.
    if (listens_for_code_b(f.selection_1, f.selection_2)) {
        // When the field is visible, the block above has already checked it and sent the cursor
        // there. This one matters for a hidden code_b: the cursor goes to the first selection, the
        // choice that needs the code.
        std::array<std::uint8_t, 5> codes{};
        if (code_b_from_text(f.code_b, codes) != 0) return {kCodeB, kSelection1Field};
    }
    if (!f.by_hand_greyed && f.by_hand == 1) {
        if (const int err = tone_length_check(f.first_ms)) return {err, kFirstLengthField};
        if (const int err = tone_length_check(f.following_ms)) return {err, kFollowingLengthField};
    }
    return {};
}

Outcome decoder_save(const DecoderFields& f, std::string_view own_name) {
    // Must stay ahead of the stores: the results of the two text readers below are ignored because
    // the same texts have passed here.
    if (const Outcome refused = decoder_check(f)) return refused;
    RadioData& d = radio_data();
    d.fp03_b6 = static_cast<std::uint8_t>(f.repeat_digit);
    d.fp09_b67 = static_cast<std::uint8_t>(f.selection_1);
    d.fp10_b67 = static_cast<std::uint8_t>(f.selection_2);
    // Without a selection that listens for it, code_b is zeroed so no former code remains.
    if (listens_for_code_b(f.selection_1, f.selection_2)) code_b_from_text(f.code_b, d.code_b);
    else d.code_b.fill(0);
    if (f.identity_shown) {
        DecoderId& own = d.decoder_ids[0];
        identity_from_text(f.identity, own.digits);
        // A name the data set gives the own identity stays; an entry without
        // one (or a new one) is named by the fixed text.
        if (!has_name(own)) {
            // Cleared before the copy so that a shorter name leaves no characters of the old one
            // behind.
            own.name.fill('\0');
            const std::size_t n = std::min(own_name.size(), kDecoderNameMax);
            std::memcpy(own.name.data(), own_name.data(), n);
        }
        // Must follow the has_name test, which treats the entry as nameless while the count is 0.
        // Raised earlier, it would let leftover bytes in an unused entry pass for a name.
        if (d.decoder_id_count == 0) d.decoder_id_count = 1;
        pattern_flags(static_cast<std::uint8_t>(f.pattern), d.id_wildcard);
    }
    // Greyed (the decoder is not used): the lengths of the data set stay.
    if (!f.by_hand_greyed) {
        if (f.by_hand == 1) {
            // 350 ms is stored as 0x80 | 35, and the limit of 1270 ms as 0xFF. The flag also keeps
            // a hand-set length of 0 distinct from a computed one.
            d.first_tone = static_cast<std::uint8_t>(0x80 | (f.first_ms / 10));
            d.first_sub = static_cast<std::uint8_t>(f.following_ms / 10);
        } else {
            // Without the flag, decoder_lengths shows the computed lengths again.
            d.first_tone = 0;
            d.first_sub = 0;
        }
    }
    return {};
}

}  // namespace signalling
