// The channel screen: its rules over the radio data set (storing through the
// shared tables, showing, the completed-field checks, INC and DEC, the side
// lists), and the handler on the parsed frame file with scripted keys. The
// programmer's error and message files are fixtures whose boxes are headed
// "Error N" and "Question N"; the frame and the list texts are the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "files/datafile.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "radio/codes.h"
#include "radio/state.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "screen/kit.h"
#include "screens/channel_list.h"
#include "screens/channel_rules.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"

using namespace channel;

namespace {

class ChannelTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({31,  35,  70,  71,  72,  73,  74,  75,  76,  77,  170, 171, 172, 173,
                     174, 175, 177, 178, 179, 183, 271, 272, 278, 370, 371, 372, 373});
        question_boxes({271, 272, 275, 279});
        state_reset();
    }
    void TearDown() override { state_reset(); }

    void open() {
        load("zafkor\\channel");
        ASSERT_EQ(channel_handler(event::BEFORE), 0);
    }
};

int add(int number, const char* rx, const char* tx, Values v) {
    v.number = number;
    v.rx = rx;
    v.tx = tx;
    state().current = number;
    return store(v, state()).message;
}

int add(int number, const char* rx, const char* tx) {
    Values v;
    v.channel_class = 2;  // the class of a new data set
    return add(number, rx, tx, v);
}


// Every shared entry is used by some channel, every reference lies inside
// its table, and equal settings share one entry.
void expect_tables_exact() {
    const RadioData& d = radio_data();
    std::set<int> offsets, modes, tones, acks, calls;
    for (int i = 0; i < d.channel_count; ++i) {
        const Channel& ch = d.channels[i];
        if (ch.is_scan == 1) continue;
        ASSERT_LT(ch.tx_offset_index, d.tx_offset_count);
        ASSERT_LT(ch.mode_index, d.mode_count);
        offsets.insert(ch.tx_offset_index);
        modes.insert(ch.mode_index);
        const SignallingMode& m = d.signalling_modes[ch.mode_index];
        ASSERT_LT(m.subaudio_a, d.subaudio_tone_count);
        ASSERT_LT(m.subaudio_b, d.subaudio_tone_count);
        tones.insert(m.subaudio_a);
        tones.insert(m.subaudio_b);
        if (m.ack_on == 1) {
            ASSERT_LT(m.ack_index, d.ack_seq_count);
            acks.insert(m.ack_index);
        }
        if (m.fixed_call_on == 1) {
            ASSERT_LT(m.fixed_call_index, d.fixed_call_count);
            calls.insert(m.fixed_call_index);
        }
    }
    EXPECT_EQ(offsets.size(), d.tx_offset_count);
    EXPECT_EQ(modes.size(), d.mode_count);
    EXPECT_EQ(tones.size(), d.subaudio_tone_count);
    EXPECT_EQ(acks.size(), d.ack_seq_count);
    EXPECT_EQ(calls.size(), d.fixed_call_count);
    for (int i = 0; i < d.mode_count; ++i)
        for (int k = i + 1; k < d.mode_count; ++k) EXPECT_FALSE(d.signalling_modes[i] == d.signalling_modes[k]);
    for (int i = 0; i < d.tx_offset_count; ++i)
        for (int k = i + 1; k < d.tx_offset_count; ++k) EXPECT_NE(d.tx_offsets[i], d.tx_offsets[k]);
    for (int i = 1; i < d.channel_count; ++i) EXPECT_LT(d.channels[i - 1].number, d.channels[i].number);
}

void signalling_on() {
    RadioData& d = radio_data();
    d.signalling_used = 1;
    d.subaudio_used = 1;
    d.sum_ack_on = d.sum_fixed_call_on = d.sum_m16 = d.sum_m15 = 2;
    d.selcall_tone_count = 16;
    for (int i = 0; i < 16; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(1000 + 100 * i);
    d.user_function[0] = 1;
}

Values signalling(Values v, const char* tone_a, const char* ack, const char* call) {
    v.tone_a = tone_a;
    v.m16 = 1;
    v.ack_on = ack[0] ? 1 : 0;
    v.ack = ack;
    v.fixed_on = call[0] ? 1 : 0;
    v.call = call;
    return v;
}

// ---- Storing -------------------------------------------------------------------

TEST_F(ChannelTest, StoringChangingAndDeletingKeepTheTablesExact) {
    signalling_on();
    Values v;
    v.channel_class = 2;
    ASSERT_EQ(add(5, "146.5", "147.1", signalling(v, "67.0", "123", "555")), 0);
    ASSERT_EQ(add(2, "146.0125", "146.6125", signalling(v, "71.9", "456", "")), 0);
    ASSERT_EQ(add(9, "150.0", "150.6", signalling(v, "67.0", "123", "555")), 0);
    expect_tables_exact();
    const RadioData& d = radio_data();
    EXPECT_EQ(d.channels[0].number, 2);  // ascending order
    EXPECT_EQ(d.channels[2].number, 9);
    EXPECT_EQ(d.channels[1].mode_index, d.channels[2].mode_index);  // same settings, one mode
    EXPECT_EQ(d.tx_offset_count, 1);                                // +600 kHz on all three
    EXPECT_EQ(d.subaudio_tone_count, 3);                            // 67.0, 71.9 and 0.0 (tone B)
    EXPECT_EQ(d.ack_seq_count, 2);
    EXPECT_EQ(d.fixed_call_count, 1);

    // Channel 2 changes every shared setting: its old entries go.
    ASSERT_EQ(add(2, "146.0125", "146.0125", signalling(v, "67.0", "", "777")), 0);
    expect_tables_exact();
    EXPECT_EQ(d.ack_seq_count, 1);
    EXPECT_EQ(d.fixed_call_count, 2);

    // Channel 5 becomes receive only: its fixed call is dropped with it.
    Values rx_only = signalling(v, "67.0", "123", "555");
    rx_only.kind = kRxOnly;
    ASSERT_EQ(add(5, "146.5", "147.1", rx_only), 0);
    EXPECT_EQ(d.channels[1].flag_c6, 0);
    expect_tables_exact();

    ASSERT_EQ(channel_delete(9), 0);
    expect_tables_exact();
    ASSERT_EQ(channel_delete(2), 0);
    expect_tables_exact();
    EXPECT_EQ(d.channel_count, 1);
    EXPECT_EQ(d.fixed_call_count, 0);
}

TEST_F(ChannelTest, RasterIsChosenFromTheTextsOnEveryStore) {
    ASSERT_EQ(add(1, "146.015", "146.615"), 0);  // 5 kHz is strictly nearer
    EXPECT_EQ(radio_data().channels[0].raster_6k25, 0);
    EXPECT_EQ(radio_data().channels[0].steps, 3);
    // 146.025 on the 5 kHz raster lies on both rasters: stored again as
    // shown it stays as it is; stored with a change it goes to 6.25 kHz.
    radio_data().channels[0].steps = 5;
    ASSERT_EQ(add(1, "146.02500", "146.62500"), 0);
    EXPECT_EQ(radio_data().channels[0].raster_6k25, 0);
    EXPECT_EQ(radio_data().channels[0].steps, 5);
    ASSERT_EQ(add(1, "146.02500", "146.63750"), 0);
    EXPECT_EQ(radio_data().channels[0].raster_6k25, 1);
    EXPECT_EQ(radio_data().channels[0].steps, 4);
}

// Storing what a channel holds changes nothing, byte for byte, however the
// values are written; any value that differs is stored. Through the keys:
// stepping through the sample's channels with + and - and a typed number,
// then F10, leaves the data set as it was read.
TEST_F(ChannelTest, StoringWhatTheChannelHoldsChangesNothing) {
    ASSERT_EQ(data_file_read(test_support::kResources + "samples/WORKS12.ZAF"), 0);
    const RadioData sample = radio_data();
    const Values held = show_values(2, Values{});
    const struct {
        const char* name;
        void (*change)(Values& v);
        bool changes;
    } cases[] = {
        {"as shown", [](Values&) {}, false},
        {"written otherwise",
         [](Values& v) {
             v.rx = " 156.025";
             v.tx = "160.625";
             v.tone_a = "103.50";
         },
         false},
        {"sequences not in use", [](Values& v) { v.ack = "999"; }, false},
        {"another Tx", [](Values& v) { v.tx = "160.6375"; }, true},
        {"another tone", [](Values& v) { v.tone_b = "67.0"; }, true},
        {"another option", [](Values& v) { v.c5 = 0; }, true},
        {"another fixed call", [](Values& v) { v.call = "12399"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radio_data() = sample;
        Values v = held;
        c.change(v);
        ASSERT_EQ(store_channel(v).message, 0);
        EXPECT_EQ(radio_data() == sample, !c.changes);
    }

    radio_data() = sample;
    state_reset();
    keys(
        "++++++-+"          // round the six channels and back
        "{F3}4{Enter}"      // channel 4 typed
        "{Up}{F3}1{Enter}"  // and channel 1
        "{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\channel"));
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(state().current, 1);
    EXPECT_TRUE(radio_data() == sample);
}

// As the technician walks it: from the data menu to the channels, through
// all of them with +, and back: no question to save, nothing unsaved.
TEST_F(ChannelTest, SteppingThroughTheChannelsAndLeavingAsksNothing) {
    question_boxes({1010});
    ASSERT_EQ(data_file_read(test_support::kResources + "samples/WORKS12.ZAF"), 0);
    menu_state_reset();
    keys(
        "{Down}{Down}{Down}{Down}{Enter}"  // data menu: edit
        "{Down}{Enter}"                    // edit menu: channels
        "++++++"                           // all six channels
        "{Esc}{Esc}{Esc}");
    runner_.run("zafkor\\data");
    const std::vector<std::string> entered = runner_.frames_entered();
    ASSERT_GE(entered.size(), 4u);
    EXPECT_EQ(entered[2], "zafkor\\channel");
    EXPECT_EQ(entered[3], "zafkor\\edit");
    EXPECT_EQ(times_shown("Question 1010"), 0);
    EXPECT_EQ(menu_get_unsaved_data(), 0);
}

// A store that fails leaves the data set as it was, byte for byte.
TEST_F(ChannelTest, FailedStoresLeaveTheDataSetUntouched) {
    struct Case {
        const char* name;
        int expected;
        void (*prepare)(Values& v);
    };
    const std::vector<Case> cases = {
        {"tone B no room",
         74,
         [](Values& v) {
             radio_data().selcall_tone_count = 30;  // with 67.0 and 0.0 of channel 3: all 32 places
             v.tone_b = "77.0";
             v.tone_a = "82.5";
         }},
        {"tone A no room",
         179,
         [](Values& v) {
             radio_data().selcall_tone_count = 29;  // room for 77.0, none for 82.5
             v.tone_b = "77.0";
             v.tone_a = "82.5";
         }},
        // For the full tables, channel 20 shares channel 5's entries, so that
        // storing 5 frees none of them.
        {"acknowledge sequences full",
         75,
         [](Values& v) {
             ASSERT_EQ(add(20, "146.5", "146.5", v), 0);
             for (int i = 0; i < 6; ++i)
                 ASSERT_EQ(add(21 + i, "150.0", "150.0", signalling(v, "71.9", std::to_string(100 + i).c_str(), "78")),
                           0);
             ASSERT_EQ(radio_data().ack_seq_count, 8);
             state().current = 5;
             v.ack = "999";
         }},
        {"fixed calls full",
         76,
         [](Values& v) {
             ASSERT_EQ(add(20, "146.5", "146.5", v), 0);
             for (int i = 0; i < 30; ++i)
                 ASSERT_EQ(add(21 + i, "150.0", "150.0", signalling(v, "71.9", "56", std::to_string(100 + i).c_str())),
                           0);
             ASSERT_EQ(radio_data().fixed_call_count, 32);
             state().current = 5;
             v.call = "999";
         }},
        {"signalling modes full",
         77,
         [](Values& v) {
             ASSERT_EQ(add(20, "146.5", "146.5", v), 0);
             const char* tones[] = {"67.0", "71.9", "74.4", "77.0", "79.7", "82.5", "85.4", "88.5"};
             for (int i = 0; i < 62; ++i) {
                 Values w = signalling(v, tones[i % 8], "", "");
                 w.tone_b = tones[i / 8];
                 ASSERT_EQ(add(21 + i, "150.0", "150.0", w), 0);
             }
             ASSERT_EQ(radio_data().mode_count, 64);
             state().current = 5;
             v = signalling(v, "67.0", "", "");
             v.m15 = 1;
         }},
        {"no common raster", 170, [](Values& v) { v.tx = "146.6031"; }},
        {"fixed call not set", 171, [](Values& v) { v = signalling(v, "67.0", "", ""), v.fixed_on = 1; }},
        {"acknowledge sequence empty", 172, [](Values& v) { v = signalling(v, "67.0", "", ""), v.ack_on = 1; }},
        {"scan positions full",
         178,
         [](Values& v) {
             RadioData& d = radio_data();
             d.scan_seq_count = 3;
             state().current = 7;  // a new channel
             v.kind = kScan;
         }},
        {"sequence reader", 370, [](Values& v) { v = signalling(v, "67.0", "*12", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_data_defaults();
        signalling_on();
        Values v;
        v.channel_class = 2;
        ASSERT_EQ(add(3, "146.0125", "146.6125", signalling(v, "67.0", "12", "34")), 0);
        ASSERT_EQ(add(5, "146.5", "146.5", signalling(v, "71.9", "56", "78")), 0);
        v = show_values(5, v);
        c.prepare(v);
        if (testing::Test::HasFatalFailure()) return;
        const RadioData before = radio_data();
        const Outcome out = store(v, state());
        EXPECT_EQ(out.message, c.expected);
        EXPECT_TRUE(radio_data() == before);
    }
}
// The 32 places of the image tone table: a channel finds room for a tone
// while at most 31 places are in use before it, however many of them the
// selective-call tones take.
TEST_F(ChannelTest, AFullSelectiveCallTableStillTakesAChannel) {
    const struct {
        int selcall;
        bool special;
        const char* tone;
        int expected;
    } rooms[] = {
        {31, false, "0.0", 0},   // the first channel's 0.0 takes the last place
        {30, true, "0.0", 0},    // the same with the special tone
        {30, false, "67.0", 0},  // 0.0 and 67.0 fill the table
        {31, false, "67.0", 179},
        {31, true, "0.0", 74},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(std::to_string(r.selcall) + (r.special ? " with the special tone, " : ", ") + r.tone);
        radio_data_defaults();
        radio_data().selcall_tone_count = static_cast<std::uint8_t>(r.selcall);
        radio_data().user_function[0] = r.special ? 7 : 0;
        Values v;
        v.channel_class = 2;
        v.tone_a = r.tone;
        EXPECT_EQ(add(1, "146.5", "146.5", v), r.expected);
        EXPECT_EQ(radio_data().channel_count, r.expected == 0 ? 1 : 0);
    }
}

// 73 (Tx offset table full) cannot arise through a store: the offsets of
// the other channels are at most 99 once the channel's own one is removed.

// ---- Showing, completing, stepping ---------------------------------------------

TEST_F(ChannelTest, ANewChannelTakesTheChannelShownOrTheDefaults) {
    // Empty table: the defaults of the data set (class 2, 6.25 kHz, band base).
    radio_data().sum_ack_on = 1;
    Values shown;
    shown.kind = kRxOnly;
    shown.rx = "150.00000";
    Values v = show_values(4, shown);
    EXPECT_EQ(v.kind, kWithTx);
    EXPECT_EQ(v.rx, "146.00000");
    EXPECT_EQ(v.tx, "146.00000");
    EXPECT_EQ(v.channel_class, 2);
    EXPECT_EQ(v.tone_a, "0.0");
    EXPECT_EQ(v.ack_on, 1);
    EXPECT_EQ(v.m16, 0);

    // With channels: what is shown stays, only a scan position becomes a channel.
    ASSERT_EQ(add(1, "146.5", "146.5"), 0);
    shown.kind = kScan;
    shown.tone_a = "71.9";
    v = show_values(4, shown);
    EXPECT_EQ(v.number, 4);
    EXPECT_EQ(v.kind, kWithTx);
    EXPECT_EQ(v.rx, "150.00000");
    EXPECT_EQ(v.tone_a, "71.9");
}

TEST_F(ChannelTest, TxFollowsRxByTheDuplexDifference) {
    Values v;
    v.rx = "146.0";
    v.tx = "146.6";
    const std::int32_t duplex = duplex_of(v);
    EXPECT_EQ(duplex, 600000);
    v.rx = "146.5";
    EXPECT_EQ(complete_rx(v, duplex), 0);
    EXPECT_EQ(v.rx, "146.50000");
    EXPECT_EQ(v.tx, "147.10000");
    // A Tx that would leave the band stays where it is.
    v.rx = "173.8";
    EXPECT_EQ(complete_rx(v, duplex), 0);
    EXPECT_EQ(v.tx, "147.10000");
    v.rx = "174.1";
    EXPECT_EQ(complete_rx(v, duplex), msg::kOutsideBand);
    v.rx = "146.0031";
    EXPECT_EQ(complete_rx(v, duplex), msg::kOffRaster);
}

TEST_F(ChannelTest, StepsOfFrequenciesTonesAndChannels) {
    EXPECT_EQ(step_frequency("174.00000", 2, true), "174.00000");  // the band edge holds
    EXPECT_EQ(step_frequency("146.00000", 0, false), "146.00000");
    EXPECT_EQ(step_frequency("146.00000", 0, true), "146.01250");
    EXPECT_EQ(step_frequency("146.01000", 1, true), "146.03000");  // 20 kHz on the 5 kHz raster
    EXPECT_EQ(step_frequency("180.0", 2, true), "180.0");          // outside: untouched
    EXPECT_EQ(step_tone("67.0", true), "68.0");
    EXPECT_EQ(step_tone("67.0", false), "67.0");  // 66.0 is no tone
    EXPECT_EQ(step_tone("0.0", false), "0.0");

    EXPECT_EQ(step_number(3, true), 1);  // empty table
    for (int n : {2, 5, 9}) ASSERT_EQ(add(n, "146.5", "146.5"), 0);
    EXPECT_EQ(step_number(5, true), 9);
    EXPECT_EQ(step_number(9, true), 2);
    EXPECT_EQ(step_number(2, false), 9);
    EXPECT_EQ(step_number(4, true), 2);
    EXPECT_EQ(preceding_number(2), 9);
    EXPECT_EQ(preceding_number(6), 5);
}

TEST_F(ChannelTest, TonesAreCheckedAndListed) {
    for (auto [text, expected, shown] :
         std::vector<std::tuple<const char*, int, const char*>>{{"250.3", 0, "250.2"},
                                                                {"250.4", msg::kBadTone, ""},
                                                                {"0.0", 0, "0.0"},
                                                                {"67", 0, "67.0"},
                                                                {"66.9", msg::kBadTone, ""}}) {
        SCOPED_TRACE(text);
        std::string t = text;
        EXPECT_EQ(complete_tone(t), expected);
        if (expected == 0) {
            EXPECT_EQ(t, shown);
        }
    }
    RadioData& d = radio_data();
    d.subaudio_tones[0] = 801;  // 100.125 Hz
    d.subaudio_tones[1] = 800;  // 100.0 Hz, a standard tone
    d.subaudio_tone_count = 2;
    const std::vector<std::string> lines = channel_list::tone_lines();
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines[0], " 67.0 Hz");
    EXPECT_EQ(lines[37], "250.3 Hz");
    EXPECT_EQ(lines[38], "100.1 Hz");
}

TEST_F(ChannelTest, SequenceCharacters) {
    radio_data().selcall_tone_count = 16;
    radio_data().fp08_b5 = 1;
    struct Case {
        int field;
        char typed;
        int expected;
        char canonical;
    };
    for (const Case& c : std::vector<Case>{{kAck, 'a', 0, 'A'},
                                           {kAck, '*', 0, '*'},
                                           {kAck, 'z', 0, 'Z'},
                                           {kAck, 'x', 175, 0},
                                           {kAck, 'y', 175, 0},
                                           {kAck, '!', 175, 0},
                                           {kAck, 'e', 175, 0},
                                           {kAck, 'G', 175, 0},
                                           {kCall, '!', 0, '!'},
                                           {kCall, 'X', 175, 0},
                                           {kCall, 'y', 373, 0}}) {
        SCOPED_TRACE(std::string(1, c.typed));
        char typed = c.typed;
        EXPECT_EQ(verify_sequence_character(c.field, typed), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(typed, c.canonical);
        }
    }
}

// States and access of fields 1 to 15 by the channel, its kind and the
// summaries of the data set.
TEST_F(ChannelTest, FieldStatesFollowTheKindAndTheSummaries) {
    constexpr int S = kit::shown, G = kit::greyed, H = kit::hidden;
    struct Case {
        const char* name;
        void (*prepare)(Values& v, bool& exists, bool& fresh);
        std::array<int, kFieldCount> state;   // field 0 is not set
        std::array<int, kFieldCount> access;  // -1: left as it is
    };
    constexpr std::array<int, kFieldCount> kUntouched = {
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const std::vector<Case> cases = {
        {"neither kept nor new",
         [](Values&, bool& exists, bool&) { exists = false; },
         {S, G, G, G, G, G, G, G, G, G, G, G, G, G, H, H},
         kUntouched},
        {"scan position",
         [](Values& v, bool&, bool&) { v.kind = kScan; },
         {S, S, G, G, G, G, G, G, G, G, G, G, G, G, H, H},
         kUntouched},
        {"no signalling, no tones",
         [](Values&, bool&, bool&) { radio_data().signalling_used = radio_data().subaudio_used = 0; },
         {S, S, S, S, S, S, G, G, G, G, G, G, G, G, H, H},
         kUntouched},
        // sum_m16 and sum_ack_on 2 (some), sum_m15 1 (all), sum_fixed_call_on 2.
        {"some channels",
         [](Values& v, bool&, bool& fresh) { v.m16 = 1, v.ack_on = 1, fresh = true; },
         {S, S, S, S, S, S, S, S, S, S, S, S, S, G, H, H},
         {-1, -1, -1, -1, -1, -1, -1, -1, 1, 1, -1, 0, 1, -1, 0, 0}},
        {"acknowledge needs the call decoder",
         [](Values& v, bool&, bool&) { v.fixed_on = 1; },
         {S, S, S, S, S, S, S, S, S, S, G, S, S, S, H, H},
         {-1, -1, -1, -1, -1, -1, -1, -1, 1, 0, -1, 0, 1, -1, 0, 0}},
        {"receive only",
         [](Values& v, bool&, bool&) { v.kind = kRxOnly, v.ack_on = 1, v.fixed_on = 1; },
         {S, S, S, G, S, S, S, S, S, S, S, G, G, G, H, H},
         {-1, -1, -1, -1, -1, -1, -1, -1, 1, 0, -1, 0, 1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio_data_defaults();
        RadioData& d = radio_data();
        d.signalling_used = d.subaudio_used = 1;
        d.sum_m16 = d.sum_ack_on = d.sum_fixed_call_on = 2;
        d.sum_m15 = 1;
        Values v;
        bool exists = true, fresh = false;
        c.prepare(v, exists, fresh);
        const FieldStates fs = field_states(v, exists, fresh);
        for (int f = kKind; f < kFieldCount; ++f) {
            EXPECT_EQ(fs.state[f], c.state[f]) << "state of field " << f;
            EXPECT_EQ(fs.access[f], c.access[f]) << "access of field " << f;
        }
    }
}

// ---- The screen -----------------------------------------------------------------

TEST_F(ChannelTest, ANewNumberWithSixChannelsIsRefused) {
    for (int n = 1; n <= 6; ++n) ASSERT_EQ(add(n, "146.5", "146.5"), 0);
    state().current = 2;
    open();
    kit::put_field_integer(kNumber, 7);
    kit::put_current_field(kNumber);
    keys("{Esc}");
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Error 183 "));
    EXPECT_EQ(kit::field_integer(kNumber), 2);
    EXPECT_FALSE(state().fresh);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(ChannelTest, TxPickedBesideTheNewChannelLine) {
    ASSERT_EQ(add(1, "146.5", "147.1"), 0);
    ASSERT_EQ(add(5, "150.0", "150.6"), 0);
    state().current = 1;
    open();
    kit::put_field_integer(kNumber, 3);
    kit::put_current_field(kNumber);
    mmi_put_page_direction(0, DIRECTION_FORWARDS);
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 0);
    EXPECT_TRUE(state().fresh);
    std::string line;
    mmi_get_menu_option_text(1, line);
    EXPECT_EQ(line, " 3  (new channel)");
    kit::put_current_field(kTx);
    mmi_put_menu_current_option(2);
    EXPECT_EQ(channel_handler(event::SELECT_ITEM), 0);
    EXPECT_EQ(kit::field_text(kTx), "150.60000");
}

TEST_F(ChannelTest, DeletingTheOnlyChannelShowsTheDefaultsGreyed) {
    ASSERT_EQ(add(4, "150.0", "150.6"), 0);
    open();
    EXPECT_EQ(kit::field_integer(kNumber), 4);
    keys("y");
    EXPECT_EQ(channel_handler(event::DELETE_ITEM), 0);
    EXPECT_TRUE(shown("Question 275 "));
    EXPECT_EQ(radio_data().channel_count, 0);
    EXPECT_EQ(kit::field_text(kRx), "146.00000");
    for (int f = kKind; f <= kCall; ++f) EXPECT_EQ(kit::field_state(f), kit::greyed) << f;
    EXPECT_EQ(kit::field_state(kM05), kit::hidden);
    // F10 now finds no start channel.
    keys("{Esc}");
    EXPECT_EQ(channel_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 31 "));
    EXPECT_TRUE(all_keys_used());
}

// F6 in the call digits field: the list on display loses the deleted
// channel's call; when the field goes grey the cursor goes to the number.
TEST_F(ChannelTest, DeletingFromAnotherFieldKeepsListAndCursorUsable) {
    signalling_on();
    Values v;
    v.channel_class = 2;
    ASSERT_EQ(add(4, "146.5", "146.5", signalling(v, "67.0", "", "345")), 0);
    ASSERT_EQ(add(5, "150.0", "150.0", signalling(v, "67.0", "", "12300")), 0);
    state().current = 4;
    open();
    kit::put_current_field(kCall);
    mmi_put_page_direction(0, DIRECTION_OTHER);
    ASSERT_EQ(channel_handler(event::COMPLETED_FIELD), 0);  // the fixed-call list
    keys("yy");
    EXPECT_EQ(channel_handler(event::DELETE_ITEM), 0);
    EXPECT_EQ(kit::field_integer(kNumber), 5);
    EXPECT_EQ(kit::current_field(), kCall);
    int options = 0;
    mmi_get_menu_number_options(options);
    std::string line;
    mmi_get_menu_option_text(0, line);
    EXPECT_EQ(options, 1);
    EXPECT_EQ(line, "12300");

    EXPECT_EQ(channel_handler(event::DELETE_ITEM), 0);
    EXPECT_EQ(radio_data().channel_count, 0);
    EXPECT_EQ(kit::field_state(kCall), kit::greyed);
    EXPECT_EQ(kit::current_field(), kNumber);
    EXPECT_EQ(state().list, channel_list::Kind::Channels);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(ChannelTest, LeavingANewChannelAsks) {
    ASSERT_EQ(add(1, "146.5", "146.5"), 0);
    open();
    kit::put_field_integer(kNumber, 2);
    kit::put_current_field(kNumber);
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 0);
    keys("n");
    EXPECT_EQ(channel_handler(event::ABANDON), 1);
    keys("y");
    EXPECT_EQ(channel_handler(event::ABANDON), 0);
    EXPECT_TRUE(shown("Question 279 "));
    EXPECT_EQ(radio_data().channel_count, 1);
}

// A kind change that breaks a scan sequence is asked first; yes changes the
// sequences at once, no keeps the cursor in the field.
TEST_F(ChannelTest, KindChangesThatBreakAScanSequenceAreAsked) {
    ASSERT_EQ(add(1, "146.5", "146.5"), 0);
    Values scan;
    scan.kind = kScan;
    ASSERT_EQ(add(3, "146.5", "146.5", scan), 0);
    ASSERT_EQ(add(4, "146.5", "146.5", scan), 0);
    RadioData& d = radio_data();
    ASSERT_EQ(d.scan_seq_count, 2);
    d.scan_seqs[0].length = 1;  // channel 3 scans channel 1
    d.scan_seqs[0].members[0] = 1;
    d.scan_seqs[1].priority_channel = 1;  // channel 4 gives it priority
    state().current = 3;
    open();
    EXPECT_EQ(kit::field_option(kKind), kScan);
    kit::put_current_field(kKind);

    kit::put_field_option(kKind, kWithTx);
    keys("n");
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Question 271 "));
    EXPECT_EQ(d.scan_seq_count, 2);
    keys("y");
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(d.scan_seq_count, 1);
    EXPECT_EQ(d.channels[1].is_scan, 0);
    EXPECT_EQ(d.channels[2].scan_index, 0);  // channel 4's sequence moved down

    // Channel 1, priority channel of channel 4's sequence, to a scan position.
    state().current = 1;
    kit::put_field_option(kKind, kScan);
    keys("n");
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Question 272 "));
    EXPECT_EQ(d.scan_seqs[0].priority_channel, 1);
    keys("y");
    EXPECT_EQ(channel_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(d.scan_seq_count, 1);
    EXPECT_EQ(d.scan_seqs[0].priority_channel, kNoChannel);
    EXPECT_TRUE(all_keys_used());
}

// A frequency typed over another is the typed one: "151.1" over
// "156.01250" is stored as 151.10000, not 151.11250. A cursor moved first
// keeps the rest of the value.
TEST_F(ChannelTest, AFrequencyTypedOverAnotherIsTheTypedOne) {
    struct Case {
        const char* keys;  // in the Rx field, which the cursor has just come into
        const char* line;  // the channel's line in the side list afterwards
    };
    for (const Case c : {Case{"151.1", " 1  151.10000 151.10000"},
                         Case{"{Right}{Right}{Right}{Right}2", " 1  156.21250 156.21250"},
                         Case{"{End}{Backspace}{Backspace}", " 1  156.01000 156.01000"}}) {
        SCOPED_TRACE(c.keys);
        state_reset();
        radio_data_defaults();
        ASSERT_EQ(add(1, "156.0125", "156.0125"), 0);
        state().current = 1;
        const std::string script = std::string("{Down}{Down}") + c.keys + "{Enter}{F10}";
        keys(script.c_str());
        EXPECT_TRUE(runner_.run("zafkor\\channel"));
        EXPECT_EQ(channel_list::channel_lines(state().texts, -1)[0], c.line);
        EXPECT_TRUE(all_keys_used());
    }
}

// With the keys: the side list follows the cursor, + steps the channel, a
// new channel is kept by F10 in number order.
TEST_F(ChannelTest, KeysOnTheScreen) {
    radio_data().subaudio_used = 1;
    ASSERT_EQ(add(1, "146.5", "146.5"), 0);
    ASSERT_EQ(add(5, "150.0", "150.6"), 0);
    state().current = 5;
    keys(
        "+"                               // to channel 1
        "{Down}{Down}{Down}{Down}{Down}"  // field 5, class
        "{Down}"                          // tone A: the tone list
        "{Up}"                            // back: the channel list
        "{Up}{Up}{Up}{Up}{Up}"            // channel number
        "{F3}3{Enter}"                    // a new channel 3
        "{Down}148.0{Enter}"              // its Rx; Tx follows
        "{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\channel"));
    const std::string at_tones = runner_.screen_at(7);
    EXPECT_NE(at_tones.find("Sub-audio tones"), std::string::npos) << at_tones;
    EXPECT_NE(at_tones.find(" 67.0 Hz"), std::string::npos);
    // The class by the name the primary parameters give it.
    EXPECT_NE(runner_.screen_at(6).find("Channel class:  25 kHz spacing"), std::string::npos) << runner_.screen_at(6);
    EXPECT_NE(runner_.screen_at(8).find(" 5  150.00000 150.60000"), std::string::npos);
    const RadioData& d = radio_data();
    ASSERT_EQ(d.channel_count, 3);
    EXPECT_EQ(d.channels[1].number, 3);
    EXPECT_EQ(channel_list::channel_lines(state().texts, -1)[1], " 3  148.00000 148.00000");
    EXPECT_TRUE(all_keys_used());
}
}  // namespace
