// The rules of the primary parameter screen ("zafkor\\primary") as plain
// functions over the radio data set and a model of what the form shows (the
// value, state and access of fields 0 to 16 and the option states the rules
// set). Filling the form, its three display rules, the checks and questions
// of completed fields and the steps of leaving return 0 or a message number
// of "zafkor\\\\zafkor"; questions are put through a callback, so the rules
// run without keys. The handler (primary.cpp) moves the model between the
// rules and the form.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "screen/kit.h"

namespace primary {

// Fields of page 0, named after what they hold; all are options but field 7.
enum Field : int {
    kBand = 0,
    kFp04b7,
    kClassSummary,  // channel class 0, 1, 2, or 3 for mixed
    kFp08b5,        // always hidden
    kFp14b67,
    kFp04b6,
    kFp09b5,
    kFp18Channel,  // I: start channel, greyed while field 6 is not 0
    kSignallingUsed,
    kSumM16,  // feature fields 9 to 14: 0 none, 1 all, 2 some
    kSumAckOn,
    kSumM15,
    kSumFixedCallOn,
    kSumM05,  // always hidden
    kSumM07,  // always hidden
    kSubaudioUsed,
    kFp07b7,  // greyed while field 15 is 0
    kFieldCount
};

// Messages and questions of "zafkor\\\\zafkor".
namespace msg {
inline constexpr int kStartIsScan = 35;
inline constexpr int kAskAckOff = 50, kAskAckOn = 51;
inline constexpr int kAskM15Off = 52, kAskM15On = 53;
inline constexpr int kAskFixedCallOff = 54, kAskFixedCallOn = 55;
inline constexpr int kAskM16Off = 56, kAskM16On = 57;
inline constexpr int kAskM05Off = 58, kAskM05On = 59;
inline constexpr int kAskSubaudioOff = 60;
inline constexpr int kAskBand = 61;
inline constexpr int kAskSignallingOff = 62;
inline constexpr int kToneClass = 63;  // a warning
inline constexpr int kAskClass = 64;
inline constexpr int kAskSpecialTone = 65;
inline constexpr int kAskM07Off = 66, kAskM07On = 67;
}  // namespace msg

// The special tone that fits every channel class.
inline constexpr std::uint16_t kSafeSpecialTone = 885;
// Field 7 when it is empty.
inline constexpr int kEmpty = -1;

// What the form shows.
struct View {
    std::array<int, kFieldCount> value{};   // option, or the number of field 7 (kEmpty)
    std::array<int, kFieldCount> state{};   // kit::shown, hidden, greyed
    std::array<int, kFieldCount> access{};  // 1 enterable, 0 shown and never entered
    std::array<int, 3> ack_options{};       // option states of field 10
    std::array<int, 3> m05_options{};       // option states of field 13
    int y_option = kit::shown;              // option 1 of field 3
    View();
    bool operator==(const View&) const = default;
};

// The screen's state from BEFORE to leaving: the view last put on the form
// and the values last accepted, which a refused question puts back.
struct State {
    View view;
    std::array<int, kFieldCount> accepted{};
    void reset() { *this = State{}; }
};
State& state();

// A question of "zafkor\\\\zafkor": true when answered yes.
using Ask = std::function<bool(int question)>;

// The display rules.
void feature_fields(View& v);  // fields 9 to 14 by field 8
void ack_choice(View& v);      // the options of field 10 by field 9
void field16_access(View& v);  // field 16 by fields 8 and 10 to 14

// BEFORE: the view of the radio data set with every rule applied.
View view_of_data();
// FIELD OPTION of fields 6, 8 and 15.
void field_option(View& v, int field);

// The question that value `v` of feature field 9 to 14 raises for the
// signalling modes of the data set, or 0 when none is needed.
int feature_question(int field, int v);

// COMPLETED FIELD: result 0, or 1 to stay in the field. `message` is an
// error to show (0: none). A refused question or a failed table operation
// changes nothing in the radio data set and puts the accepted value back
// into the field.
struct Outcome {
    int result = 0;
    int message = 0;
};
Outcome completed(View& v, int field, State& s, const Ask& ask);

// ABANDON: 63 when the tone table does not fit the class of field 2, else 0.
int abandon_check(const View& v);
// SAVE: stores the view into the radio data set; gives 63 as a warning
// when the tone table does not fit the class, else 0.
int save(const View& v);

}  // namespace primary
