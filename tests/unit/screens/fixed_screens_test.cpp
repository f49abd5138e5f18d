// The screens of fixed parameters on the headless screen: user functions,
// loudspeaker, emergency, administration texts and the memory calculator.
// Their rules are tried as plain functions; the handlers run on the shipped
// frame files, through their events or with the user's keys. The error and
// message files are fixtures whose boxes are headed "Error N" and
// "Question N"; frames, help and the picture are the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "forms/form.h"
#include "forms/parser.h"
#include "radio/memory_calc.h"
#include "radio/radio_data.h"
#include "screen/kit.h"
#include "screen/window.h"
#include "screens/channel_rules.h"
#include "screens/fixed_screens.h"
#include "screens/signalling_rules.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"
#include "support/radiosim_process.h"

namespace {

using test_support::kResources;

// Row r (from 1) of a screen dump.
std::string row_of(const std::string& screen, int r) {
    std::size_t at = 0;
    for (int i = 1; i < r && at != std::string::npos; ++i) {
        at = screen.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return screen.substr(at, screen.find('\n', at) - at);
}


class FixedScreensTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40, 41, 42, 43, 44, 46, 100, 104, 105});
        question_boxes({54, 58, 66, 103});
        user_screen::reset();
        config_screen::reset();
    }
    void TearDown() override {
        user_screen::reset();
        config_screen::reset();
    }

    static int text_windows() {
        int count = 0;
        for (int w = 0; w < 10; ++w) {
            int exists = 0, type = -1;
            if (mmi_window_exists(w, exists) == 0 && exists && mmi_get_window_type(w, type) == 0 &&
                type == window_type::TEXT_WINDOW)
                ++count;
        }
        return count;
    }
};

// A mode with the given flags, used by one new channel.
void add_channel(std::uint8_t number, const SignallingMode& mode, std::uint8_t is_scan = 0) {
    RadioData& d = radio_data();
    Channel& c = d.channels[d.channel_count];
    c.number = number;
    c.flag_c6 = 1;
    c.is_scan = is_scan;
    c.mode_index = d.mode_count;
    d.signalling_modes[d.mode_count++] = mode;
    ++d.channel_count;
}

// ---- Shipped texts ---------------------------------------------------------------

TEST(FixedScreensTexts, EveryNumberTheScreensUseIsShippedOnce) {
    const struct {
        const char* file;
        std::vector<int> numbers;
    } files[] = {
        {"zafkor/error/zafkor.e", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40, 41, 42, 43, 44, 46, 100, 104, 105}},
        {"zafkor/message/zafkor.m", {54, 58, 66, 103}},
        {"zafkor/text/pict.txt", {600}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::vector<int> found = test_support::section_numbers(kResources + f.file);
        for (int n : f.numbers) EXPECT_EQ(std::count(found.begin(), found.end(), n), 1) << "section " << n;
    }
}

// ---- User functions ------------------------------------------------------------

TEST_F(FixedScreensTest, UserScreenGreysWhatTheDataSetLacksAndShowsThePicture) {
    using namespace user_screen;
    struct Case {
        const char* name;
        std::uint8_t used, m05, fixed, m07;
        bool grey_fixed, grey_m05, grey_m07, grey_call_tone;
    };
    const Case cases[] = {
        {"no signalling", 0, 1, 1, 1, true, true, true, true},
        {"all features", 1, 1, 1, 1, false, false, false, false},
        {"fixed call only", 1, 0, 2, 0, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData& d = radio_data();
        d.signalling_used = c.used;
        d.sum_m05 = c.m05;
        d.sum_fixed_call_on = c.fixed;
        d.sum_m07 = c.m07;
        d.user_function = {3, 7, 8, 0};
        load("zafkor\\user");
        EXPECT_EQ(user_handler(event::BEFORE), 0);
        auto grey = [](bool g) { return g ? kit::greyed : kit::shown; };
        // Fields 2 and 3 are hidden; 0 and 1 never offer kinds 2, 4, 5 and 6.
        EXPECT_EQ(kit::field_state(FUNCTION_3), kit::hidden);
        EXPECT_EQ(kit::field_state(FUNCTION_4), kit::hidden);
        EXPECT_EQ(kit::field_state(FP03_B7), grey(c.grey_call_tone));
        for (int f : {FUNCTION_1, FUNCTION_2}) {
            for (int k : {2, 4, 5, 6}) EXPECT_EQ(kit::option_state(f, k), kit::hidden) << f << " " << k;
            EXPECT_EQ(kit::option_state(f, 1), grey(c.grey_fixed));
            for (int k : {0, 3, 7, 8}) EXPECT_EQ(kit::option_state(f, k), kit::shown);
        }
        EXPECT_EQ(kit::option_state(FUNCTION_3, 2), grey(c.grey_m05));
        EXPECT_EQ(kit::option_state(FUNCTION_4, 6), grey(c.grey_m07));
        EXPECT_EQ(kit::field_option(FUNCTION_2), 7);
        EXPECT_EQ(kit::field_option(FUNCTION_3), 8);
        EXPECT_EQ(text_windows(), 1);  // entering again replaces the picture
    }
    EXPECT_EQ(user_handler(event::ABANDON), 0);
    EXPECT_EQ(text_windows(), 0);
}

// The picture stands at row 5, column 55 while the form is shown and goes
// with the form, whichever way the user leaves.
TEST_F(FixedScreensTest, PictureGoesWithTheUserScreen) {
    for (const char* way : {"{Esc}", "{F10}"}) {
        SCOPED_TRACE(way);
        keys(way);
        EXPECT_TRUE(runner_.run("zafkor\\user"));
        const std::string first = runner_.screen_at(0);
        EXPECT_NE(row_of(first, 5).find("\u2502  \u2591\u2591\u2591"), std::string::npos) << first;
        EXPECT_NE(row_of(first, 11).find("\u2502 1\u2502   \u2502 2\u2502"), std::string::npos) << first;
        EXPECT_NE(row_of(first, 5).find("Key 1"), std::string::npos);
        EXPECT_EQ(text_windows(), 0);
        EXPECT_EQ(runner_.screen().find("CHANNEL"), std::string::npos) << runner_.screen();
    }
}

TEST_F(FixedScreensTest, UserSaveChecksInOrder) {
    using namespace user_screen;
    RadioData d{};
    Values v{};
    auto check = [&](SaveStep step) { return save_check(step, d, v); };

    // The special tone needs a place beside the tones; an empty sub-audio
    // list still holds one entry.
    v.functions = {7, 0, 0, 0};
    d.selcall_tone_count = 31;
    EXPECT_EQ(check(SaveStep::special_tone), (ScreenFinding{42, 0, FUNCTION_1}));
    d.selcall_tone_count = 30;
    EXPECT_EQ(check(SaveStep::special_tone), ScreenFinding{});
    d.subaudio_tone_count = 2;
    v.functions = {0, 7, 0, 0};
    EXPECT_EQ(check(SaveStep::special_tone), (ScreenFinding{42, 0, FUNCTION_2}));
    v.functions = {0, 0, 0, 7};  // a hidden key: the cursor goes to key 1
    EXPECT_EQ(check(SaveStep::special_tone), (ScreenFinding{42, 0, FUNCTION_1}));

    // A feature the summaries show in use keeps its function; one that only
    // the modes carry may be switched off.
    v.functions = {0, 0, 0, 0};
    d.mode_count = 1;
    d.sum_m05 = 2;
    EXPECT_EQ(check(SaveStep::m05), (ScreenFinding{40, 0, FUNCTION_2}));
    d.sum_m05 = 0;
    d.signalling_modes[0].flag_m05 = 1;
    EXPECT_EQ(check(SaveStep::m05), (ScreenFinding{0, 58, FUNCTION_2}));
    v.functions = {0, 0, 2, 0};
    EXPECT_EQ(check(SaveStep::m05), ScreenFinding{});

    d.sum_fixed_call_on = 1;
    EXPECT_EQ(check(SaveStep::fixed_call), (ScreenFinding{41, 0, FUNCTION_1}));
    d.sum_fixed_call_on = 0;
    d.signalling_modes[0].fixed_call_on = 1;
    EXPECT_EQ(check(SaveStep::fixed_call), (ScreenFinding{0, 54, FUNCTION_1}));
    d.signalling_modes[1].fixed_call_on = 1;  // beyond mode_count: not a mode of the data set
    d.signalling_modes[0].fixed_call_on = 0;
    EXPECT_EQ(check(SaveStep::fixed_call), ScreenFinding{});

    d.sum_m07 = 1;
    EXPECT_EQ(check(SaveStep::m07), (ScreenFinding{43, 0, FUNCTION_1}));
    d.sum_m07 = 0;
    d.signalling_modes[0].flag_m07 = 1;
    EXPECT_EQ(check(SaveStep::m07), (ScreenFinding{0, 66, FUNCTION_1}));

    // Scan positions need a scan function, of kind 4 or 5.
    d.channel_count = 2;
    d.channels[1].is_scan = 1;
    EXPECT_EQ(check(SaveStep::scan), (ScreenFinding{44, 0, FUNCTION_1}));
    v.functions = {0, 0, 0, 5};
    EXPECT_EQ(check(SaveStep::scan), ScreenFinding{});
    d.channel_count = 1;
    v.functions = {0, 0, 0, 0};
    EXPECT_EQ(check(SaveStep::scan), ScreenFinding{});
}

// Saving through the form: a refusal, even after a question answered yes,
// leaves the data set as it was, byte for byte; a save that passes switches
// the features off and stores the fields.
TEST_F(FixedScreensTest, UserSaveRefusedStoresNothing) {
    using namespace user_screen;
    RadioData& d = radio_data();
    SignallingMode m05{};
    m05.flag_m05 = 1;
    SignallingMode fixed{};
    fixed.fixed_call_on = 1;
    add_channel(1, m05);
    add_channel(2, fixed);
    d.signalling_used = 1;
    d.sum_fixed_call_on = 2;  // in use: its function may not go
    d.user_function = {1, 0, 0, 0};
    load("zafkor\\user");
    ASSERT_EQ(user_handler(event::BEFORE), 0);
    const RadioData before = radio_data();

    kit::put_field_option(FUNCTION_1, 0);  // the fixed-call key goes
    keys("y");                             // 58: yes, switch m05 off
    EXPECT_EQ(user_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 58"));
    EXPECT_TRUE(shown("Error 41"));
    EXPECT_EQ(kit::current_field(), FUNCTION_1);
    EXPECT_TRUE(radio_data() == before);
    EXPECT_EQ(text_windows(), 1);  // the picture stays with the form

    keys("n");  // 58: no refuses at once
    EXPECT_EQ(user_handler(event::SAVE), 1);
    EXPECT_TRUE(radio_data() == before);

    // No room for the special tone.
    d.selcall_tone_count = 31;
    const RadioData full = radio_data();
    kit::put_field_option(FUNCTION_1, 1);
    kit::put_field_option(FUNCTION_2, 7);
    EXPECT_EQ(user_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 42"));
    EXPECT_EQ(kit::current_field(), FUNCTION_2);
    EXPECT_TRUE(radio_data() == full);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(FixedScreensTest, UserSaveSwitchesUnusedFeaturesOff) {
    using namespace user_screen;
    RadioData& d = radio_data();
    SignallingMode both{};
    both.fixed_call_on = 1;
    both.flag_m07 = 1;
    add_channel(1, both);
    add_channel(2, both);
    d.signalling_used = 1;
    d.user_function = {0, 0, 0, 0};
    load("zafkor\\user");
    ASSERT_EQ(user_handler(event::BEFORE), 0);
    kit::put_field_option(FUNCTION_1, 3);
    kit::put_field_option(FP06_B7, 0);
    keys("yn");  // 54: switch the fixed call off; 66: keep the other feature
    EXPECT_EQ(user_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("Question 54"));
    EXPECT_TRUE(shown("Question 66"));
    for (int i = 0; i < d.mode_count; ++i) {
        EXPECT_EQ(d.signalling_modes[i].fixed_call_on, 0);
        EXPECT_EQ(d.signalling_modes[i].flag_m07, 1);
    }
    EXPECT_EQ(d.sum_fixed_call_on, 0);
    EXPECT_EQ(d.user_function, (std::array<std::uint8_t, 4>{3, 0, 0, 0}));
    EXPECT_EQ(d.fp06_b7, 0);
    EXPECT_EQ(d.fp05_b6, 1);
    EXPECT_EQ(text_windows(), 0);
    EXPECT_TRUE(all_keys_used());
}

// ---- Loudspeaker ------------------------------------------------------------------

TEST_F(FixedScreensTest, SpeakerEntryWithoutSpeakerFunction) {
    using namespace speaker_screen;
    RadioData& d = radio_data();
    d.fp12_low = 0;
    d.speaker_mode = 16;
    d.pair_index = 2;
    load("zafkor\\speaker");
    EXPECT_EQ(speaker_handler(event::BEFORE), 0);
    // Already on entry: a time of 16 s and mode 0, whatever is left undone.
    EXPECT_EQ(d.fp12_low, 4);
    EXPECT_EQ(d.speaker_mode, 0);
    EXPECT_EQ(kit::field_option(TIME), 4);
    EXPECT_EQ(kit::field_option(VOLUME), 2);
    EXPECT_EQ(kit::option_state(TIME, 0), kit::greyed);
    EXPECT_EQ(kit::field_state(HOLD), kit::greyed);
    EXPECT_EQ(kit::field_state(TOGGLE), kit::greyed);
    EXPECT_EQ(speaker_handler(event::ABANDON), 0);

    d.fp12_low = 9;  // a time set stays
    load("zafkor\\speaker");
    speaker_handler(event::BEFORE);
    EXPECT_EQ(d.fp12_low, 9);
}

TEST_F(FixedScreensTest, SpeakerWithSpeakerFunction) {
    using namespace speaker_screen;
    RadioData& d = radio_data();
    d.user_function = {0, 5, 0, 0};
    d.fp12_low = 0;
    d.speaker_mode = 1;
    load("zafkor\\speaker");
    EXPECT_EQ(speaker_handler(event::BEFORE), 0);
    EXPECT_EQ(d.fp12_low, 0);
    EXPECT_EQ(kit::field_option(HOLD), 1);
    EXPECT_EQ(kit::option_state(TIME, 0), kit::shown);
    EXPECT_EQ(kit::field_state(HOLD), kit::shown);
    EXPECT_EQ(kit::field_state(TOGGLE), kit::greyed);  // the holding key excludes toggling

    kit::put_current_field(HOLD);
    kit::put_field_option(HOLD, 0);
    speaker_handler(event::FIELD_OPTION);
    EXPECT_EQ(kit::field_state(TOGGLE), kit::shown);

    // The mode stored from the two key fields; a toggling key has no time.
    struct Case {
        int time, hold, toggle;
        int result, mode;
    };
    const Case cases[] = {{0, 1, 1, 0, 1}, {3, 1, 0, 0, 1}, {0, 0, 1, 0, 16}, {3, 0, 0, 0, 0}, {3, 0, 1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.hold << " " << c.toggle);
        d.speaker_mode = 99;
        kit::put_field_option(TIME, c.time);
        kit::put_field_option(HOLD, c.hold);
        kit::put_field_option(TOGGLE, c.toggle);
        kit::put_field_option(VOLUME, 0);
        kit::put_current_field(VOLUME);
        if (c.result) keys("{Esc}");
        EXPECT_EQ(speaker_handler(event::SAVE), c.result);
        if (c.result) {
            EXPECT_EQ(d.speaker_mode, 99);
            EXPECT_EQ(kit::current_field(), TIME);
            EXPECT_TRUE(shown("Error 46"));
        } else {
            EXPECT_EQ(d.speaker_mode, c.mode);
            EXPECT_EQ(d.fp12_low, c.time);
            EXPECT_EQ(d.pair_index, 0);
        }
    }
}

// ---- Emergency --------------------------------------------------------------------

TEST_F(FixedScreensTest, EmergencyScreenOnlyWithItsFunction) {
    // Without a kind-7 function the frame is passed over: never painted.
    keys("{Esc}");
    EXPECT_TRUE(runner_.run("zafkor\\emerge"));
    EXPECT_EQ(runner_.keys_read(), 0u);
    EXPECT_EQ(runner_.events_of("zafkor\\emerge"), std::vector<int>{event::BEFORE});

    radio_data().user_function[1] = 7;
    keys("{Esc}");
    EXPECT_TRUE(runner_.run("zafkor\\emerge"));
    EXPECT_NE(runner_.screen_at(0).find("Emergency channel"), std::string::npos);
}

TEST_F(FixedScreensTest, EmergencyChannelChecks) {
    using namespace emerge_screen;
    RadioData& d = radio_data();
    add_channel(3, SignallingMode{});
    add_channel(5, SignallingMode{}, 1);
    add_channel(8, SignallingMode{});
    d.channels[2].flag_c6 = 0;
    const struct {
        bool readable;
        int number, message;
    } cases[] = {{true, 3, 0}, {true, 4, 100}, {false, 0, 100}, {true, 300, 100}, {true, 5, 105}, {true, 8, 104}};
    for (const auto& c : cases) EXPECT_EQ(channel_check(c.readable, c.number), c.message) << c.number;

    // Through the field: a refused number keeps the cursor there.
    d.user_function[0] = 7;
    load("zafkor\\emerge");
    ASSERT_EQ(emerge_handler(event::BEFORE), 0);
    kit::put_current_field(CHANNEL);
    kit::put_field_text(CHANNEL, "5");
    keys("{Esc}");
    EXPECT_EQ(emerge_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Error 105"));
    kit::put_field_text(CHANNEL, "3");
    EXPECT_EQ(emerge_handler(event::COMPLETED_FIELD), 0);
}

TEST_F(FixedScreensTest, EmergencyOptionsAndTone) {
    using namespace emerge_screen;
    RadioData& d = radio_data();
    d.user_function[0] = 7;
    d.signalling_used = 1;
    d.class_summary = 0;
    d.special_tone = 2800;  // narrow channels: shown as the low tone
    d.fp02_b7 = 1;
    d.fp02_b6 = 1;
    load("zafkor\\emerge");
    ASSERT_EQ(emerge_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::field_option(HIGH_TONE), 0);
    EXPECT_EQ(kit::option_state(HIGH_TONE, 1), kit::greyed);
    EXPECT_EQ(kit::option_state(FP02_B6, 1), kit::shown);

    // Switching the call off asks whether its repetition goes too.
    kit::put_current_field(FP02_B7);
    kit::put_field_option(FP02_B7, 0);
    keys("n");
    EXPECT_EQ(emerge_handler(event::COMPLETED_FIELD), 1);
    EXPECT_EQ(kit::field_option(FP02_B6), 1);
    keys("y");
    EXPECT_EQ(emerge_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(kit::field_option(FP02_B6), 0);
    EXPECT_EQ(kit::option_state(FP02_B6, 1), kit::greyed);
    EXPECT_TRUE(shown("Question 103"));
    kit::put_field_option(FP02_B7, 1);
    EXPECT_EQ(emerge_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(kit::option_state(FP02_B6, 1), kit::shown);

    kit::put_field_text(CHANNEL, "12");
    EXPECT_EQ(emerge_handler(event::SAVE), 0);
    EXPECT_EQ(d.fp19_channel, 12);
    EXPECT_EQ(d.fp02_b7, 1);
    EXPECT_EQ(d.fp02_b6, 0);
    EXPECT_EQ(d.special_tone, kLowTone);
    d.class_summary = 1;
    EXPECT_EQ(values_of(d).high_tone, 0);
    d.special_tone = 2800;
    EXPECT_EQ(values_of(d).high_tone, 1);
    EXPECT_TRUE(all_keys_used());

    // Entered with both options off, the repetition waits for the call.
    d.fp02_b7 = 0;
    d.fp02_b6 = 0;
    load("zafkor\\emerge");
    ASSERT_EQ(emerge_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::option_state(FP02_B6, 1), kit::greyed);
}

// ---- Administration ------------------------------------------------------------------

TEST_F(FixedScreensTest, AdministrationTextsNeverOverrunTheirStrings) {
    using namespace admin_screen;
    RadioData& d = radio_data();
    const std::string long_text(80, 'x');
    for (int n : {0, 15, 16, 20}) {
        SCOPED_TRACE(n);
        auto& s = d.admin_text[static_cast<std::size_t>(n)];
        s.fill('#');
        put_text(d, n, long_text);
        const std::size_t max = n < 16 ? 17 : 57;
        EXPECT_EQ(std::strlen(s.data()), max);
        EXPECT_TRUE(std::all_of(s.begin() + static_cast<std::ptrdiff_t>(max), s.end(), [](char c) { return c == 0; }));
        // A string filled to its end by a data file is read only to its length.
        s.fill('y');
        EXPECT_EQ(text_of(d, n), std::string(max, 'y'));
    }
    put_text(d, 21, "ignored");  // no such string
    EXPECT_EQ(text_of(d, -1), "");

    // The frame offers each field no more than its string holds.
    load("zafkor\\admin");
    for (int n = 0; n < FIELDS; ++n) {
        int length = 0;
        mmi_get_field_length(0, n, length);
        EXPECT_EQ(static_cast<std::size_t>(length), text_max(n)) << n;
    }
}

TEST_F(FixedScreensTest, AdministrationTextsThroughTheForm) {
    RadioData& d = radio_data();
    admin_screen::put_text(d, 0, "Northgate Water");
    admin_screen::put_text(d, 20, "Last line");
    load("zafkor\\admin");
    ASSERT_EQ(admin_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::field_text(0), "Northgate Water");
    EXPECT_EQ(kit::field_text(20), "Last line");
    kit::put_field_text(3, "Unit 7");
    kit::put_field_text(0, "");
    EXPECT_EQ(admin_handler(event::SAVE), 0);
    EXPECT_STREQ(d.admin_text[3].data(), "Unit 7");
    EXPECT_STREQ(d.admin_text[0].data(), "");
    EXPECT_STREQ(d.admin_text[20].data(), "Last line");
}

// ---- Memory calculator ------------------------------------------------------------------

TEST_F(FixedScreensTest, MemoryPlanLimits) {
    using namespace config_screen;
    Plan plan{};
    plan[CHANNELS] = 10;
    plan[SELCALL_TONES] = 20;
    struct Case {
        int field, allowed, refused, message;
    };
    const Case cases[] = {
        {CHANNELS, 100, 101, 10},
        {TX_OFFSETS, 10, 11, 11},
        {MODES, 10, 11, 12},
        {SELCALL_TONES, 32, 33, 13},
        {ACK_SEQS, 8, 9, 14},
        {ACK_LENGTH, 30, 31, 15},
        {FIXED_CALLS, 10, 11, 16},
        {FIXED_LENGTH, 30, 31, 17},
        {SUBAUDIO_TONES, 12, 13, 18},
        {SCAN_1, 11, 12, 19},
        {SCAN_3, 11, 12, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(limit_check(plan, c.field, c.allowed), 0);
        EXPECT_EQ(limit_check(plan, c.field, c.refused), c.message);
    }
    plan[CHANNELS] = 100;
    EXPECT_EQ(limit_check(plan, ACK_SEQS, 9), 14);
    EXPECT_EQ(limit_check(plan, FIXED_CALLS, 33), 16);
    plan[SUBAUDIO_TONES] = 12;
    EXPECT_EQ(limit_check(plan, SELCALL_TONES, 21), 13);
}

TEST_F(FixedScreensTest, MemoryPlanAdjustments) {
    using namespace config_screen;
    Plan plan{};
    plan_put(plan, CHANNELS, 20);
    for (int f : {TX_OFFSETS, MODES}) plan_put(plan, f, 15);
    plan_put(plan, ACK_SEQS, 8);
    plan_put(plan, FIXED_CALLS, 18);  // raises nothing: the modes are more
    EXPECT_EQ(plan[MODES], 18);       // ... until the calls are more
    plan_put(plan, MODES, 6);         // lowers the sequences and calls
    EXPECT_EQ(plan[ACK_SEQS], 6);
    EXPECT_EQ(plan[FIXED_CALLS], 6);
    plan_put(plan, CHANNELS, 4);  // lowers all that it bounds
    EXPECT_EQ(plan[TX_OFFSETS], 4);
    EXPECT_EQ(plan[MODES], 4);
    EXPECT_EQ(plan[ACK_SEQS], 4);
    EXPECT_EQ(plan[FIXED_CALLS], 4);
    plan_put(plan, CHANNELS, 50);  // and raises nothing
    EXPECT_EQ(plan[TX_OFFSETS], 4);
}

// The technician types a plan into the screen: the plan's bytes and share
// show beside the data set's, limits are refused with their message, and the
// plan is there again on the next visit.
TEST_F(FixedScreensTest, MemoryScreenShowsPlanBesideDataSet) {
    auto row = [&](std::size_t key, int r) { return row_of(runner_.screen_at(key), r); };
    keys("{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\config"));
    // An empty plan: the 54 bytes of the fixed part; a new data set the same.
    EXPECT_NE(row(0, 13).find("54          54"), std::string::npos) << runner_.screen_at(0);
    EXPECT_NE(row(0, 14).find("10.5 %      10.5 %"), std::string::npos) << runner_.screen_at(0);

    keys(
        "100{Enter}"       // channels: 454 bytes
        "100{Enter}"       // Tx offsets: 654, beyond the memory
        "{Enter}3{Enter}"  // three selective-call tones: 5 bytes
        "9{Enter}{Esc}"    // nine acknowledge sequences: refused
        "{Home}0{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\config"));
    EXPECT_TRUE(shown("88.7 %"));
    EXPECT_TRUE(shown("Error 14"));
    EXPECT_TRUE(all_keys_used());
    const config_screen::Plan& plan = config_screen::plan();
    EXPECT_EQ(plan[config_screen::CHANNELS], 100);
    EXPECT_EQ(plan[config_screen::TX_OFFSETS], 100);
    EXPECT_EQ(plan[config_screen::SELCALL_TONES], 3);
    EXPECT_EQ(plan[config_screen::ACK_SEQS], 0);

    // Back again: the plan is kept. 654 bytes and 5 of tones.
    const std::size_t again = runner_.keys_read();
    keys("{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\config"));
    const std::string screen = runner_.screen_at(again);
    EXPECT_NE(row(again, 5).find("100                    400"), std::string::npos) << screen;
    EXPECT_NE(row(again, 8).find("3                      5 "), std::string::npos) << screen;
    EXPECT_NE(row(again, 13).find("659"), std::string::npos) << screen;
    EXPECT_NE(row(again, 14).find("128.7 %"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Scan"), std::string::npos);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(FixedScreensTest, MemoryScreenOverflowAndModel) {
    using namespace config_screen;
    plan()[ACK_SEQS] = 60;  // beyond the limits, as an unchecked save could leave it
    plan()[ACK_LENGTH] = 30;
    load("zafkor\\config");
    ASSERT_EQ(config_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::field_text(PLAN_USAGE + usage::ACK_SEQS), "***");
    EXPECT_EQ(kit::field_text(PLAN_USAGE + usage::TOTAL), "***");
    EXPECT_EQ(kit::field_text(PLAN_USAGE + usage::COUNT), "***");
    EXPECT_EQ(kit::field_option(MODEL), 1);
    EXPECT_EQ(kit::option_state(MODEL, 0), kit::hidden);
    for (int f : {int{SCAN_1}, int{SCAN_3}, PLAN_USAGE + usage::SCAN_2, DATA_USAGE + usage::SCAN_1})
        EXPECT_EQ(kit::field_state(f), kit::hidden) << f;

    // The model choice shows the data set's usage again.
    radio_data().channel_count = 2;
    kit::put_current_field(MODEL);
    EXPECT_EQ(config_handler(event::FIELD_OPTION), 0);
    EXPECT_EQ(kit::field_integer(DATA_USAGE + usage::CHANNELS), 8);

    // Saving takes the fields as they stand.
    kit::put_field_text(MODES, "");
    kit::put_field_text(TX_OFFSETS, "7");
    EXPECT_EQ(config_handler(event::SAVE), 0);
    EXPECT_EQ(plan()[MODES], 0);
    EXPECT_EQ(plan()[TX_OFFSETS], 7);
    EXPECT_EQ(plan()[ACK_SEQS], 60);
}

// The memory screen and writing the radio use one calculation, and it is the
// size the encoder makes of the data set.
TEST_F(FixedScreensTest, CurrentUsageIsTheEncodedSize) {
    ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
    std::array<std::uint8_t, kImageSize> image{};
    ASSERT_EQ(radio_image_encode(0, 1, image), 0);
    const auto last = std::find_if(image.rbegin(), image.rend(), [](std::uint8_t b) { return b != 0xFF; });
    const int size = static_cast<int>(image.rend() - last);
    EXPECT_EQ(memory_usage_current().total(), size);

    load("zafkor\\config");
    ASSERT_EQ(config_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::field_integer(config_screen::DATA_USAGE + usage::TOTAL), size);
    EXPECT_EQ(kit::field_text(config_screen::DATA_USAGE + usage::COUNT), memory_percent_text(size));

    // The last byte the memory can take: 100 channels and 25 offsets need
    // 510 bytes and are written; one offset more needs 512, which the
    // encoder refuses, and so does the check.
    radio_data_defaults();
    RadioData& d = radio_data();
    for (std::uint8_t i = 0; i < 100; ++i) d.channels[i].number = i;
    d.channel_count = 100;
    d.mode_count = 1;
    d.subaudio_tone_count = 1;
    for (int offsets : {25, 26}) {
        SCOPED_TRACE(offsets);
        d.tx_offset_count = static_cast<std::uint8_t>(offsets);
        const MemoryUsage u = memory_usage_current();
        EXPECT_EQ(u.total(), 460 + 2 * offsets);
        EXPECT_EQ(u.fits(), offsets == 25);
        EXPECT_EQ(radio_image_encode(0, 1, image), offsets == 25 ? 0 : 334);
    }
}

}  // namespace

namespace {

// The shipped sample holds code C as the encoder prepares it, so that a
// technician who opens the encoder on it and leaves has changed nothing.
TEST_F(FixedScreensTest, TheShippedSampleNeedsNoCodeCPreparation) {
    for (const char* sample : {"samples/WORKS12.ZAF", "samples/WORKS12.BIN"}) {
        SCOPED_TRACE(sample);
        radio_data_defaults();
        const std::string path = kResources + sample;
        if (std::string_view(sample).ends_with(".ZAF")) {
            ASSERT_EQ(data_file_read(path), 0);
        } else {
            test_support::RadioImage image{};
            ASSERT_TRUE(test_support::read_image_file(path, image));
            ASSERT_EQ(radio_image_decode(1, image), 0);
        }
        ASSERT_TRUE(signalling::code_c_in_use(radio_data()));
        RadioData prepared = radio_data();
        signalling::code_c_prepare(prepared);
        EXPECT_TRUE(prepared == radio_data());
    }
}

// Every editing screen entered and left with F10 without a change leaves the
// data set as it was, byte for byte, so that leaving asks nothing: the
// sample, the sample without a loudspeaker function (its entry defaults
// set) and with a scan sequence and the emergency function. What the encoder sets on entry (code_c) is
// there already in each.
TEST_F(FixedScreensTest, EveryScreenSavedUnchangedLeavesTheDataSetAsItWas) {
    const struct {
        const char* data;
        void (*prepare)(RadioData& d);
    } sets[] = {
        {"the sample", [](RadioData&) {}},
        {"no loudspeaker function",
         [](RadioData& d) {
             std::replace(d.user_function.begin(), d.user_function.end(), std::uint8_t{3}, std::uint8_t{0});
             d.fp12_low = 4;
             d.speaker_mode = 0;
         }},
        {"a scan sequence and the emergency function",
         [](RadioData& d) {
             d.user_function[2] = 4;
             d.user_function[3] = kUserFunctionSpecialTone;
             d.fp19_channel = 1;
             d.special_tone = 885;
             channel::Values v = channel::show_values(6, channel::Values{});
             v.kind = channel::kScan;
             ASSERT_EQ(channel::store_channel(v).message, 0);
             d.scan_seqs[0].priority_channel = 3;
             d.scan_seqs[0].length = 2;
             d.scan_seqs[0].members = {1, 2};
         }},
    };
    const char* frames[] = {"zafkor\\channel",
                            "zafkor\\scanner",
                            "zafkor\\primary",
                            "zafkor\\signal",
                            "zafkor\\decoder",
                            "zafkor\\encoder",
                            "zafkor\\user",
                            "zafkor\\speaker",
                            "zafkor\\emerge",
                            "zafkor\\admin",
                            "zafkor\\config"};
    for (const auto& set : sets) {
        for (const char* frame : frames) {
            SCOPED_TRACE(std::string(set.data) + ", " + frame);
            radio_data_defaults();
            ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
            set.prepare(radio_data());
            if (HasFatalFailure()) return;
            if (signalling::code_c_in_use(radio_data())) signalling::code_c_prepare(radio_data());
            const RadioData before = radio_data();
            keys("{F10}");
            EXPECT_TRUE(runner_.run(frame));
            EXPECT_TRUE(radio_data() == before);
            runner_.key_script().clear();  // left by a screen that is passed over
        }
    }
}

}  // namespace
