// The rules of the small screens that edit fixed parameters of the radio
// data set, as plain functions over the data set, so that they can be tried
// without keys:
//   "zafkor\\user"     user functions and five option bits   (user.cpp)
//   "zafkor\\speaker"  loudspeaker time, mode and volume     (speaker.cpp)
//   "zafkor\\emerge"   emergency channel, options and tone   (emerge.cpp)
//   "zafkor\\admin"    the 21 administration texts           (admin.cpp)
//   "zafkor\\config"   the memory calculator                 (config.cpp)
// Each rule gives 0 or the number of a message of "zafkor\\zafkor" and the
// field the cursor goes to; the handlers show the message and put the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/memory_calc.h"
#include "radio/radio_data.h"

// A rule's finding: a message (0 = none) or a question (0 = none) and the
// field for the cursor.
struct ScreenFinding {
    int message = 0;
    int question = 0;
    int field = 0;
    bool operator==(const ScreenFinding&) const = default;
};

// ---- User functions ----------------------------------------------------------

namespace user_screen {

enum Field : int {
    FUNCTION_1 = 0,  // user_function[0] .. [3]; fields 2 and 3 are always hidden
    FUNCTION_2 = 1,
    FUNCTION_3 = 2,
    FUNCTION_4 = 3,
    FP06_B7 = 4,
    FP05_B6 = 5,
    FP03_B7 = 6,
    FP05_B7 = 7,
    FP08_B6 = 8,
    FIELDS = 9,
};

// User function kinds that the rules treat specially.
namespace kind {
inline constexpr std::uint8_t FIXED_CALL = 1;  // needs sum_fixed_call_on
inline constexpr std::uint8_t M05 = 2;         // needs sum_m05
inline constexpr std::uint8_t SPEAKER = 3;
inline constexpr std::uint8_t SCAN = 4;
inline constexpr std::uint8_t SCAN_SPEAKER = 5;
inline constexpr std::uint8_t M07 = 6;  // needs sum_m07
inline constexpr std::uint8_t SPECIAL_TONE = kUserFunctionSpecialTone;
}  // namespace kind

// Messages and questions of "zafkor\\zafkor".
namespace msg {
inline constexpr int M05_IN_USE = 40;
inline constexpr int FIXED_CALL_IN_USE = 41;
inline constexpr int NO_TONE_ROOM = 42;
inline constexpr int M07_IN_USE = 43;
inline constexpr int SCAN_IN_USE = 44;
inline constexpr int ASK_FIXED_CALL_OFF = 54;
inline constexpr int ASK_M05_OFF = 58;
inline constexpr int ASK_M07_OFF = 66;
}  // namespace msg

// The values of the form's nine fields.
struct Values {
    std::array<std::uint8_t, 4> functions{};
    std::uint8_t fp06_b7 = 0, fp05_b6 = 0, fp03_b7 = 0, fp05_b7 = 0, fp08_b6 = 0;
};

Values values_of(const RadioData& d);

// The checks of saving, in their order. Each gives a message (the save is
// refused) or a question (its "yes" clears a feature from every mode), or
// nothing.
enum class SaveStep { special_tone, m05, fixed_call, m07, scan };
inline constexpr std::array<SaveStep, 5> kSaveSteps = {SaveStep::special_tone,
                                                       SaveStep::m05,
                                                       SaveStep::fixed_call,
                                                       SaveStep::m07,
                                                       SaveStep::scan};
ScreenFinding save_check(SaveStep step, const RadioData& d, const Values& v);
// Whether "no" to the step's question refuses the save (only the m05 one does).
bool refused_on_no(SaveStep step);

// What a save changes: the features cleared on "yes", then the values.
struct SaveChanges {
    bool m05_off = false;
    bool fixed_call_off = false;
    bool m07_off = false;
};
void save_apply(const Values& v, const SaveChanges& changes);  // on radio_data()

// Option kinds greyed and hidden on entry, by the data set.
bool kind_greyed(const RadioData& d, std::uint8_t kind);
bool kind_hidden(int field, std::uint8_t kind);

void reset();  // the picture window goes

}  // namespace user_screen

// ---- Loudspeaker ---------------------------------------------------------------

namespace speaker_screen {

enum Field : int { TIME = 0, HOLD = 1, TOGGLE = 2, VOLUME = 3, FIELDS = 4 };

namespace msg {
inline constexpr int NOT_POSSIBLE = 46;
}

struct Values {
    int time = 0;    // fp12_low
    int hold = 0;    // low four bits of speaker_mode
    int toggle = 0;  // high four bits of speaker_mode
    int volume = 0;  // pair_index
};

// True when a user function of kind 3 or 5 works the loudspeaker.
bool has_speaker_function(const RadioData& d);
// On entry without a speaker function the time cannot be 0 and the mode is 0.
void entry_defaults(RadioData& d);
Values values_of(const RadioData& d);
ScreenFinding save_check(const Values& v);
void save_apply(RadioData& d, const Values& v);

}  // namespace speaker_screen

// ---- Emergency ------------------------------------------------------------------

namespace emerge_screen {

enum Field : int { CHANNEL = 0, FP02_B7 = 1, FP02_B6 = 2, HIGH_TONE = 3, FIELDS = 4 };

namespace msg {
inline constexpr int CHANNEL_MISSING = 100;
inline constexpr int ASK_FP02_B6_OFF = 103;
inline constexpr int NO_TX_FREQUENCY = 104;
inline constexpr int SCAN_POSITION = 105;
}  // namespace msg

inline constexpr std::uint16_t kHighTone = 2800;  // Hz
inline constexpr std::uint16_t kLowTone = 885;    // Hz

struct Values {
    int channel = 0;
    int fp02_b7 = 0;
    int fp02_b6 = 0;
    int high_tone = 0;  // 1: 2800 Hz, 0: 885 Hz
};

Values values_of(const RadioData& d);
// The channel of field 0 in radio_data() (`readable` false: the field holds
// no number): 0, 100, 105 or 104.
int channel_check(bool readable, int number);
void save_apply(RadioData& d, const Values& v);

}  // namespace emerge_screen

// ---- Administration -------------------------------------------------------------

namespace admin_screen {

inline constexpr int FIELDS = static_cast<int>(kAdminTextCount);

// The longest text string n holds (17 or 57 characters).
std::size_t text_max(int n);
std::string text_of(const RadioData& d, int n);
// Stores the text cut to the string's length; the string stays terminated.
void put_text(RadioData& d, int n, std::string_view text);

}  // namespace admin_screen

// ---- Memory calculator -----------------------------------------------------------

namespace config_screen {

// Fields 0 to 11: the plan; 12 the model choice; 13 to 24 the plan's usage,
// 25 to 36 the data set's (eleven counts and the share of 512 bytes).
enum Field : int {
    CHANNELS = 0,
    TX_OFFSETS = 1,
    MODES = 2,
    SELCALL_TONES = 3,
    ACK_SEQS = 4,
    ACK_LENGTH = 5,
    FIXED_CALLS = 6,
    FIXED_LENGTH = 7,
    SUBAUDIO_TONES = 8,
    SCAN_1 = 9,
    SCAN_2 = 10,
    SCAN_3 = 11,
    PLAN_FIELDS = 12,
    MODEL = 12,
};
inline constexpr int PLAN_USAGE = 13;
inline constexpr int DATA_USAGE = 25;
inline constexpr int FIELDS = 37;

using Plan = std::array<int, PLAN_FIELDS>;

// Messages of "zafkor\\zafkor", one for each limit.
namespace msg {
inline constexpr int TOO_MANY_CHANNELS = 10;
inline constexpr int TOO_MANY_OFFSETS = 11;
inline constexpr int TOO_MANY_MODES = 12;
inline constexpr int TOO_MANY_SELCALL_TONES = 13;
inline constexpr int TOO_MANY_ACK_SEQS = 14;
inline constexpr int ACK_TOO_LONG = 15;
inline constexpr int TOO_MANY_FIXED_CALLS = 16;
inline constexpr int FIXED_CALL_TOO_LONG = 17;
inline constexpr int TOO_MANY_SUBAUDIO_TONES = 18;
inline constexpr int SCAN_TOO_LONG = 19;
}  // namespace msg

MemoryPlan memory_plan_of(const Plan& plan);
// 0 when `value` may stand in `field` of the plan, else the limit's message.
int limit_check(const Plan& plan, int field, int value);
// The value taken into the plan, with the values it bounds adjusted.
void plan_put(Plan& plan, int field, int value);

// The plan, kept between visits.
Plan& plan();
void reset();

}  // namespace config_screen
