// The rules of the channel screen ("zafkor\\channel") as plain functions over
// the radio data set and the values the form shows: showing a channel, the
// states of the fields, storing the channel on screen through the shared
// tables, the checks of completed fields, the steps of INC and DEC, the
// digit-character check and the checks of leaving. They return 0 or a
// message number of "zafkor\\\\zafkor" with the field for the cursor, so the
// handler (channel.cpp) only moves values between them and the form.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/channel_list.h"

namespace channel {

// Fields of page 0.
enum Field : int {
    kNumber = 0,  // I: channel number
    kKind,        // O: 0 with Tx frequency, 1 without, 2 scan position
    kRx,          // M: Rx frequency
    kTx,          // M: Tx frequency
    kC5,          // O: flag_c5
    kClass,       // O: channel_class 0, 1, 2
    kToneA,       // H: subaudio_a
    kToneB,       // H: subaudio_b
    kM16,         // O: flag_m16
    kAckOn,       // O: ack_on
    kAck,         // S: acknowledge sequence
    kM15,         // O: flag_m15
    kFixedOn,     // O: fixed_call_on
    kCall,        // S: fixed selective call
    kM05,         // O: flag_m05, always hidden
    kM07,         // O: flag_m07, always hidden
    kFieldCount
};

// Kinds of field 1.
inline constexpr int kWithTx = 0;
inline constexpr int kRxOnly = 1;
inline constexpr int kScan = 2;

// Most channels the model holds.
inline constexpr int kModelChannels = 6;

// Messages and questions of "zafkor\\\\zafkor".
namespace msg {
inline constexpr int kStartMissing = 31;
inline constexpr int kStartIsScan = 35;
inline constexpr int kTxOffsetsFull = 73;
inline constexpr int kNoRoomToneB = 74;
inline constexpr int kAcksFull = 75;
inline constexpr int kCallsFull = 76;
inline constexpr int kModesFull = 77;
inline constexpr int kNoCommonRaster = 170;
inline constexpr int kCallNotSet = 171;
inline constexpr int kAckEmpty = 172;
inline constexpr int kOutsideBand = 173;
inline constexpr int kOffRaster = 174;
inline constexpr int kBadCharacter = 175;
inline constexpr int kBadTone = 177;
inline constexpr int kScanFull = 178;
inline constexpr int kNoRoomToneA = 179;
inline constexpr int kChannelsFull = 183;
inline constexpr int kScanInUse = 271;       // also a question
inline constexpr int kInScanSequence = 272;  // also a question
inline constexpr int kAskDelete = 275;
inline constexpr int kNotANumber = 278;
inline constexpr int kAskAbandonNew = 279;
inline constexpr int kYRefused = 373;
}  // namespace msg

// What fields 0 to 15 hold.
struct Values {
    int number = 0;
    int kind = kWithTx;
    std::string rx, tx;
    int c5 = 1;
    int channel_class = 0;
    std::string tone_a = "0.0", tone_b = "0.0";
    int m16 = 0, ack_on = 0;
    std::string ack;
    int m15 = 0, fixed_on = 0;
    std::string call;
    int m05 = 0, m07 = 0;
};

// The screen's state. The current channel number persists across visits;
// the rest lives from BEFORE to leaving.
struct State {
    int current = 0;
    bool fresh = false;       // the new-channel flag
    std::int32_t duplex = 0;  // Tx minus Rx of the form, Hz
    channel_list::Kind list = channel_list::Kind::None;
    channel_list::Texts texts;
    // Everything but the current channel number back to its start.
    void reset_visit();
};
State& state();
// All of it, the current number too (tests start clean).
void state_reset();

// 0 or a message number, the field for the cursor (-1: leave it) and the
// side list to show afresh (None: leave it as it is).
struct Outcome {
    int message = 0;
    int field = -1;
    channel_list::Kind list = channel_list::Kind::None;
};

// True when `number` is in `channels`.
bool channel_exists(int number);

// The values the form shows for channel `number`, given what it shows now:
// the channel itself, the defaults when the table is empty, else what is
// shown (the last channel is the template of a new one, kind 2 becomes 0).
Values show_values(int number, const Values& shown);
// Tx minus Rx of the frequency texts, Hz.
std::int32_t duplex_of(const Values& v);

// States of fields 0 to 15 (kit::shown, hidden, greyed) and their access
// (-1: leave it as it is).
struct FieldStates {
    std::array<int, kFieldCount> state{};
    std::array<int, kFieldCount> access{};
};
FieldStates field_states(const Values& v, bool current_exists, bool fresh);

// Stores `v` as channel `v.number` through the shared tables, with no form
// behind it: the channel of that number is replaced, or a new one added while
// the table has room (183). 0 or the message of the failure with its field
// and list. A failed store leaves the radio data set as it was; a successful
// one keeps `channels` in ascending number order. Values equal to what the
// channel holds (the same frequencies and tones, however written) change
// nothing at all. The screen and the tools that fill channels from
// elsewhere store through this one operation.
Outcome store_channel(const Values& v);

// Stores the channel on the form as channel `s.current` (store_channel); a
// successful store clears the new-channel flag.
Outcome store(const Values& v, State& s);

// The checks that completing each field on the screen gives, all at once and
// in field order, for values that did not come through the form: the number
// (a whole number 0 to 99: 278; a new one only while the model has fewer
// than its 6 channels: 183), the kind (kind_check), Rx and Tx (173, 174;
// Tx also when empty only for a channel with Tx), both tones (177), and every
// character of the acknowledge sequence and the fixed call as typed
// (verify_sequence_character) and the sequences as a whole. The texts are
// rewritten into the screen's form. 0 or the first failure with its field.
Outcome check_channel(Values& v);

// Kind change check of field 1 for the current channel: 0, 178, 271, 272.
int kind_check(int number, int kind);

// Field 2 completed: 0 or 173 / 174. The Rx text is rewritten, and the Tx
// text follows it by the duplex difference when that gives a frequency of the band.
int complete_rx(Values& v, std::int32_t duplex);
// Field 3 completed: 0 or 173 / 174; the text is rewritten and the duplex
// difference recomputed.
int complete_tx(Values& v, std::int32_t& duplex);
// Fields 6 and 7 completed: 0 or 177; the text is rewritten.
int complete_tone(std::string& text);

// INC (up) and DEC of a frequency text by the tuning step of the class,
// held inside the band; the text is unchanged when it lies outside the band.
std::string step_frequency(const std::string& text, int channel_class, bool up);
// INC and DEC of a tone text by 1 Hz; unchanged when the result is no tone.
std::string step_tone(const std::string& text, bool up);
// The channel after (up) or before `current` in table order, wrapping; the
// first channel for a number not in the table; 1 for an empty table.
int step_number(int current, bool up);
// The channel before `number` in table order, wrapping (the one to show
// after deleting it); `number` itself when there is no other.
int preceding_number(int number);

// A character typed into field 10 or 13: 0 and the canonical character, or
// 175 / 373.
int verify_sequence_character(int field, char& c);

// Current channel number on entering the screen.
int entry_number(int current);
// The start channel check of leaving with SAVE: 0, 31, 35.
int start_channel_check();

}  // namespace channel
