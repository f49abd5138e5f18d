// The tone system, encoder and decoder screens: their handlers called with
// their events on the real frame files, the rules of the tone column on
// their own, and a walk past the three screens with the frame runner. The
// error file is a fixture whose boxes are headed "Error N".
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/values.h"
#include "screens/signalling_rules.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"

namespace fs = std::filesystem;
using namespace signalling;

namespace {

using test_support::kResources;

// Every message the three screens show, their own and those of the readers.
const std::vector<int> kMessages = {70,  71,  72,  80,  83,  84,  85,  87,  88,  89,  93,  94,  110, 111,
                                    113, 114, 115, 116, 117, 118, 175, 180, 181, 182, 370, 371, 372, 373};

// Base fixture of the three screens' tests. Handlers are called directly with an event, and the
// state they work on is global: the form loaded last, read and written through the mmi calls, and
// the one radio_data(). A test therefore sets up the data set first, then opens the screen, then
// acts and looks at both.
class SignallingTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        // The fixture holds a box for each number in kMessages, so a message that a screen newly
        // shows has to be added to that list as well.
        error_boxes(kMessages);
        with_signalling();
    }

    // A data set that uses acknowledge sequences and the decoder: standard
    // set 0 with its 16 tones, one channel on a mode with both.
    static void with_signalling() {
        // Starts from the defaults, so nothing set earlier survives. Tests that loop over cases
        // call this function again for that reason. It refills the same object, and references to
        // radio_data() taken before the call stay good.
        radio_data_defaults();
        RadioData& d = radio_data();
        d.signalling_used = 1;
        d.sum_ack_on = 1;
        d.sum_m16 = 1;
        d.fp15_mode = 0;
        ms_to_fp24(70, d.fp24);
        // The table is indexed by digit code: the 16 standard tones are codes 0 to 15, and an
        // extra tone starts at code 16.
        d.selcall_tone_count = 16;
        const SetTones& set = standard_tones(0);
        std::copy(set.begin(), set.end(), d.selcall_tones.begin());
        d.channel_count = 1;
        d.mode_count = 1;
        d.signalling_modes[0].ack_on = 1;
        d.signalling_modes[0].flag_m16 = 1;
        d.ack_seq_count = 1;
        d.ack_seqs[0].length = 5;
        d.ack_seqs[0].digits = {1, 2, 3, 1, 2};
        d.decoder_id_count = 1;
        d.decoder_ids[0].digits = {1, 2, 3, 1, 2};
    }

    // The helpers from here on read page 0 of the loaded form. A test that loads no frame has
    // nothing for them to read.
    static std::string content(int field) {
        std::string text;
        mmi_get_field_content(0, field, text);
        return text;
    }
    static int state(int field) {
        int v = 0;
        mmi_get_field_visibility(0, field, v);
        return v;
    }
    static int access(int field) {
        // The start value -1 cannot be taken for access 0 or option 0, so an expectation of 0
        // holds only when the call really delivered it.
        int v = -1;
        mmi_get_field_access(0, field, v);
        return v;
    }
    static int option(int field) {
        int v = -1;
        mmi_get_field_option(0, field, v);
        return v;
    }
    static int current() {
        int f = -1;
        mmi_get_page_current_field(0, f);
        return f;
    }
    static void at(int field) { mmi_put_page_current_field(0, field); }
    // The user chooses option `value` of field `field` with the arrow keys.
    static void choose(int (*handler)(int), int field, int value) {
        // The handler receives nothing but the event number and finds the field through the form's
        // current field, so the field must be made current before the call. The handler's answer
        // is dropped here; tests check its effect on the form instead.
        at(field);
        mmi_put_field_option(0, field, value);
        handler(event::FIELD_OPTION);
    }
    // The user types `text` into the field and leaves it: the handler's answer.
    static int enter(int (*handler)(int), int field, const std::string& text) {
        // The text is put in whole, so no VERIFY_INPUT event runs for its characters. That lets a
        // test enter what the key checks would have kept out. An answer of 0 means accepted, 1
        // means refused with a message.
        at(field);
        mmi_put_field_content(0, field, text);
        return handler(event::COMPLETED_FIELD);
    }
};

TEST_F(SignallingTest, FramesParseAndHoldTheFieldsTheHandlersUse) {
    const struct {
        const char* frame;
        int fields;
        std::vector<std::pair<int, int>> types;  // field, type letter
    } frames[] = {
        {"zafkor\\signal", 36, {{0, 'O'}, {1, 'I'}, {2, 'T'}, {17, 'T'}, {18, 'T'}, {32, 'T'}}},
        {"zafkor\\encoder", 6, {{0, 'O'}, {3, 'O'}, {4, 'S'}, {5, 'S'}}},
        {"zafkor\\decoder",
         9,
         {{0, 'O'}, {1, 'O'}, {2, 'O'}, {3, 'S'}, {4, 'S'}, {5, 'O'}, {6, 'O'}, {7, 'I'}, {8, 'I'}}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        load(f.frame);
        // An ASSERT that fails inside a helper ends just the helper. Without this check the loop
        // would go on with a frame that did not load.
        if (HasFatalFailure()) return;
        int n = 0;
        mmi_get_page_number_fields(0, n);
        EXPECT_EQ(n, f.fields);
        for (const auto& [field, type] : f.types) {
            int t = 0;
            mmi_get_field_type(0, field, t);
            EXPECT_EQ(t, type) << "field " << field;
        }
        // Adding 7 skips "zafkor\" with its backslash: "zafkor\signal" becomes "signal", and the
        // help file looked for is zafkor/help/signal.hlp.
        EXPECT_TRUE(fs::exists(kResources + "zafkor/help/" + std::string(f.frame + 7) + ".hlp"));
    }
    // The wildcard options say which of the five digits are wildcards.
    load("zafkor\\decoder");
    int count = 0;
    mmi_get_field_number_options(0, 5, count);
    // ASSERT rather than EXPECT, because the loop below reads options 0 to 15 by number.
    ASSERT_EQ(count, 16);
    for (int i = 0; i < 16; ++i) {
        std::string text;
        mmi_get_field_option_text(0, 5, i, text);
        EXPECT_EQ(text, pattern_text(i)) << "option " << i;
    }
    // The loop compares the frame with pattern_text, and both could be wrong in the same way, so
    // two patterns are also fixed by hand. The option number is a place in a list and not a bit
    // mask: 14 has three bits set, but its pattern has two wildcards.
    EXPECT_EQ(pattern_text(0), "-----");
    EXPECT_EQ(pattern_text(14), "X-X--");

    std::set<int> sections;
    // This reads the real message file, not the fixture's. insert() answers false in its second
    // member when the number is already in the set, so a section given twice is reported here, and
    // a section that is absent in the next loop.
    for (int n : test_support::section_numbers(kResources + "zafkor/error/zafkor.e"))
        EXPECT_TRUE(sections.insert(n).second) << "@" << n;
    for (int n : kMessages) EXPECT_TRUE(sections.count(n)) << "no message " << n;
}

// ---- Pass-over ---------------------------------------------------------------

TEST_F(SignallingTest, ScreensArePassedOverWithoutSignalling) {
    radio_data_defaults();  // signalling_used 0
    for (const char* frame : {"zafkor\\signal", "zafkor\\encoder", "zafkor\\decoder"}) {
        SCOPED_TRACE(frame);
        // Looking the handler up by frame name also tests that it is registered under the name the
        // menus use.
        const FrameHandler handler = mmi_find_frame_handler(frame);
        ASSERT_NE(handler, nullptr);
        load(frame);
        mmi_put_next_frame("zafkor\\edit");
        // The two calls run in this order on purpose. The first must leave the next frame alone,
        // and the second must replace it with "return". The other way round, the "return" already
        // written would hide whether the first call touched it.
        mmi_put_frame_reentered(0);
        EXPECT_EQ(handler(event::BEFORE), 1);
        EXPECT_EQ(runner_.next_frame(), "zafkor\\edit");  // on to the form's destination
        mmi_put_frame_reentered(1);
        EXPECT_EQ(handler(event::BEFORE), 1);
        EXPECT_EQ(runner_.next_frame(), "return");  // reached going back: on backwards
    }
    // Summaries the screens do not list leave them passed over as well.
    RadioData& d = radio_data();
    d.signalling_used = 1;
    // This summary alone does not open the decoder, although the encoder does open with it while
    // sum_m16 and sum_ack_on are 0, as EnteringGivesCodeCItsWildcards shows.
    d.sum_m05 = 1;
    load("zafkor\\decoder");
    EXPECT_EQ(decoder_handler(event::BEFORE), 1);

    // A walk from a menu into each of them comes straight back.
    radio_data_defaults();
    // The menu has four options, each a text followed by its frame, with "exit" as the way out of
    // the run.
    runner_.add_frame("zafkor\\t_sig",
                      "Menu \"Pick\" \"Signalling\" 4 \"Tones\" zafkor\\signal "
                      "\"Encoder\" zafkor\\encoder \"Decoder\" zafkor\\decoder \"Leave\" exit");
    // The menu starts on its first option each time it comes back, so the downs are counted from
    // there: none for Tones, one for Encoder, two for Decoder. The last Up goes round from the
    // first option to Leave.
    keys("{Enter}{Down}{Enter}{Down}{Down}{Enter}{Up}{Enter}");
    EXPECT_TRUE(runner_.run("zafkor\\t_sig"));
    const std::vector<std::string> entered = runner_.frames_entered();
    // A frame counts as entered even when its BEFORE event passes it over. Each screen is
    // therefore listed, with the menu again directly after it.
    EXPECT_EQ(entered,
              (std::vector<std::string>{"zafkor\\t_sig",
                                        "zafkor\\signal",
                                        "zafkor\\t_sig",
                                        "zafkor\\encoder",
                                        "zafkor\\t_sig",
                                        "zafkor\\decoder",
                                        "zafkor\\t_sig"}));
    // Looks at the screen as it stood at each key that was read, so the tone screen may not have
    // been drawn at any of those moments either.
    for (std::size_t i = 0; i < runner_.keys_read(); ++i)
        EXPECT_EQ(runner_.screen_at(i).find("Selective-call tones"), std::string::npos);
}

// ---- Tone system ---------------------------------------------------------------

class SignalTest : public SignallingTest {
protected:
    // The frame must be loaded before BEFORE, which fills its fields from the data set. Data that
    // a test wants to see on the form has to be set before open().
    void open() {
        load("zafkor\\signal");
        ASSERT_EQ(signal_handler(event::BEFORE), 0);
    }
};

TEST_F(SignalTest, StandardSetIsShownOnlyAndSavedWithItsLength) {
    open();
    EXPECT_EQ(option(0), 0);
    EXPECT_EQ(content(1), "70");
    choose(signal_handler, 0, 2);
    EXPECT_EQ(content(1), "100");
    // Digit code n stands in field n + 2: code 0 in field 2, code 10 in field 12, code 15 in field
    // 17. Numbers are right-aligned to four places, so a tone of 0 reads as three blanks and a 0,
    // which is different from an empty field.
    EXPECT_EQ(content(2), "1981");
    EXPECT_EQ(content(12), "2400");
    EXPECT_EQ(content(17), "   0");
    for (int field : {1, 2, 17}) EXPECT_EQ(access(field), 0) << field;  // shown, never entered
    // The extra tones from code 16 on may be entered on a standard set too; just the length and
    // the sixteen standard tones are locked.
    EXPECT_EQ(access(18), 1);
    EXPECT_EQ(access(33), 0);
    EXPECT_EQ(state(34), fstatus::HIDDEN);

    EXPECT_EQ(signal_handler(event::SAVE), 0);
    const RadioData& d = radio_data();
    std::uint8_t units = 0;
    ms_to_fp24(100, units);
    EXPECT_EQ(d.fp15_mode, 2);
    EXPECT_EQ(d.fp24, units);
    // The line above compares with the conversion function itself. This one fixes the stored byte,
    // so a change in the conversion is noticed as well.
    EXPECT_EQ(d.fp24, 48);
    EXPECT_EQ(d.selcall_tone_count, 16);
    EXPECT_EQ(d.selcall_tones[0], 1981);
    EXPECT_EQ(d.selcall_tones[14], 2110);
    // Starts at 1 so that the 0 expected below must come from the form.
    int verify = 1;
    mmi_get_verify_input(verify);
    EXPECT_EQ(verify, 0);
}

TEST_F(SignalTest, AbandonedWorkingSetKeepsTheDataSetAndComesBackAsACopy) {
    // A copy of the whole data set, taken by value. A reference, as other tests use to see what
    // SAVE stored, would compare the data set with itself at the end.
    const RadioData before = radio_data();
    open();
    choose(signal_handler, 0, 4);
    EXPECT_EQ(access(2), 1);
    EXPECT_EQ(enter(signal_handler, 12, "1234"), 0);
    // Another set and back: the change is still there while the screen is open.
    choose(signal_handler, 0, 1);
    // Option 1 shows 886 at code 10, which is also what option 4 starts with. The 1234 typed under
    // option 4 must not show up here.
    EXPECT_EQ(content(12), " 886");
    choose(signal_handler, 0, 4);
    EXPECT_EQ(content(12), "1234");
    EXPECT_EQ(signal_handler(event::ABANDON), 0);
    EXPECT_TRUE(radio_data() == before);

    // The old form is given back before the next load. Reopening fills the working sets anew, and
    // the abandoned 1234 must be gone.
    mmi_free_form();
    open();
    choose(signal_handler, 0, 4);
    EXPECT_EQ(content(12), " 886");  // set 4 is again a copy of set 1
    EXPECT_EQ(content(1), "70");
}

TEST_F(SignalTest, DataSetOnAWorkingSetShowsItsOwnTonesAndLength) {
    RadioData& d = radio_data();
    d.fp15_mode = 5;
    // Code 3 is shown in field 5. Every other tone still comes from standard set 0, so the test
    // can tell the data set's own table from the one its option would start with.
    d.selcall_tones[3] = 1300;
    ms_to_fp24(80, d.fp24);
    open();
    EXPECT_EQ(option(0), 5);
    EXPECT_EQ(content(5), "1300");
    EXPECT_EQ(content(2), "2400");  // the data set's, not standard 3's 1981
    // The length is kept in coarser steps than 1 ms, so the expected text is converted back from
    // the stored byte and not written as 80. Typing 71 in the field check test, for example, comes
    // back as 70.
    EXPECT_EQ(content(1), std::to_string(fp24_to_ms(d.fp24)));
    choose(signal_handler, 0, 2);
    EXPECT_EQ(content(5), "1275");
}

TEST_F(SignalTest, DeletedToneMovesTheLaterOnesDownAndSaveWantsAllSixteen) {
    open();
    choose(signal_handler, 0, 3);
    at(7);  // digit code 5
    // Codes 6 to 15 each move down one: 1670 of code 6 goes to code 5, 2600 of code 14 to code 13,
    // the 0 of code 15 to code 14. Code 15 is left empty, which is not the same as 0: an empty
    // field is a missing tone, and SAVE refuses it and puts the cursor there.
    EXPECT_EQ(signal_handler(event::DELETE_ITEM), 0);
    EXPECT_EQ(content(7), "1670");
    EXPECT_EQ(content(15), "2600");
    EXPECT_EQ(content(16), "   0");
    EXPECT_EQ(content(17), "");
    const RadioData before = radio_data();
    keys("{Esc}");
    EXPECT_EQ(signal_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 110"));
    EXPECT_EQ(current(), 17);
    EXPECT_TRUE(radio_data() == before);

    // Inserting at code 5 again makes room; the empty field now is code 5.
    at(7);
    // The refused save left field 17 current, so field 7 had to be chosen again first. Inserting
    // reverses the shift: 1670 returns to code 6 in field 8, and the 0 returns to code 15.
    EXPECT_EQ(signal_handler(event::INSERT_ITEM), 0);
    EXPECT_EQ(content(7), "");
    EXPECT_EQ(content(8), "1670");
    EXPECT_EQ(content(17), "   0");
}

TEST_F(SignalTest, FieldChecksAndStepsOfOneHertz) {
    radio_data().class_summary = 0;  // tones up to 2500 Hz
    open();
    choose(signal_handler, 0, 3);
    // One Esc for each box that comes up: 34 and 2501 are refused with a message. The accepted 71
    // between them uses no key.
    keys("{Esc}{Esc}");
    EXPECT_EQ(enter(signal_handler, 1, "34"), 1);
    EXPECT_TRUE(shown("Error 113"));
    EXPECT_EQ(enter(signal_handler, 1, "71"), 0);
    EXPECT_EQ(content(1), "70");  // the length the radio can keep
    EXPECT_EQ(enter(signal_handler, 5, "2501"), 1);
    EXPECT_TRUE(shown("Error 114"));

    mmi_put_field_content(0, 5, "2500");
    // The typed key is handed over through the form before VERIFY_INPUT is sent. An answer of 1
    // means the handler has dealt with the key and it is not put into the field; 0 lets the form
    // enter it, as with the digit 7 below.
    mmi_put_verify_character('+');
    EXPECT_EQ(signal_handler(event::VERIFY_INPUT), 1);  // the key is taken
    EXPECT_EQ(content(5), "2500");                      // 2501 is no tone
    mmi_put_verify_character('-');
    EXPECT_EQ(signal_handler(event::VERIFY_INPUT), 1);
    EXPECT_EQ(content(5), "2499");
    mmi_put_verify_character('7');
    EXPECT_EQ(signal_handler(event::VERIFY_INPUT), 0);

    // The stepped and the refused tone went into the working set.
    EXPECT_EQ(signal_handler(event::SAVE), 0);
    // Field 5 is code 3, so the step from 2500 to 2499 must be found at index 3.
    EXPECT_EQ(radio_data().selcall_tones[3], 2499);
    EXPECT_EQ(radio_data().fp15_mode, 3);
}

TEST_F(SignalTest, ExtraTonesAreSavedWithoutGapsAndTwiceIsRefused) {
    open();
    EXPECT_EQ(state(18), fstatus::SHOWN);
    // With no extra tones, one empty field is open and the next is greyed. Completing field 18 is
    // what opens field 19, so the tones can be entered only one after the other.
    EXPECT_EQ(state(19), fstatus::GREYED);
    EXPECT_EQ(enter(signal_handler, 18, "1100"), 0);
    EXPECT_EQ(state(19), fstatus::SHOWN);  // one empty field follows the last tone
    EXPECT_EQ(enter(signal_handler, 19, "1200"), 0);
    EXPECT_EQ(signal_handler(event::SAVE), 0);
    const RadioData& d = radio_data();
    // The count covers the whole table: 16 standard tones and the two extra ones at index 16 and
    // 17.
    EXPECT_EQ(d.selcall_tone_count, 18);
    EXPECT_EQ(d.selcall_tones[16], 1100);
    EXPECT_EQ(d.selcall_tones[17], 1200);

    mmi_free_form();
    open();
    EXPECT_EQ(content(19), "1200");
    // Leaving the field accepts the repeated tone. The comparison of the tones with each other is
    // made at SAVE, which then points to field 20, where the second one stands.
    EXPECT_EQ(enter(signal_handler, 20, "1060"), 0);  // the tone of digit code 1
    const RadioData before = radio_data();
    keys("{Esc}");
    EXPECT_EQ(signal_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 111"));
    EXPECT_EQ(current(), 20);
    EXPECT_TRUE(radio_data() == before);
}

TEST_F(SignalTest, TableIsNotShortenedBelowDigitsInUse) {
    RadioData& d = radio_data();
    d.selcall_tone_count = 18;
    d.selcall_tones[16] = 1100;
    d.selcall_tones[17] = 1200;
    struct Case {
        const char* name;
        void (*use_code_17)(RadioData&);
        int message;
    };
    // Each case makes one part of the data set use digit code 17, the last of the 18 tones, and
    // where needed sets the switch that puts that part in use. The message must name the part that
    // still needs the tone.
    const Case cases[] = {
        {"code B",
         [](RadioData& r) {
             r.fp09_b67 = 3;
             r.code_b = {17, 1, 1, 1, 1};
         },
         115},
        {"code C",
         [](RadioData& r) {
             r.sum_fixed_call_on = 1;
             r.code_c = {1, 17, 255, 1, 1};
         },
         116},
        {"acknowledge", [](RadioData& r) { r.ack_seqs[0].digits[2] = 17; }, 117},
        {"fixed call",
         [](RadioData& r) {
             r.fixed_call_count = 1;
             r.fixed_calls[0].length = 3;
             r.fixed_calls[0].digits = {1, 2, 17};
         },
         118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data set for each case: a code 17 left over from the case before could be found
        // first and bring up the wrong message.
        with_signalling();
        d.selcall_tone_count = 18;
        d.selcall_tones[16] = 1100;
        d.selcall_tones[17] = 1200;
        c.use_code_17(d);
        open();
        at(19);
        // Field 19 is code 17. Deleting it leaves 17 tones, codes 0 to 16.
        EXPECT_EQ(signal_handler(event::DELETE_ITEM), 0);  // digit code 17 goes
        EXPECT_EQ(content(19), "");
        const RadioData before = radio_data();
        keys("{Esc}");
        EXPECT_EQ(signal_handler(event::SAVE), 1);
        EXPECT_TRUE(shown("Error " + std::to_string(c.message)));
        EXPECT_TRUE(radio_data() == before);
        mmi_free_form();
    }
}

TEST_F(SignalTest, ThirtyTwoTonesOfAnImageAreShownAndKeptWithoutOverrun) {
    RadioData& d = radio_data();
    d.selcall_tone_count = 32;
    // Each tone tells its code: code 16 is 1005 + 160 = 1165, code 30 is 1305, code 31 is 1315.
    for (std::size_t i = 16; i < 32; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(1005 + 10 * i);
    d.fixed_call_count = 1;
    d.fixed_calls[0].length = 5;
    d.fixed_calls[0].digits = {31, 1, 2, 3, 4};  // digit code W
    open();
    EXPECT_EQ(content(18), "1165");
    EXPECT_EQ(content(32), "1305");  // digit code 30
    // By the rule of code plus 2, code 31 would fall on field 33, which is no tone field. Its tone
    // must not be written there, yet it has to survive the save, as the check of index 31 shows.
    EXPECT_EQ(content(33), "");      // the note field after the column keeps nothing
    for (int field = 18; field <= 32; ++field) EXPECT_EQ(state(field), fstatus::SHOWN) << field;
    EXPECT_EQ(signal_handler(event::SAVE), 0);
    EXPECT_EQ(d.selcall_tone_count, 32);
    EXPECT_EQ(d.selcall_tones[31], 1315);

    // Made shorter, the table loses the tone that digit W still needs.
    mmi_free_form();
    open();
    at(32);
    // A table that has lost a tone ends at code 30 or lower, so the fixed call that begins with 31
    // no longer has all its tones.
    signal_handler(event::DELETE_ITEM);
    const RadioData before = radio_data();
    keys("{Esc}");
    EXPECT_EQ(signal_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 118"));
    EXPECT_TRUE(radio_data() == before);
}

// The column of extra tones on its own: the gap rules keep the tones together
// with exactly one empty field after them, and the places of the sub-audio
// and special tones hidden.
TEST(ToneColumnTest, GapsCloseAndOneEmptyFieldFollowsTheLastTone) {
    // A plain TEST has no fixture to set the data up, so it starts from the defaults itself.
    radio_data_defaults();
    RadioData& d = radio_data();
    d.selcall_tone_count = 19;
    d.selcall_tones[16] = 1100;
    d.selcall_tones[17] = 1200;
    d.selcall_tones[18] = 1300;
    d.subaudio_tone_count = 3;
    d.user_function[0] = kUserFunctionSpecialTone;
    ToneColumn c = column_open(standard_tones(0), d);
    const auto view = [&] {
        std::string s;  // per code 16 to 30: the tone's hundreds, "_" empty, "g" greyed, "h" hidden
        for (int code = 16; code <= 30; ++code) {
            const ToneSlot& t = c[static_cast<std::size_t>(code)];
            if (t.state == kit::hidden) s += 'h';
            else if (t.state == kit::greyed) s += 'g';
            else if (!t.filled) s += '_';
            else s += static_cast<char>('0' + t.hz / 100 % 10);
        }
        return s;
    };
    EXPECT_EQ(view(), "123_gggggggghhh");
    // The expected numbers are the sub-audio tones, plus one for a special tone, less one, and not
    // below 0: here 3 + 1 - 1 = 3, and in the table below 2 + 1 - 1 = 2 and 4 + 0 - 1 = 3.
    EXPECT_EQ(hidden_top_fields(d), 3);
    // Only the tones there are take a place: none is kept for sub-audio tones
    // while there are none.
    const struct {
        std::uint8_t subaudio;
        bool special;
        int hidden;
    } rooms[] = {{0, false, 0}, {0, true, 0}, {1, false, 0}, {1, true, 1}, {2, true, 2}, {4, false, 3}};
    for (const auto& r : rooms) {
        d.subaudio_tone_count = r.subaudio;
        d.user_function[0] = r.special ? kUserFunctionSpecialTone : 0;
        EXPECT_EQ(hidden_top_fields(d), r.hidden) << int(r.subaudio) << (r.special ? " with" : " without");
    }
    // Puts back what the loop changed. The column opened again further down must hide three fields
    // once more.
    d.subaudio_tone_count = 3;
    d.user_function[0] = kUserFunctionSpecialTone;
    extra_close_gap(c, 17);  // the tone of code 17 deleted
    EXPECT_EQ(view(), "13_ggggggggghhh");
    // Inserting leaves an empty field in front of the tones as well as the one after them. Such an
    // inner gap stays until it is filled or closed.
    extra_insert(c, 16);
    EXPECT_EQ(view(), "_13_gggggggghhh");
    c[16].filled = true;
    c[16].hz = 1500;
    // The slot is filled by hand first; extra_filled then brings the states of the column up to
    // date, as completing a field would.
    extra_filled(c, 16);
    EXPECT_EQ(view(), "513_gggggggghhh");
    extra_close_gap(c, 19);  // the empty field left empty again
    EXPECT_EQ(view(), "513_gggggggghhh");

    // Up to the hidden places: the top field stays open when emptied.
    d.selcall_tone_count = 28;
    // Twelve tones of 100 to 1200 Hz fill codes 16 to 27. Codes 28 to 30 are hidden, so no empty
    // field can follow the last tone.
    for (std::size_t i = 16; i < 28; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(100 * (i - 15));
    c = column_open(standard_tones(0), d);
    EXPECT_EQ(view(), "123456789012hhh");
    extra_close_gap(c, 16);
    EXPECT_EQ(view(), "23456789012_hhh");
    // Code 26 holds the last tone now and code 27 the empty field. Closing at 26 makes 26 the
    // empty field, and 27 turns grey so that one open field remains.
    extra_close_gap(c, 26);
    EXPECT_EQ(view(), "2345678901_ghhh");
    extra_insert(c, 16);
    EXPECT_EQ(view(), "_2345678901_hhh");
}

// ---- Encoder ---------------------------------------------------------------------

class EncoderTest : public SignallingTest {
protected:
    // BEFORE may already change code C in the data set, not just on the form. A copy to compare
    // with after a save must therefore be taken after open().
    void open() {
        load("zafkor\\encoder");
        ASSERT_EQ(encoder_handler(event::BEFORE), 0);
    }
    // The own fixed call in use (sum_m07), with calls 0 to 6 used by the
    // channels 1 to 7 through modes 1 to 7.
    static void with_own_call() {
        RadioData& d = radio_data();
        d.sum_m07 = 2;
        d.sum_fixed_call_on = 2;
        d.channel_count = 8;
        d.mode_count = 8;
        d.signalling_modes[0].flag_m07 = 1;
        d.fixed_call_count = 7;
        for (std::uint8_t i = 0; i < 7; ++i) {
            // The chain is channel i + 1, mode i + 1, call i, whose digits are 1, 2, i. Entry 0
            // thus has two users, the own call of mode 0 and channel 1, and may not simply be
            // overwritten. Tests that want it free point mode 1 at another entry.
            d.channels[i + 1].mode_index = static_cast<std::uint8_t>(i + 1);
            d.signalling_modes[i + 1].fixed_call_on = 1;
            d.signalling_modes[i + 1].fixed_call_index = i;
            d.fixed_calls[i].length = 3;
            d.fixed_calls[i].digits = {1, 2, i};
        }
    }
};

TEST_F(EncoderTest, EnteringGivesCodeCItsWildcards) {
    RadioData& d = radio_data();
    struct Case {
        const char* name;
        // The value 255 in code C stands for a wildcard and is shown as X.
        std::array<std::uint8_t, 5> code_c, id_wildcard;
        std::uint8_t fp08_b5;
        std::array<std::uint8_t, 5> expected;
    } cases[] = {
        {"identity wildcards", {1, 2, 3, 4, 5}, {0, 1, 0, 1, 0}, 0, {0, 255, 0, 255, 0}},
        {"none: the last digit", {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 255}},
        {"already one", {1, 255, 3, 4, 5}, {0, 1, 0, 1, 0}, 0, {1, 255, 3, 4, 5}},
        {"code C not used", {1, 2, 3, 4, 5}, {0, 1, 0, 1, 0}, 1, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with_signalling();
        d.sum_fixed_call_on = 1;
        d.code_c = c.code_c;
        d.id_wildcard = c.id_wildcard;
        d.fp08_b5 = c.fp08_b5;
        open();
        // Looked up straight after opening, without SAVE. With the decoder summaries on, the
        // places marked in id_wildcard become 255 and the others 0; with no mark, the last place
        // does. A code that already has a wildcard, or one not in use, stays as it is.
        EXPECT_EQ(d.code_c, c.expected);
        EXPECT_EQ(state(4), fstatus::HIDDEN);
        mmi_free_form();
    }
    // Without a decoder summary only the last digit becomes a wildcard.
    with_signalling();
    d.sum_m16 = 0;
    d.sum_ack_on = 0;
    d.sum_m05 = 1;
    d.code_c = {1, 2, 3, 4, 5};
    d.id_wildcard = {0, 1, 0, 1, 0};
    open();
    // Here digits 1 to 4 are kept instead of cleared, and the marks in id_wildcard have no effect.
    EXPECT_EQ(d.code_c, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 255}));
    EXPECT_EQ(content(4), "1234X");
}

TEST_F(EncoderTest, OwnCallIsShownWhenUsedAndTheFourthOptionGreyedWithoutM15) {
    open();
    EXPECT_EQ(state(5), fstatus::HIDDEN);
    EXPECT_EQ(state(3), fstatus::GREYED);
    mmi_free_form();
    with_own_call();
    // Set before open(), since BEFORE decides which fields are shown, hidden or greyed.
    radio_data().sum_m15 = 1;
    radio_data().fp12_b67 = 2;
    open();
    EXPECT_EQ(state(5), fstatus::SHOWN);
    EXPECT_EQ(content(5), "120");
    EXPECT_EQ(state(3), fstatus::SHOWN);
    EXPECT_EQ(option(2), 2);
}

TEST_F(EncoderTest, SavingACallStoredAsEntrySixSwapsItToEntryZero) {
    with_own_call();
    open();
    choose(encoder_handler, 0, 1);
    at(5);
    mmi_put_field_content(0, 5, "126");
    // 126 already exists as entry 6, so no entry is added. The two entries change places, and so
    // do the indexes that point to them: mode 7 goes from 6 to 0 and still calls 126, mode 1 goes
    // from 0 to 6 and still calls 120. Mode 3, which uses neither, keeps index 2.
    EXPECT_EQ(encoder_handler(event::SAVE), 0);
    const RadioData& d = radio_data();
    EXPECT_EQ(d.fixed_call_count, 7);
    EXPECT_EQ(digits_to_text(d.fixed_calls[0]), "126");
    EXPECT_EQ(digits_to_text(d.fixed_calls[6]), "120");
    EXPECT_EQ(d.signalling_modes[7].fixed_call_index, 0);  // used entry 6
    EXPECT_EQ(d.signalling_modes[1].fixed_call_index, 6);  // used entry 0
    EXPECT_EQ(d.signalling_modes[3].fixed_call_index, 2);
    EXPECT_EQ(d.fp06_b6, 1);
}

TEST_F(EncoderTest, NewOwnCallReplacesAnEntryZeroNothingElseUses) {
    with_own_call();
    RadioData& d = radio_data();
    d.signalling_modes[1].fixed_call_index = 1;  // entry 0 is only the own call now
    open();
    mmi_put_field_content(0, 5, "999");
    EXPECT_EQ(encoder_handler(event::SAVE), 0);
    EXPECT_EQ(d.fixed_call_count, 7);
    EXPECT_EQ(digits_to_text(d.fixed_calls[0]), "999");
    // The other calls may have moved, so they are found through the index of a mode that uses
    // them. What counts is that each mode still reaches the same digits.
    EXPECT_EQ(digits_to_text(d.fixed_calls[d.signalling_modes[2].fixed_call_index]), "121");
    EXPECT_EQ(digits_to_text(d.fixed_calls[d.signalling_modes[7].fixed_call_index]), "126");
    EXPECT_EQ(d.signalling_modes[0].flag_m07, 1);
}

// Saved unchanged, the own call is not stored again: the entry 0 that only
// it uses would otherwise go to the end and come back, moving the others.
TEST_F(EncoderTest, SavedUnchangedTheFixedCallsStayInTheirOrder) {
    with_own_call();
    RadioData& d = radio_data();
    d.signalling_modes[1].fixed_call_index = 1;
    open();
    // Copied after open() so that a change made on entering does not count as a change made by
    // SAVE.
    const RadioData entered = d;
    EXPECT_EQ(encoder_handler(event::SAVE), 0);
    EXPECT_TRUE(d == entered);
}

TEST_F(EncoderTest, RefusedSaveLeavesTheDataSetAsItWas) {
    with_own_call();
    RadioData& d = radio_data();
    // 32 calls, each used by a channel: no room for a new one.
    d.fixed_call_count = 32;
    d.channel_count = 40;
    d.mode_count = 40;
    for (std::uint8_t i = 0; i < 32; ++i) {
        d.channels[i + 1].mode_index = static_cast<std::uint8_t>(i + 1);
        d.signalling_modes[i + 1].fixed_call_on = 1;
        d.signalling_modes[i + 1].fixed_call_index = i;
        d.fixed_calls[i].length = 3;
        // All 32 calls begin with 1, for example 1, 1, 2 for entry 12, so 555 matches none and
        // would need a place of its own. Entry 0 cannot give way either, because channel 1 uses it
        // too.
        d.fixed_calls[i].digits = {1, static_cast<std::uint8_t>(i / 10), static_cast<std::uint8_t>(i % 10)};
    }
    const struct {
        const char* call;
        int message;
    } cases[] = {{"", 94}, {"12!", 371}, {"555", 93}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        open();
        mmi_put_field_content(0, 5, c.call);
        const RadioData before = radio_data();
        keys("{Esc}");
        EXPECT_EQ(encoder_handler(event::SAVE), 1);
        EXPECT_TRUE(shown("Error " + std::to_string(c.message)));
        EXPECT_EQ(current(), 5);
        EXPECT_TRUE(radio_data() == before);
        mmi_free_form();
    }
}

TEST_F(EncoderTest, FixedCallKeysAreCheckedAndMadeCanonical) {
    RadioData& d = radio_data();
    const struct {
        char typed;
        std::uint8_t fp08_b5;
        int refused;
        char stored;
    } cases[] = {
        {'a', 0, 0, 'A'}, {'y', 0, 0, 'Y'}, {'y', 1, 373, 0}, {'x', 0, 175, 0}, {'e', 0, 175, 0}, {'*', 0, 0, '*'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.typed));
        d.fp08_b5 = c.fp08_b5;
        char stored = 0;
        // The answer is 0 or the number of the message to show. The key to store is meaningful
        // only with 0, which is why it is checked just in that case. Y depends on fp08_b5:
        // accepted at 0, refused with 373 at 1.
        EXPECT_EQ(fixed_call_key_check(c.typed, stored), c.refused);
        if (c.refused == 0) {
            EXPECT_EQ(stored, c.stored);
        }
    }
    with_own_call();
    open();
    at(5);
    mmi_put_verify_character('x');
    keys("{Esc}");
    EXPECT_EQ(encoder_handler(event::VERIFY_INPUT), 1);
    EXPECT_TRUE(shown("Error 175"));
    mmi_put_verify_character('b');
    EXPECT_EQ(encoder_handler(event::VERIFY_INPUT), 0);
    int stored = 0;
    // The handler changes the key by writing it back to the form and answering 0, so the form goes
    // on to enter B for the typed b.
    mmi_get_verify_character(stored);
    EXPECT_EQ(stored, 'B');
}

// ---- Decoder -----------------------------------------------------------------------

class DecoderTest : public SignallingTest {
protected:
    void open() {
        load("zafkor\\decoder");
        ASSERT_EQ(decoder_handler(event::BEFORE), 0);
    }
};

TEST_F(DecoderTest, HandSetLengthsAreTensUpTo1270) {
    RadioData& d = radio_data();
    // The top bit says that the lengths are set by hand; the lower seven bits hold the length in
    // units of 10 ms. So 12 is shown as 120, and the most that fits is 127, or 1270 ms. The second
    // length has the same unit without the bit.
    d.first_tone = 0x80 | 12;
    d.first_sub = 7;
    open();
    EXPECT_EQ(option(6), 1);
    EXPECT_EQ(content(7), "120");
    EXPECT_EQ(content(8), "70");
    EXPECT_EQ(state(7), fstatus::SHOWN);
    keys("{Esc}{Esc}");
    // 1275 is refused for not being a multiple of ten and 1280 for being over the limit, each with
    // its own message. 1270 is the largest length accepted.
    EXPECT_EQ(enter(decoder_handler, 7, "1275"), 1);
    EXPECT_TRUE(shown("Error 182"));
    EXPECT_EQ(enter(decoder_handler, 7, "1280"), 1);
    EXPECT_TRUE(shown("Error 181"));
    EXPECT_EQ(enter(decoder_handler, 7, "1270"), 0);
    EXPECT_EQ(enter(decoder_handler, 8, "40"), 0);
    EXPECT_EQ(decoder_handler(event::SAVE), 0);
    EXPECT_EQ(d.first_tone, 0x80 | 127);
    EXPECT_EQ(d.first_sub, 4);

    // Not by hand: the fields are greyed and the values are computed again.
    mmi_free_form();
    open();
    choose(decoder_handler, 6, 0);
    EXPECT_EQ(state(7), fstatus::GREYED);
    EXPECT_EQ(state(8), fstatus::GREYED);
    EXPECT_EQ(decoder_handler(event::SAVE), 0);
    EXPECT_EQ(d.first_tone, 0);
    EXPECT_EQ(d.first_sub, 0);
}

TEST_F(DecoderTest, SaveStoresTheOwnIdentityWithItsWildcards) {
    open();
    EXPECT_EQ(content(4), "12312");
    EXPECT_EQ(state(3), fstatus::HIDDEN);
    int v = 0;
    mmi_get_field_option_visibility(0, 1, 3, v);
    EXPECT_EQ(v, fstatus::HIDDEN);
    // The fields are filled without COMPLETED_FIELD, so SAVE must read and check them from the
    // form itself.
    mmi_put_field_content(0, 4, "4567F");
    choose(decoder_handler, 5, 2);  // ---X-
    choose(decoder_handler, 1, 1);
    choose(decoder_handler, 2, 2);
    EXPECT_EQ(decoder_handler(event::SAVE), 0);
    const RadioData& d = radio_data();
    // One digit code per place, with F stored as 15.
    EXPECT_EQ(d.decoder_ids[0].digits, (std::array<std::uint8_t, 5>{4, 5, 6, 7, 15}));
    EXPECT_STREQ(d.decoder_ids[0].name.data(), "Own identity");
    EXPECT_EQ(d.id_wildcard, (std::array<std::uint8_t, 5>{0, 0, 0, 1, 0}));
    EXPECT_EQ(d.fp09_b67, 1);
    EXPECT_EQ(d.fp10_b67, 2);
    EXPECT_EQ(d.code_b, (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
}

// The fixed text names the own identity only where it has no name: an empty
// or blank name, or no identities at all (whatever entry 0 still holds).
TEST_F(DecoderTest, TheOwnIdentityWithoutANameIsNamedOnSave) {
    RadioData& d = radio_data();
    const struct {
        const char* name;
        int count;
        const char* saved;
    } cases[] = {{"", 2, "Own identity"},
                 {"   ", 2, "Own identity"},
                 {"Old unit", 0, "Own identity"},
                 {"Vehicle 12", 2, "Vehicle 12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\", " + std::to_string(c.count));
        // The array is cleared first, because strcpy writes only up to the end of the new name and
        // would leave the tail of a longer one behind it.
        d.decoder_ids[0].name.fill('\0');
        std::strcpy(d.decoder_ids[0].name.data(), c.name);
        d.decoder_id_count = static_cast<std::uint8_t>(c.count);
        // The save of the case before stored 45678. Without going back to 12312, the entry below
        // would be no change and SAVE would have nothing to store.
        d.decoder_ids[0].digits = {1, 2, 3, 1, 2};
        open();
        mmi_put_field_content(0, 4, "45678");  // a change, so that SAVE stores
        EXPECT_EQ(decoder_handler(event::SAVE), 0);
        EXPECT_STREQ(d.decoder_ids[0].name.data(), c.saved);
        mmi_free_form();
    }
}

TEST_F(DecoderTest, RefusedSaveShowsWhyAndLeavesTheDataSetAsItWas) {
    RadioData& d = radio_data();
    d.decoder_id_count = 2;
    // Code 15 is F. This listed identity has it in the first place, which the last two cases build
    // on; the count of 2 makes the entry take part in the check.
    d.decoder_ids[1].digits = {15, 2, 3, 4, 5};
    const struct {
        const char* name;
        const char* identity;
        int selection_1, selection_2, pattern, repeat;
        int message, field;
    } cases[] = {
        {"same selections", "12312", 2, 2, 0, 1, 83, 2},
        {"identity", "12A12", 1, 2, 0, 1, 84, 4},
        {"repeat digit", "12A12", 1, 2, 0, 1, 84, 4},
        {"reserved digit", "10312", 1, 2, 0, 0, 85, 0},
        // F of the own identity on the last wildcard, a listed identity's F
        // on the first: the own one is named.
        {"own F behind a listed F", "1231F", 1, 2, 12, 1, 88, 5},
        {"listed F", "12312", 1, 2, 5, 1, 89, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again fills the form from the data set, which the refused save left alone, so no
        // case sees the entries of the one before.
        open();
        mmi_put_field_content(0, 4, c.identity);
        mmi_put_field_option(0, 1, c.selection_1);
        mmi_put_field_option(0, 2, c.selection_2);
        mmi_put_field_option(0, 5, c.pattern);
        mmi_put_field_option(0, 0, c.repeat);
        const RadioData before = radio_data();
        keys("{Esc}");
        EXPECT_EQ(decoder_handler(event::SAVE), 1);
        EXPECT_TRUE(shown("Error " + std::to_string(c.message)));
        // The cursor must stand on the field to correct: the second selection for 83, the identity
        // for 84, the repeat digit for 85, the wildcard pattern for 88 and 89.
        EXPECT_EQ(current(), c.field);
        EXPECT_TRUE(radio_data() == before);
        mmi_free_form();
    }
}

TEST_F(DecoderTest, WithoutTheDecoderSummaryItsFieldsAreGreyedAndItsLengthsKept) {
    RadioData& d = radio_data();
    d.sum_m16 = 0;
    d.first_tone = 0x80 | 9;
    d.first_sub = 3;
    open();
    for (int field : {0, 1, 2, 6, 7, 8}) EXPECT_EQ(state(field), fstatus::GREYED) << field;
    EXPECT_EQ(state(4), fstatus::SHOWN);
    // The greyed length fields must not be written back. This differs from lengths greyed by
    // choosing "not by hand", where SAVE replaces both stored values.
    EXPECT_EQ(decoder_handler(event::SAVE), 0);
    EXPECT_EQ(d.first_tone, 0x80 | 9);
    EXPECT_EQ(d.first_sub, 3);
}

TEST_F(DecoderTest, KeysOfTheIdentityAndOfCodeB) {
    const struct {
        int field;
        char typed;
        int refused;
        char stored;
    } cases[] = {{4, 'f', 0, 'F'},
                 {4, '7', 0, '7'},
                 {4, 'a', 175, 0},
                 {4, 'x', 175, 0},
                 {3, 'c', 0, 'C'},
                 {3, 'x', 175, 0},
                 {3, '*', 175, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.typed) + " in field " + std::to_string(c.field));
        char stored = 0;
        // The same key can be right in one field and wrong in the other: the own identity in field
        // 4 takes digits and F, while code B in field 3 takes C as well. Small letters are stored
        // as capitals.
        EXPECT_EQ(decoder_key_check(c.field, c.typed, stored), c.refused);
        if (c.refused == 0) {
            EXPECT_EQ(stored, c.stored);
        }
    }
    open();
    keys("{Esc}");
    EXPECT_EQ(enter(decoder_handler, 4, "123"), 1);
    EXPECT_TRUE(shown("Error 84"));
    // An empty or short code B may be left again, unlike the identity, which must have all five
    // digits when its field is completed.
    EXPECT_EQ(enter(decoder_handler, 3, ""), 0);
    EXPECT_EQ(enter(decoder_handler, 3, " 12"), 0);
}

// The shipped texts name a field as its screen shows it, and tell where a
// thing is made: the reserved digit is the decoder's "Repeat digit" field,
// the wider tone range belongs to the channel classes the primary screen
// names, and scan positions are made on the channel screen of the models
// that scan, while this one has none (its kind list hides them).
TEST(ShippedTextsTest, MessagesNameTheFieldsAndScreensAsTheyAre) {
    // Cuts one message out of a file, from its "@" line up to the next one. The line end after the
    // number keeps "@11" from matching "@114". For the last section no further "@" is found, and
    // substr then runs to the end of the text.
    const auto section = [](const std::string& file, const std::string& number) {
        const std::string text = test_support::slurp(test_support::kResources + file);
        const std::size_t at = text.find("@" + number + "\n");
        if (at == std::string::npos) return std::string();
        return text.substr(at, text.find("\n@", at + 1) - at);
    };
    const std::string decoder = test_support::slurp(test_support::kResources + "zafkor/frames/decoder.f");
    const std::string primary = test_support::slurp(test_support::kResources + "zafkor/frames/primary.f");
    // The wording on the screens is checked first, since the messages below are held against it.
    // When a label in a frame changes, the test stops here and the texts have to follow.
    ASSERT_NE(decoder.find("\"Repeat digit:"), std::string::npos);
    ASSERT_NE(primary.find("\"20 kHz spacing\" \"25 kHz spacing\" \"Mixed spacing\""), std::string::npos);
    const struct {
        std::string text;
        // The text has to contain the first phrase and must not contain the second. A phrase may
        // run over a line end of the file, as in message 114, so wrapping a message differently
        // also fails the test.
        const char* has;
        const char* has_not;
    } cases[] = {
        {section("zafkor/error/zafkor.e", "85"), "Repeat digit", "decoder mode"},
        {section("zafkor/error/zafkor.e", "87"), "Repeat digit", "decoder mode"},
        {section("zafkor/error/zafkor.e", "114"), "20 kHz, 25 kHz or\nmixed spacing", "wide"},
        {test_support::slurp(test_support::kResources + "zafkor/help/signal.hlp"), "20 kHz, 25 kHz or mixed", "wide"},
        {test_support::slurp(test_support::kResources + "zafkor/help/channel.hlp"),
         "Scan positions are made on the channel",
         "made on this channel screen"},
        {test_support::slurp(test_support::kResources + "zafkor/help/channel.hlp"),
         "has none, and a radio or a data file",
         "A scan position (from"},
    };
    for (const auto& c : cases) {
        // A section that was not found comes back empty, and the search for the unwanted phrase
        // would pass on it without having tested anything.
        ASSERT_FALSE(c.text.empty());
        EXPECT_NE(c.text.find(c.has), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find(c.has_not), std::string::npos) << c.text;
    }
}

}  // namespace
