// The primary parameter screen: its rules over the radio data set (the
// display rules, the questions of completed fields and what a yes changes,
// saving) with the questions answered by the test, and the handler on the
// parsed frame file with scripted keys. The programmer's error and message
// files are fixtures whose boxes are headed "Error N" and "Question N".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "screen/kit.h"
#include "screens/primary_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"

using namespace primary;

namespace {

// Channels 1 and 2 of class 2 in band 1. Channel 1's mode has the call
// decoder, the acknowledge and a 100 Hz sub-audio tone; channel 2's mode the
// call decoder only. Two identities, 16 selective-call tones.
void sample() {
    radio_data_defaults();
    RadioData& d = radio_data();
    for (int i = 0; i < 2; ++i) {
        Channel& ch = d.channels[i];
        ch.number = static_cast<std::uint8_t>(i + 1);
        ch.raster_6k25 = 1;
        ch.channel_class = 2;
        ch.steps = static_cast<std::uint16_t>(40 * (i + 1));
        ch.flag_c6 = 1;
        ch.mode_index = static_cast<std::uint8_t>(i);
    }
    d.channel_count = 2;
    d.tx_offset_count = 1;
    SignallingMode& m0 = d.signalling_modes[0];
    m0.flag_m16 = 1;
    m0.ack_on = 1;
    m0.subaudio_a = m0.subaudio_b = 0;
    SignallingMode& m1 = d.signalling_modes[1];
    m1.flag_m16 = 1;
    m1.subaudio_a = m1.subaudio_b = 1;
    d.mode_count = 2;
    d.subaudio_tones[0] = 800;
    d.subaudio_tones[1] = 0;
    d.subaudio_tone_count = 2;
    d.ack_seqs[0].length = 3;
    d.ack_seqs[0].digits = {1, 2, 3};
    d.ack_seq_count = 1;
    d.selcall_tone_count = 16;
    for (int i = 0; i < 16; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(1000 + 50 * i);
    d.decoder_id_count = 2;
    d.signalling_used = 1;
    d.sum_m16 = 1;
    d.sum_ack_on = 2;
    d.subaudio_used = 1;
    d.fp07_b7 = 1;
    d.fp18_channel = 1;
}

// Answers the questions in turn and records them.
struct Answers {
    Answers(std::vector<bool> given = {}) : answers(std::move(given)) {}
    std::vector<bool> answers;
    std::vector<int> asked;
    Ask ask() {
        return [this](int q) {
            asked.push_back(q);
            const bool yes = asked.size() <= answers.size() ? answers[asked.size() - 1] : true;
            return yes;
        };
    }
};

std::vector<std::uint8_t> mode_flags(std::uint8_t SignallingMode::*flag) {
    const RadioData& d = radio_data();
    std::vector<std::uint8_t> flags;
    for (int i = 0; i < d.channel_count; ++i) flags.push_back(d.signalling_modes[d.channels[i].mode_index].*flag);
    return flags;
}

class PrimaryTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({35, 63});
        question_boxes({50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 67});
        sample();
        state().reset();
        v_ = view_of_data();
        state().accepted = v_.value;
    }
    void TearDown() override { state().reset(); }
    // Field `field` set to `value` and completed.
    Outcome complete(int field, int value, Answers& a) {
        v_.value[static_cast<std::size_t>(field)] = value;
        return completed(v_, field, state(), a.ask());
    }

    View v_;
};

// ---- Questions and what they change ----------------------------------------------

TEST_F(PrimaryTest, ARefusedQuestionChangesNothing) {
    struct Case {
        int field;
        int value;
        int question;
    };
    for (const Case& c : std::vector<Case>{{kBand, 2, msg::kAskBand},
                                           {kClassSummary, 1, msg::kAskClass},
                                           {kSignallingUsed, 0, msg::kAskSignallingOff},
                                           {kSumM16, 0, msg::kAskM16Off},
                                           {kSumAckOn, 0, msg::kAskAckOff},
                                           {kSumAckOn, 1, msg::kAskAckOn},
                                           {kSumM15, 1, msg::kAskM15On},
                                           {kSumFixedCallOn, 1, msg::kAskFixedCallOn},
                                           {kSubaudioUsed, 0, msg::kAskSubaudioOff}}) {
        SCOPED_TRACE(c.question);
        sample();
        v_ = view_of_data();
        state().accepted = v_.value;
        const View shown = v_;
        const RadioData before = radio_data();
        Answers no{{false}};
        const Outcome o = complete(c.field, c.value, no);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.message, 0);
        EXPECT_EQ(no.asked, std::vector<int>{c.question});
        EXPECT_TRUE(radio_data() == before);
        EXPECT_TRUE(v_ == shown);  // the old value is back in the field
    }
}

TEST_F(PrimaryTest, FeatureQuestionsFollowTheModes) {
    struct Case {
        int field, value, question;
    };
    for (const Case& c : std::vector<Case>{{kSumM16, 0, 56},
                                           {kSumM16, 1, 0},
                                           {kSumM16, 2, 0},
                                           {kSumAckOn, 0, 50},
                                           {kSumAckOn, 1, 51},
                                           {kSumAckOn, 2, 0},
                                           {kSumM15, 0, 0},
                                           {kSumM15, 1, 53},
                                           {kSumFixedCallOn, 0, 0},
                                           {kSumFixedCallOn, 1, 55},
                                           {kSumM05, 1, 59},
                                           {kSumM07, 1, 67},
                                           {kSumM07, 0, 0}}) {
        EXPECT_EQ(feature_question(c.field, c.value), c.question) << c.field << " = " << c.value;
    }
    // A yes gives every channel's mode the flag.
    Answers yes;
    EXPECT_EQ(complete(kSumM15, 1, yes).result, 0);
    EXPECT_EQ(yes.asked, std::vector<int>{53});
    EXPECT_EQ(mode_flags(&SignallingMode::flag_m15), (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(radio_data().sum_m15, 1);
}

TEST_F(PrimaryTest, ChangingTheBandWithChannelsDeletesThemOnYes) {
    Answers yes;
    EXPECT_EQ(complete(kBand, 3, yes).result, 0);
    EXPECT_EQ(yes.asked, std::vector<int>{61});
    EXPECT_EQ(radio_data().channel_count, 0);
    EXPECT_EQ(radio_data().mode_count, 0);
    // Without channels the band changes without a question.
    Answers none;
    EXPECT_EQ(complete(kBand, 0, none).result, 0);
    EXPECT_TRUE(none.asked.empty());
}

TEST_F(PrimaryTest, ClassChangeAsksForTheChannelsAndTheSpecialTone) {
    RadioData& d = radio_data();
    d.user_function[1] = 7;
    d.special_tone = 2800;  // fits classes 1 and 2, not class 0
    Answers yes_no{{true, false}};
    EXPECT_EQ(complete(kClassSummary, 0, yes_no).result, 1);
    EXPECT_EQ(yes_no.asked, (std::vector<int>{64, 65}));
    EXPECT_EQ(d.channels[0].channel_class, 2);  // nothing changed
    EXPECT_EQ(v_.value[kClassSummary], 2);

    Answers yes;
    EXPECT_EQ(complete(kClassSummary, 0, yes).result, 0);
    EXPECT_EQ(d.channels[0].channel_class, 0);
    EXPECT_EQ(d.channels[1].channel_class, 0);
    EXPECT_EQ(d.special_tone, kSafeSpecialTone);

    // Mixed: class 0 channels become class 1 without a tone question.
    Answers mixed;
    EXPECT_EQ(complete(kClassSummary, 3, mixed).result, 0);
    EXPECT_EQ(mixed.asked, std::vector<int>{64});
    EXPECT_EQ(d.channels[0].channel_class, 1);
}

TEST_F(PrimaryTest, DecoderOffAsksForTheAcknowledgeToo) {
    Answers yes;
    EXPECT_EQ(complete(kSumM16, 0, yes).result, 0);
    EXPECT_EQ(yes.asked, (std::vector<int>{56, 50}));
    EXPECT_EQ(mode_flags(&SignallingMode::flag_m16), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(mode_flags(&SignallingMode::ack_on), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(radio_data().ack_seq_count, 0);
    EXPECT_EQ(v_.value[kSumAckOn], 0);
    EXPECT_EQ(v_.ack_options, (std::array<int, 3>{kit::shown, kit::greyed, kit::greyed}));

    // A no to the second question keeps the decoder as well.
    sample();
    v_ = view_of_data();
    state().accepted = v_.value;
    const RadioData before = radio_data();
    Answers yes_no{{true, false}};
    EXPECT_EQ(complete(kSumM16, 0, yes_no).result, 1);
    EXPECT_EQ(yes_no.asked, (std::vector<int>{56, 50}));
    EXPECT_TRUE(radio_data() == before);
    EXPECT_EQ(v_.value[kSumM16], 1);
    EXPECT_EQ(v_.value[kSumAckOn], 2);
}

TEST_F(PrimaryTest, SelectiveCallingOffClearsTheDecoder) {
    RadioData& d = radio_data();
    d.code_b = {1, 2, 3, 4, 5};
    Answers yes;
    EXPECT_EQ(complete(kSignallingUsed, 0, yes).result, 0);
    EXPECT_EQ(yes.asked, std::vector<int>{62});
    EXPECT_EQ(d.decoder_id_count, 0);
    EXPECT_EQ(d.selcall_tone_count, 0);
    EXPECT_EQ(d.code_b, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(mode_flags(&SignallingMode::flag_m16), (std::vector<std::uint8_t>{0, 0}));
    for (int f = kSumM16; f <= kSumM07; ++f) {
        EXPECT_EQ(v_.value[static_cast<std::size_t>(f)], 0) << f;
        if (f < kSumM05) {
            EXPECT_EQ(v_.state[static_cast<std::size_t>(f)], kit::greyed) << f;
        }
    }
    EXPECT_EQ(v_.value[kFp07b7], 0);
    EXPECT_EQ(v_.access[kFp07b7], 0);
}

TEST_F(PrimaryTest, SubaudioOffTakesTheTonesFromEveryChannel) {
    Answers yes;
    EXPECT_EQ(complete(kSubaudioUsed, 0, yes).result, 0);
    EXPECT_EQ(yes.asked, std::vector<int>{60});
    const RadioData& d = radio_data();
    EXPECT_EQ(d.subaudio_tone_count, 1);
    EXPECT_EQ(d.subaudio_tones[0], 0);
    EXPECT_EQ(mode_flags(&SignallingMode::subaudio_a), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(mode_flags(&SignallingMode::ack_on), (std::vector<std::uint8_t>{1, 0}));  // the rest of the mode stays
}

TEST_F(PrimaryTest, DisplayRules) {
    // Field 16 shows 0 and cannot be entered while fields 10 to 14 are 0,
    // whatever fp07_b7 holds.
    radio_data().sum_ack_on = 0;
    View v = view_of_data();
    EXPECT_EQ(v.value[kFp07b7], 0);
    EXPECT_EQ(v.access[kFp07b7], 0);
    v.value[kSumM15] = 2;
    field16_access(v);
    EXPECT_EQ(v.access[kFp07b7], 1);

    // Always hidden, and the start channel greyed while the start is not fixed.
    EXPECT_EQ(v.state[kFp08b5], kit::hidden);
    EXPECT_EQ(v.state[kSumM05], kit::hidden);
    EXPECT_EQ(v.state[kSumM07], kit::hidden);
    EXPECT_EQ(v.state[kFp18Channel], kit::shown);
    v.value[kFp09b5] = 1;
    field_option(v, kFp09b5);
    EXPECT_EQ(v.state[kFp18Channel], kit::greyed);

    // Acknowledge choice: "all" becomes "some" when only some decode.
    v.value[kSumM16] = 2;
    v.value[kSumAckOn] = 1;
    ack_choice(v);
    EXPECT_EQ(v.value[kSumAckOn], 2);
    EXPECT_EQ(v.ack_options, (std::array<int, 3>{kit::shown, kit::greyed, kit::shown}));
}

TEST_F(PrimaryTest, StartChannelMustNotBeAScanPosition) {
    RadioData& d = radio_data();
    d.channels[2] = Channel{};
    d.channels[2].number = 5;
    d.channels[2].is_scan = 1;
    d.channel_count = 3;
    Answers none;
    EXPECT_EQ(complete(kFp18Channel, 5, none).message, msg::kStartIsScan);
    EXPECT_EQ(complete(kFp18Channel, 9, none).result, 0);  // no channel: passes
    EXPECT_EQ(complete(kFp18Channel, kEmpty, none).result, 0);
}

TEST_F(PrimaryTest, SavingStoresTheFormAndTidiesTheData) {
    RadioData& d = radio_data();
    d.user_function = {1, 2, 6, 4};
    d.code_b = {1, 2, 3, 4, 5};
    d.code_c = {1, 2, 3, 4, 5};
    d.fp09_b67 = 3;
    View v = view_of_data();
    v.value[kFp09b5] = 1;
    v.value[kFp18Channel] = 2;
    v.value[kFp04b6] = 1;
    v.value[kSumM16] = 0;
    v.value[kSumAckOn] = 0;
    EXPECT_EQ(save(v), 0);
    EXPECT_EQ(d.fp18_channel, 0);  // the start is not fixed
    EXPECT_EQ(d.fp04_b6, 1);
    EXPECT_EQ(d.signalling_used, 0);  // no feature left
    EXPECT_EQ(d.selcall_tone_count, 0);
    EXPECT_EQ(d.user_function, (std::array<std::uint8_t, 4>{0, 0, 0, 4}));
    EXPECT_EQ(d.code_b, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(d.code_c, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(d.fp09_b67, 0);

    // A fixed start channel is stored; a tone table that does not fit the
    // class is only a warning.
    sample();
    d.selcall_tones[3] = 2800;
    v = view_of_data();
    v.value[kClassSummary] = 0;
    EXPECT_EQ(save(v), msg::kToneClass);
    EXPECT_EQ(d.fp18_channel, 1);
    EXPECT_EQ(d.class_summary, 0);
    EXPECT_EQ(d.channels[1].channel_class, 0);
    EXPECT_EQ(d.selcall_tone_count, 16);
    EXPECT_EQ(abandon_check(v), msg::kToneClass);

    // Signalling switched on over an empty tone table: the sixteen tones of
    // the standard set, not what the unused entries held.
    sample();
    d.signalling_used = 0;
    d.selcall_tone_count = 0;
    d.selcall_tones.fill(0xFFFF);
    d.fp15_mode = 0;
    v = view_of_data();
    v.value[kSignallingUsed] = 1;
    v.value[kSumAckOn] = 1;
    save(v);
    EXPECT_EQ(d.selcall_tone_count, 16);
    EXPECT_EQ(d.selcall_tones[0], 2400);
    EXPECT_EQ(d.selcall_tones[14], 2600);
    EXPECT_EQ(d.selcall_tones[16], 0xFFFF);
}

// ---- The screen ------------------------------------------------------------------

TEST_F(PrimaryTest, TheFormFollowsTheRules) {
    load("zafkor\\primary");
    ASSERT_EQ(primary_handler(event::BEFORE), 0);
    EXPECT_EQ(kit::field_option(kBand), 1);
    EXPECT_EQ(kit::field_integer(kFp18Channel), 1);
    EXPECT_EQ(kit::field_state(kFp08b5), kit::hidden);
    EXPECT_EQ(kit::field_state(kSumM07), kit::hidden);
    EXPECT_EQ(kit::option_state(kSumAckOn, 1), kit::shown);

    // Selective calling off: the feature fields grey at once, the question
    // comes when the field is left; a no puts "Used" back.
    kit::put_current_field(kSignallingUsed);
    kit::put_field_option(kSignallingUsed, 0);
    EXPECT_EQ(primary_handler(event::FIELD_OPTION), 0);
    EXPECT_EQ(kit::field_state(kSumM16), kit::greyed);
    keys("n");
    EXPECT_EQ(primary_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Question 62 "));
    EXPECT_EQ(kit::field_option(kSignallingUsed), 1);
    EXPECT_EQ(kit::field_state(kSumM16), kit::shown);
    EXPECT_EQ(radio_data().decoder_id_count, 2);

    keys("y");
    kit::put_field_option(kSignallingUsed, 0);
    EXPECT_EQ(primary_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(kit::field_option(kSumM16), 0);
    int access = -1;
    mmi_get_field_access(kit::kPage, kFp07b7, access);
    EXPECT_EQ(access, 0);
    EXPECT_EQ(kit::field_option(kFp07b7), 0);
    EXPECT_TRUE(all_keys_used());
}

// With the keys: the class changed with Right and the question answered,
// then F10 keeps the form.
TEST_F(PrimaryTest, KeysOnTheScreen) {
    keys(
        "{Down}{Down}"   // the channel class
        "{Left}{Enter}"  // 25 -> 20 kHz: question 64
        "y"
        "{F10}");
    EXPECT_TRUE(runner_.run("zafkor\\primary"));
    EXPECT_TRUE(shown("Question 64 "));
    EXPECT_TRUE(shown("20 kHz spacing"));
    const RadioData& d = radio_data();
    EXPECT_EQ(d.class_summary, 1);
    EXPECT_EQ(d.channels[0].channel_class, 1);
    EXPECT_EQ(d.channels[1].channel_class, 1);
    EXPECT_EQ(d.band, 1);
    EXPECT_TRUE(all_keys_used());
}

}  // namespace
