// The rules of the scanner screen ("zafkor\\scanner") as plain functions over
// the radio data set and a model of what the form shows: the three blocks of
// a scan position (its number, its priority channel and ten member fields),
// each field with its content and its state. Filling the blocks from the scan
// sequences, the member display rules, closing a gap, inserting a member, the
// channel test and storing the sequences return 0 or a message number of
// "zafkor\\\\zafkor" with the field for the cursor, so the handler
// (scanner.cpp) only moves the model between the rules and the form.
#pragma once

#include <array>
#include <optional>

#include "screen/kit.h"
#include "screens/channel_list.h"

namespace scanner {

// Fields of page 0: three options, then a block of 12 fields for each of
// the three scan positions.
enum Field : int {
    kNoPriority = 0,  // O: scan_no_priority
    kLevel = 1,       // O: level_index, greyed while field 0 is 0
    kLow = 2,         // O: fp25_low
    kFirstBlock = 3,  // I: the first field of block 0
};
inline constexpr int kBlocks = 3;
inline constexpr int kBlockFields = 12;
inline constexpr int kMembers = 10;
inline constexpr int kFieldCount = kFirstBlock + kBlocks * kBlockFields;  // 39

constexpr int position_field(int block) { return kFirstBlock + kBlockFields * block; }
constexpr int priority_field(int block) { return position_field(block) + 1; }
constexpr int member_field(int block, int member) { return position_field(block) + 2 + member; }

// Where a field of a block lies: block -1 for fields 0 to 2; member -1 for
// the position and priority fields.
struct Place {
    int block = -1;
    int member = -1;
    bool priority = false;
};
Place place_of(int field);

// Messages of "zafkor\\\\zafkor".
namespace msg {
inline constexpr int kScanPosition = 101;  // the channel is a scan position
inline constexpr int kIncomplete = 102;    // priority or first member missing
inline constexpr int kNoChannel = 106;     // no such channel
}  // namespace msg

// One integer field: empty or a number, and its state (kit::shown, hidden, greyed).
struct Slot {
    std::optional<int> number;
    int state = kit::hidden;
    bool operator==(const Slot&) const = default;
};
using Members = std::array<Slot, kMembers>;

struct Block {
    int position = -1;  // channel number of the scan position; -1: block not used
    Slot priority;
    Members members{};
    bool used() const { return position >= 0; }
    bool operator==(const Block&) const = default;
};

// Fields 0 to 2 and the three blocks.
struct View {
    int no_priority = 0;
    int level = 0;
    int low = 0;
    int level_state = kit::shown;
    std::array<Block, kBlocks> blocks{};
    bool operator==(const View&) const = default;
};

// The screen's state from BEFORE to leaving: the list texts of the channel
// screen's side list, and the scan position of each block as BEFORE found
// it (the position fields are never entered; SAVE stores by these numbers).
struct State {
    channel_list::Texts texts;
    std::array<int, kBlocks> positions{-1, -1, -1};
    void reset() { *this = State{}; }
};
State& state();

// 0, 106 (no such channel) or 101 (a scan position) for a member or priority
// channel.
int channel_test(int number);

// The view of the radio data set: the scan positions in `channels` order
// fill the blocks, each with its sequence's priority channel and members.
View view_of_data();
// The members of a sequence as the display rules show them: the members
// shown, one empty field after the last (unless all ten are used), the rest
// greyed.
Members members_shown(const std::uint8_t* members, int length);
// The three options of field 0: level field and priority fields follow it.
void apply_no_priority(View& v, int no_priority);

// A member field that became empty: the members after it move up, the field
// the last one left is emptied and, unless it is the field just emptied or
// the tenth, greyed; the tenth is greyed when it and the ninth are empty.
void close_gap(Members& m, int at);
// A completed member field: an empty one closes the gap; a number must pass
// the channel test (its message), and then the next member field is shown.
int complete_member(Members& m, int at);
// An empty member field before member `at`, which must hold a channel that
// passes the test (else its message; an empty field: nothing happens, -1).
// The members from `at` on move down one field; the tenth is dropped.
int insert_member(Members& m, int at);

// 0 or a message and the field for the cursor.
struct Outcome {
    int message = 0;
    int field = -1;
};
// The checks of SAVE over every used block, nothing stored.
Outcome check(const View& v);
// Stores the view into the radio data set: the options and, for each used
// block, the priority channel (255 unless its field is shown) and the
// members up to the first empty field. Call only after check() passed.
void store(const View& v);

}  // namespace scanner
