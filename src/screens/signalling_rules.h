// The rules of the three signalling screens, as plain functions over the
// radio data set and over plain copies of the screens' fields, so that the
// frame handlers (signal.cpp, encoder.cpp, decoder.cpp) only move values
// between the form and these functions:
//   tone system  the six working tone sets, the column of tone fields with
//                its gap rules, and the store of the chosen set
//   encoder      the preparation of code_c and the own fixed call kept as
//                entry 0 of fixed_calls
//   decoder      the checks and the store of the decoder settings
// A rule that refuses gives the message number of "zafkor\\\\zafkor" and the
// field the cursor goes to; a refused store leaves the radio data set as it
// was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/radio_data.h"
#include "screen/kit.h"

namespace signalling {

struct Outcome {
    int message = 0;  // 0: done
    int field = -1;   // where the cursor goes when refused
    explicit operator bool() const { return message != 0; }
};

// ---- Tone system -------------------------------------------------------------

inline constexpr int kToneSets = 6;
inline constexpr int kFixedSets = 3;  // sets 0 to 2; 3 to 5 are working copies of them
inline constexpr int kSetTones = 16;  // digit codes 0 to 15
// Tone fields: digit codes 0 to 30 on fields 2 to 32.
inline constexpr int kFirstToneField = 2;
inline constexpr int kColumnTones = 31;
inline constexpr int kExtraFirst = kSetTones;  // digit code 16, the first of the extra tones

using SetTones = std::array<std::uint16_t, kSetTones>;

// The tones and lengths of the standard sets 0 to 2.
const SetTones& standard_tones(int set);
int standard_length_ms(int set);

struct ToneSets {
    std::array<SetTones, kToneSets> tones{};
    std::array<int, kToneSets> length_ms{};
    // Sets 3 to 5 become copies of sets 0 to 2 again.
    void reset();
};

// Working state of the tone system screen, rebuilt on every entry.
struct SignalState {
    ToneSets sets;
    void reset() { sets.reset(); }
};

// The set the data set uses takes its length and first 16 tones from the
// data set when it is a working set (3 to 5). Tones the data set does not
// hold (entries at or above selcall_tone_count) keep the copy's value.
void take_data_set(ToneSets& sets, const RadioData& d);

// One tone field: filled or empty, its frequency, its state (kit::shown,
// hidden, greyed). Index = digit code; the field is code + 2.
struct ToneSlot {
    bool filled = false;
    std::uint16_t hz = 0;
    int state = kit::shown;
    bool operator==(const ToneSlot&) const = default;
};
using ToneColumn = std::array<ToneSlot, kColumnTones>;

// The column as the screen opens it: codes 0 to 15 from the set, the extra
// tones of the data set from code 16 on, one empty field after the last of
// them, later fields greyed, and at the top the places the image tone table
// needs for the sub-audio tones and the special tone hidden. A data set of
// 32 tones shows its first 31: the 32nd (digit code W) has no field.
ToneColumn column_open(const SetTones& set, const RadioData& d);
// The number of top fields hidden for the sub-audio tones and the special tone.
int hidden_top_fields(const RadioData& d);

// Codes 0 to 15 of the column as a set (an empty field counts as 0).
SetTones column_set(const ToneColumn& column);
void column_put_set(ToneColumn& column, const SetTones& set);

// Extra tones (codes 16 to 30): a field left empty, or a tone deleted, closes
// the gap from `code` on; the column keeps one empty field after its last tone.
void extra_close_gap(ToneColumn& column, int code);
// An empty place made before the tone at `code` (16 to 30); the top tone
// falls off when the column is full.
void extra_insert(ToneColumn& column, int code);
// After a tone was written at `code` (16 to 30): a greyed field after it is shown.
void extra_filled(ToneColumn& column, int code);
// Codes 0 to 15: an empty place before `code` (the tone of code 15 is
// dropped), and the tone at `code` deleted (the later ones move down, code 15
// becomes empty).
void base_insert(ToneColumn& column, int code);
void base_delete(ToneColumn& column, int code);

// 0, or 113 when the length is not 35 to 500 ms; `shown_ms` is the length the
// radio will use, as the screen shows it.
int tone_length_ms(int ms, int& shown_ms);

// SAVE of the tone system: the chosen set, its length and the column go
// into the data set (fp15_mode, fp24, selcall_tones, selcall_tone_count).
// 110 (a code 0 to 15 without tone), 111 (a tone twice), 113 (length),
// 115 to 118 (codes in use beyond the new table) refuse. A data set whose
// 32nd tone has no field keeps it when all 31 fields still hold tones.
Outcome tone_save(const ToneColumn& column, int set, int length_ms);

// ---- Encoder -----------------------------------------------------------------

// Whether the encoder uses code_c (sum_m05, sum_fixed_call_on or sum_m07 set
// and fp08_b5 not 1).
bool code_c_in_use(const RadioData& d);
// Makes code_c a code with wildcards: without a wildcard it takes the
// wildcard positions of the identity (0 elsewhere) when a decoder summary is
// set, and when it still has none its last digit becomes one.
void code_c_prepare(RadioData& d);

// A key typed into a fixed call: 0 with `canonical` the character of its
// code, or 175 (no digit character, "X"), 373 ("Y" while fp08_b5 is 1).
int fixed_call_key_check(char typed, char& canonical);

// SAVE of the encoder: the own fixed call (when sum_m07 is set) becomes
// entry 0 of fixed_calls, the options are stored. Refusals: the reader's
// number, 94 (call not set), 93 (no room); the data set is then unchanged.
struct EncoderFields {
    std::array<int, 4> options{};  // fp06_b6, fp07_b6, fp12_b67, fp13_b67
    std::string own_call;
    bool operator==(const EncoderFields&) const = default;
};
inline constexpr int kEncoderCallField = 5;
Outcome encoder_save(const EncoderFields& fields);

// ---- Decoder -----------------------------------------------------------------

// Texts of the 16 wildcard patterns: "-" a fixed digit, "X" a wildcard.
std::string pattern_text(int index);

// A key typed into code_b (3) or the identity (4): 0 with `canonical`, or 175.
int decoder_key_check(int field, char typed, char& canonical);
// A hand-set tone length: 182 when not a multiple of 10, 181 above 1270 ms.
int tone_length_check(int ms);

// First and following tone lengths in ms as the screen shows them: the hand
// values, or those that writing the image computes.
bool lengths_by_hand(const RadioData& d);
void decoder_lengths(const RadioData& d, int& first_ms, int& following_ms);

struct DecoderFields {
    int repeat_digit = 0;  // field 0
    int selection_1 = 0;   // field 1
    int selection_2 = 0;   // field 2
    bool selections_shown = false;
    std::string code_b;  // field 3
    bool code_b_shown = false;
    std::string identity;  // field 4
    bool identity_shown = false;
    int pattern = 0;  // field 5
    int by_hand = 0;  // field 6
    bool by_hand_greyed = false;
    int first_ms = 0;      // field 7
    int following_ms = 0;  // field 8
    bool operator==(const DecoderFields&) const = default;
};
// The checks of SAVE; 0 or the first refusal.
Outcome decoder_check(const DecoderFields& fields);
// SAVE of the decoder: checks, then the store; `own_name` names the own
// identity (entry 0 of decoder_ids) when that entry has no name of its own.
Outcome decoder_save(const DecoderFields& fields, std::string_view own_name);

}  // namespace signalling
