// The scanner screen: its rules over the radio data set (the blocks of the
// scan positions, the member display rules, closing gaps, inserting,
// storing) and the handler on the parsed frame file, with scripted keys. The
// programmer's error file is a fixture whose boxes are headed "Error N"; the
// frame and the list texts are the real ones.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/menu.h"
#include "radio/radio_data.h"
#include "screen/kit.h"
#include "screens/scanner_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"

using namespace scanner;

namespace {

// Members written as a line of words: a number is a shown member, "_" a
// shown empty field, "." a greyed empty field.
Members members(const std::string& text) {
    Members m{};
    std::istringstream in(text);
    std::string word;
    for (std::size_t i = 0; i < m.size() && in >> word; ++i) {
        if (word == "_") m[i] = Slot{std::nullopt, kit::shown};
        else if (word == ".") m[i] = Slot{std::nullopt, kit::greyed};
        else m[i] = Slot{std::stoi(word), kit::shown};
    }
    return m;
}

std::string words(const Members& m) {
    std::string text;
    for (const Slot& s : m) {
        if (!text.empty()) text += ' ';
        if (s.number) text += std::to_string(*s.number) + (s.state == kit::shown ? "" : "?");
        else text += s.state == kit::shown ? "_" : s.state == kit::greyed ? "." : "h";
    }
    return text;
}

void add_channel(int number, bool scan = false, int scan_index = 0) {
    RadioData& d = radio_data();
    Channel& ch = d.channels[d.channel_count++];
    ch.number = static_cast<std::uint8_t>(number);
    ch.raster_6k25 = 1;
    ch.channel_class = 2;
    ch.steps = static_cast<std::uint16_t>(number * 4);
    ch.flag_c6 = 1;
    ch.is_scan = scan ? 1 : 0;
    ch.scan_index = static_cast<std::uint8_t>(scan_index);
}

void put_sequence(int index, int priority, std::vector<int> list) {
    ScanSeq& seq = radio_data().scan_seqs[static_cast<std::size_t>(index)];
    seq.priority_channel = static_cast<std::uint8_t>(priority);
    seq.length = static_cast<std::uint8_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) seq.members[i] = static_cast<std::uint8_t>(list[i]);
}

// Channels 1 to 5 with frequencies, scan positions 7, 8 and 9 whose scan
// indexes run 1, 0, 2: the blocks must follow the channels, not the indexes.
void three_positions() {
    radio_data_defaults();
    RadioData& d = radio_data();
    for (int n = 1; n <= 5; ++n) add_channel(n);
    add_channel(7, true, 1);
    add_channel(8, true, 0);
    add_channel(9, true, 2);
    d.mode_count = 1;
    d.tx_offset_count = 1;
    d.scan_seq_count = 3;
    put_sequence(0, 2, {1, 3});
    put_sequence(1, 5, {1, 2, 3, 4, 5});
    put_sequence(2, 255, {4, 1, 2, 3, 5, 4, 1, 2, 3, 5});
}

class ScannerTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({101, 102, 106});
        // The screen's own error file, with its texts of 102 and 106.
        std::ofstream(runner_.directory() + "/zafkor/error/scanner.e", std::ios::binary)
            << test_support::numbered_boxes("Scanner error", {102, 106});
        three_positions();
        state().reset();
    }
    void TearDown() override { state().reset(); }
    void open() {
        load("zafkor\\scanner");
        ASSERT_EQ(scanner_handler(event::BEFORE), 0);
    }
    // The members of block k as the form shows them.
    static std::string form_members(int k) {
        Members m{};
        for (int i = 0; i < kMembers; ++i) {
            const int f = member_field(k, i);
            int number = 0;
            if (!kit::field_text(f).empty() && kit::field_integer(f, number))
                m[static_cast<std::size_t>(i)].number = number;
            m[static_cast<std::size_t>(i)].state = kit::field_state(f);
        }
        return words(m);
    }
};

// ---- The rules -----------------------------------------------------------------

TEST_F(ScannerTest, BlocksFollowTheChannelOrderOfThePositions) {
    View v = view_of_data();
    ASSERT_EQ(v.blocks[0].position, 7);
    EXPECT_EQ(v.blocks[0].priority.number, std::optional<int>(5));
    EXPECT_EQ(words(v.blocks[0].members), "1 2 3 4 5 _ . . . .");
    EXPECT_EQ(v.blocks[1].position, 8);
    EXPECT_EQ(words(v.blocks[1].members), "1 3 _ . . . . . . .");
    EXPECT_EQ(v.blocks[2].position, 9);
    EXPECT_FALSE(v.blocks[2].priority.number);  // 255: none
    EXPECT_EQ(words(v.blocks[2].members), "4 1 2 3 5 4 1 2 3 5");
    EXPECT_EQ(v.level_state, kit::greyed);  // priority channels are used

    // Two positions: the third block is hidden; an empty sequence offers one field.
    radio_data().channels[7].is_scan = 0;
    put_sequence(1, 255, {});
    v = view_of_data();
    EXPECT_EQ(v.blocks[0].position, 7);
    EXPECT_EQ(words(v.blocks[0].members), "_ . . . . . . . . .");
    EXPECT_FALSE(v.blocks[2].used());
    EXPECT_EQ(v.blocks[2].priority.state, kit::hidden);
    EXPECT_EQ(words(v.blocks[2].members), "h h h h h h h h h h");
}

TEST_F(ScannerTest, EmptyingOrDeletingAMemberClosesTheGap) {
    struct Case {
        const char* before;
        int at;
        const char* after;
    };
    for (const Case& c : std::vector<Case>{
             {"1 2 3 4 5 _ . . . .", 2, "1 2 4 5 _ . . . . ."},  // member 3 of 5
             {"1 2 3 4 5 _ . . . .", 4, "1 2 3 4 _ . . . . ."},  // the last member
             {"1 2 3 4 5 _ . . . .", 5, "1 2 3 4 5 _ . . . ."},  // the empty field after them
             {"1 2 3 4 5 1 2 3 4 5", 3, "1 2 3 5 1 2 3 4 5 _"},  // a full block keeps the tenth shown
             {"1 2 3 4 5 1 2 3 4 5", 9, "1 2 3 4 5 1 2 3 4 _"},
             {"1 2 3 4 5 1 2 3 4 _", 8, "1 2 3 4 5 1 2 3 _ ."},  // ninth and tenth empty: the tenth greyed
             {"1 _ . . . . . . . .", 0, "_ . . . . . . . . ."},
         }) {
        SCOPED_TRACE(std::string(c.before) + " at " + std::to_string(c.at));
        Members m = members(c.before);
        close_gap(m, c.at);
        EXPECT_EQ(words(m), c.after);
        // Completing the field after it was emptied does the same.
        Members emptied = members(c.before);
        emptied[static_cast<std::size_t>(c.at)].number.reset();
        EXPECT_EQ(complete_member(emptied, c.at), 0);
        EXPECT_EQ(words(emptied), c.after);
    }
}

TEST_F(ScannerTest, CompletedMembersAreTestedAndOpenTheNextField) {
    Members m = members("1 2 _ . . . . . . .");
    m[2].number = 3;
    EXPECT_EQ(complete_member(m, 2), 0);
    EXPECT_EQ(words(m), "1 2 3 _ . . . . . .");
    for (auto [number, expected] : std::vector<std::pair<int, int>>{{8, msg::kScanPosition}, {6, msg::kNoChannel}}) {
        m[3].number = number;
        EXPECT_EQ(complete_member(m, 3), expected);
        EXPECT_EQ(m[4].state, kit::greyed);
    }
}

TEST_F(ScannerTest, InsertingMovesTheMembersDownAndDropsTheTenth) {
    Members full = members("1 2 3 4 5 1 2 3 4 5");
    EXPECT_EQ(insert_member(full, 3), 0);
    EXPECT_EQ(words(full), "1 2 3 _ 4 5 1 2 3 4");

    Members five = members("1 2 3 4 5 _ . . . .");
    EXPECT_EQ(insert_member(five, 1), 0);
    EXPECT_EQ(words(five), "1 _ 2 3 4 5 _ . . .");

    // On the empty field nothing happens; a member that fails the test is refused.
    Members m = members("1 8 _ . . . . . . .");
    EXPECT_EQ(insert_member(m, 2), -1);
    EXPECT_EQ(insert_member(m, 1), msg::kScanPosition);
    EXPECT_EQ(words(m), "1 8 _ . . . . . . .");
}

TEST_F(ScannerTest, SavingStoresTheSequencesOrNothing) {
    View v = view_of_data();
    v.blocks[2].priority.number = 3;
    v.blocks[1].members = members("4 _ . . . . . . . .");
    v.blocks[1].priority.number = 1;
    ASSERT_EQ(check(v).message, 0);
    store(v);
    const RadioData& d = radio_data();
    EXPECT_EQ(d.scan_seqs[0].length, 1);  // block 1 is channel 8, sequence 0
    EXPECT_EQ(d.scan_seqs[0].members[0], 4);
    EXPECT_EQ(d.scan_seqs[0].members[1], 0);
    EXPECT_EQ(d.scan_seqs[0].priority_channel, 1);

    // Without priority channels the priority fields are greyed and store 255.
    apply_no_priority(v, 1);
    EXPECT_EQ(v.level_state, kit::shown);
    EXPECT_EQ(v.blocks[0].priority.state, kit::greyed);
    EXPECT_EQ(v.blocks[2].priority.state, kit::greyed);
    v.blocks[2].priority.number.reset();
    ASSERT_EQ(check(v).message, 0);
    store(v);
    EXPECT_EQ(d.scan_no_priority, 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(d.scan_seqs[s].priority_channel, kNoChannel) << s;

    struct Case {
        const char* name;
        void (*change)(View&);
        Outcome expected;
    };
    for (const Case& c : std::vector<Case>{
             {"no priority channel",
              [](View& w) { w.blocks[2].priority.number.reset(); },
              {msg::kIncomplete, priority_field(2)}},
             {"priority is a scan position",
              [](View& w) { w.blocks[1].priority.number = 9; },
              {msg::kScanPosition, priority_field(1)}},
             {"no first member",
              [](View& w) { w.blocks[1].members = members("_ . . . . . . . . ."); },
              {msg::kIncomplete, member_field(1, 0)}},
             {"member missing",
              [](View& w) { w.blocks[0].members[4].number = 6; },
              {msg::kNoChannel, member_field(0, 4)}},
         }) {
        SCOPED_TRACE(c.name);
        three_positions();
        View w = view_of_data();
        c.change(w);
        const RadioData before = radio_data();
        const Outcome o = check(w);
        EXPECT_EQ(o.message, c.expected.message);
        EXPECT_EQ(o.field, c.expected.field);
        EXPECT_TRUE(radio_data() == before);
    }
}

// ---- The screen ------------------------------------------------------------------

TEST_F(ScannerTest, TheFormShowsTheBlocksAndTheChannelList) {
    open();
    EXPECT_EQ(kit::field_integer(position_field(0)), 7);
    EXPECT_EQ(kit::field_integer(priority_field(0)), 5);
    EXPECT_EQ(form_members(0), "1 2 3 4 5 _ . . . .");
    EXPECT_EQ(form_members(1), "1 3 _ . . . . . . .");
    EXPECT_EQ(kit::field_text(priority_field(2)), "");
    EXPECT_EQ(kit::field_state(kLevel), kit::greyed);
    std::string line;
    mmi_get_menu_option_text(0, line);
    EXPECT_EQ(line, " 1  146.02500 146.02500");
    mmi_get_menu_option_text(6, line);
    EXPECT_EQ(line, " 8  scan position");

    // Priority channels off: the level opens, the priority fields grey.
    kit::put_current_field(kNoPriority);
    kit::put_field_option(kNoPriority, 1);
    EXPECT_EQ(scanner_handler(event::FIELD_OPTION), 0);
    EXPECT_EQ(kit::field_state(kLevel), kit::shown);
    for (int k = 0; k < kBlocks; ++k) EXPECT_EQ(kit::field_state(priority_field(k)), kit::greyed);
}

TEST_F(ScannerTest, PickingAndTypingMembersOnTheForm) {
    open();
    // The list's scan position 8 is refused for a member, channel 4 taken.
    kit::put_current_field(member_field(1, 2));
    keys("{Esc}");
    mmi_put_menu_current_option(6);
    EXPECT_EQ(scanner_handler(event::SELECT_ITEM), 0);
    EXPECT_TRUE(shown("Error 101 "));
    EXPECT_EQ(kit::field_text(member_field(1, 2)), "");
    mmi_put_menu_current_option(3);
    EXPECT_EQ(scanner_handler(event::SELECT_ITEM), 0);
    EXPECT_EQ(kit::field_integer(member_field(1, 2)), 4);
    EXPECT_EQ(scanner_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(form_members(1), "1 3 4 _ . . . . . .");

    // A scan position typed as priority channel is refused.
    kit::put_current_field(priority_field(1));
    kit::put_field_integer(priority_field(1), 9);
    keys("{Esc}");
    EXPECT_EQ(scanner_handler(event::COMPLETED_FIELD), 1);
    EXPECT_EQ(times_shown("Error 101 "), 2);

    // F6 on the first member of block 0, then F10 stores the form.
    kit::put_field_integer(priority_field(1), 2);
    kit::put_field_integer(priority_field(2), 3);
    kit::put_current_field(member_field(0, 0));
    EXPECT_EQ(scanner_handler(event::DELETE_ITEM), 0);
    EXPECT_EQ(form_members(0), "2 3 4 5 _ . . . . .");
    EXPECT_EQ(scanner_handler(event::SAVE), 0);
    const RadioData& d = radio_data();
    EXPECT_EQ(d.scan_seqs[1].length, 4);
    EXPECT_EQ(d.scan_seqs[1].members[0], 2);
    EXPECT_EQ(d.scan_seqs[0].length, 3);
    EXPECT_EQ(d.scan_seqs[0].priority_channel, 2);
    EXPECT_EQ(d.scan_seqs[2].length, 10);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(ScannerTest, AFailedSaveStoresNothing) {
    open();
    kit::put_field_option(kLow, 7);
    kit::put_field_integer(priority_field(2), 3);
    kit::put_field_integer(member_field(2, 3), 6);  // no such channel
    const RadioData before = radio_data();
    keys("{Esc}");
    EXPECT_EQ(scanner_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Scanner error 106 "));
    EXPECT_EQ(kit::current_field(), member_field(2, 3));
    EXPECT_TRUE(radio_data() == before);
}

// 102 and 106 tell where to put the sequence right: on this screen when the
// scanner screen shows them (its own error file), on the scanner screen when
// the check before writing finds them.
TEST_F(ScannerTest, MessagesOfASequenceNameThePlaceToPutItRight) {
    open();
    kit::put_field_text(member_field(1, 0), "");
    keys("{Esc}{Esc}");
    EXPECT_EQ(scanner_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Scanner error 102 "));
    EXPECT_FALSE(shown(" Error 102 "));

    const struct {
        const char* file;
        const char* place;
    } files[] = {{"zafkor/error/scanner.e", "on this screen."}, {"zafkor/error/zafkor.e", "on the Scanner screen."}};
    for (const auto& f : files) {
        const std::string text = test_support::slurp(test_support::kResources + f.file);
        for (const char* section : {"@102\n", "@106\n"}) {
            const std::size_t at = text.find(section);
            ASSERT_NE(at, std::string::npos) << f.file << section;
            const std::string box = text.substr(at, text.find("\n@", at + 1) - at);
            EXPECT_NE(box.find(f.place), std::string::npos) << box;
        }
    }
}

// Without scan positions the screen is passed over, and the edit menu shows
// its option dimmed: the arrows go past it to the next screen.
TEST_F(ScannerTest, WithoutScanPositionsTheScreenIsPassedOverAndDimmedInTheEditMenu) {
    radio_data_defaults();
    add_channel(1);
    EXPECT_EQ(scanner_handler(event::BEFORE), 1);
    keys(
        "{Down}{Down}{Enter}"  // past the dimmed Scanner to User functions
        "{Esc}{Esc}");
    runner_.run("zafkor\\edit");
    const std::vector<std::string> entered = runner_.frames_entered();
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(entered[0], "zafkor\\edit");
    EXPECT_EQ(entered[1], "zafkor\\user");
    EXPECT_TRUE(runner_.events_of("zafkor\\scanner").empty());
    EXPECT_TRUE(runner_.system_errors().empty());
    EXPECT_EQ(radio_data().channel_count, 1);
}

}  // namespace
