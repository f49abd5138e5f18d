/*
 * Checks how the tables behind the channels are searched, filled and compacted, and which result
 * codes the check functions give. The tests share one global record, reached through d(), so each
 * starts from radio_data_defaults or base_config and then changes the fields it is about. Channels
 * name modes and offsets by index, and modes in turn name tones, acknowledge sequences and fixed
 * calls. Removing an entry therefore has to renumber the indices that point past it, and many
 * expectations check that renumbering. The last test runs the whole consistency check against a
 * list of small changes to the base configuration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/tables.h"

namespace {

// Returns a reference to the one shared record, so a write through it is seen by the functions
// under test and stays there for the next test.
RadioData& d() { return radio_data(); }

// Sets flag_c6 because the consistency check wants it on the special channel (result 104 without
// it), and class 1 because the class checks start from channels that all have it.
Channel freq_channel(std::uint8_t number, std::uint16_t steps, std::uint8_t offset = 0, std::uint8_t mode = 0) {
    Channel c;
    c.number = number;
    c.raster_6k25 = 1;
    c.channel_class = 1;
    c.steps = steps;
    c.flag_c6 = 1;
    c.tx_offset_index = offset;
    c.mode_index = mode;
    return c;
}

// Leaves channel_class and the mode and offset indices at their defaults; SettingsForAllChannels
// relies on the class still being 0 here.
Channel scan_channel(std::uint8_t number, std::uint8_t scan_index) {
    Channel c;
    c.number = number;
    c.is_scan = 1;
    c.scan_index = scan_index;
    return c;
}

// The list must fit the digits array, as the copy does not check it. Digits after the given ones
// keep their default, so two sequences built from the same list are equal throughout.
DigitSeq seq(std::vector<std::uint8_t> digits) {
    DigitSeq s;
    s.length = static_cast<std::uint8_t>(digits.size());
    std::copy(digits.begin(), digits.end(), s.digits.begin());
    return s;
}

// Overwrites the front of the array and leaves later entries as they were; channel_count alone
// says how many are valid. An empty list thus just sets the count to 0.
void set_channels(std::vector<Channel> channels) {
    d().channel_count = static_cast<std::uint8_t>(channels.size());
    std::copy(channels.begin(), channels.end(), d().channels.begin());
}

// A consistent configuration: channels 1, 2, 5 on frequencies, 8 a scan
// position over 1 and 2 with priority 5; sixteen valid selective-call tones.
void base_config() {
    // Has to come first: it wipes what an earlier test or case left in the shared record, and
    // would undo the settings below if it ran after them.
    radio_data_defaults();
    set_channels({freq_channel(1, 100), freq_channel(2, 200), freq_channel(5, 300), scan_channel(8, 0)});
    d().tx_offset_count = 1;
    d().mode_count = 1;
    d().scan_seq_count = 1;
    // Position 8 was built with scan index 0, so this entry is its sequence. Both members and the
    // priority channel must be existing frequency channels, or the consistency check gives 106 or
    // 101.
    d().scan_seqs[0].length = 2;
    d().scan_seqs[0].priority_channel = 5;
    d().scan_seqs[0].members[0] = 1;
    d().scan_seqs[0].members[1] = 2;
    d().selcall_tone_count = 16;
    // Gives 1000, 1100 and so on up to 2500 for i = 15, all accepted for the class 1 channels.
    for (int i = 0; i < 16; ++i) d().selcall_tones[i] = static_cast<std::uint16_t>(1000 + 100 * i);
    d().fp18_channel = 1;
    d().fp19_channel = 2;
    d().decoder_id_count = 1;
    d().decoder_ids[0].digits = {1, 2, 3, 4, 5};
    d().code_b = {1, 2, 3, 4, 5};
    // 255 is the wildcard digit. The check of flag_m05 needs one in code_c, while flag_m16 does
    // not allow one in code_b, so the two codes differ here.
    d().code_c = {1, 2, 3, 255, 255};
}

// Gives every frequency channel a mode with the changes applied.
void all_modes(const std::function<void(SignallingMode&)>& change) {
    // Replacing entry 0 is enough because the frequency channels of base_config all have mode
    // index 0. Call it after base_config; with other mode indices some channels would miss the
    // change.
    SignallingMode m;
    change(m);
    d().signalling_modes[0] = m;
    d().mode_count = 1;
}

TEST(Tables, LookupAndUsable) {
    base_config();
    // A start value that is no valid position here, so the 2 expected below must have been written
    // by channel_find.
    std::uint8_t pos = 99;
    EXPECT_EQ(channel_find(5, pos), 0);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(channel_find(3, pos), 276);
    EXPECT_EQ(channel_usable(5), 0);
    EXPECT_EQ(channel_usable(8), 101);
    EXPECT_EQ(channel_usable(3), 106);
    // The channel entries themselves stay in the array; the search must stop at the count and not
    // find the old channel 1.
    d().channel_count = 0;
    EXPECT_EQ(channel_find(1, pos), 276);
}

TEST(Tables, EqualSettingsShareOneEntry) {
    radio_data_defaults();
    set_channels({freq_channel(1, 10), freq_channel(2, 20), freq_channel(3, 30)});
    SignallingMode m;
    m.ack_on = 1;
    m.subaudio_a = 1;
    for (std::uint8_t pos = 0; pos < 3; ++pos) {
        std::uint8_t index = 0;
        ASSERT_EQ(mode_find_or_add(pos, m, index), 0);
        // The search returns an index and leaves storing it to the caller. It must be stored
        // before the next call, which drops entries that no channel names.
        d().channels[pos].mode_index = index;
        // The offset is held in 16 bits without sign, so -92 becomes 65536 - 92 = 65444.
        ASSERT_EQ(tx_offset_find_or_add(pos, static_cast<std::uint16_t>(-92), index), 0);
        d().channels[pos].tx_offset_index = index;
    }
    EXPECT_EQ(d().mode_count, 1);
    EXPECT_EQ(d().tx_offset_count, 1);
    for (int pos = 0; pos < 3; ++pos) EXPECT_EQ(d().channels[pos].mode_index, 0);

    std::uint8_t a = 9, b = 9;
    // kNoPosition means that no channel is being changed, so no channel's references are left out
    // when entries in use are collected. Both halves of the pair ask for 800 and must end on the
    // same entry.
    ASSERT_EQ(subaudio_pair_find_or_add(kNoPosition, 800, 800, a, b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(d().subaudio_tone_count, 1);

    // Fixed calls of length 0 compare two bytes: "!5" and "!6" differ.
    DigitSeq bang5 = seq({});
    // With length 0 the first digit still counts: the two bytes compared are the length and
    // digits[0].
    bang5.digits[0] = 5;
    DigitSeq bang6 = bang5;
    bang6.digits[0] = 6;
    std::uint8_t i5 = 0, i6 = 0, again = 0;
    ASSERT_EQ(fixed_call_find_or_add(kNoPosition, bang5, i5), 0);
    // Makes the mode of the channels use the call. Otherwise the next call would remove it as
    // unused and bang6 could land on the same index.
    d().signalling_modes[0].fixed_call_on = 1;
    d().signalling_modes[0].fixed_call_index = i5;
    ASSERT_EQ(fixed_call_find_or_add(kNoPosition, bang6, i6), 0);
    EXPECT_NE(i5, i6);
    bang6.digits[1] = 9;  // beyond the two bytes compared
    bang6.digits[0] = 5;
    ASSERT_EQ(fixed_call_find_or_add(kNoPosition, bang6, i6), 0);
    EXPECT_EQ(i5, i6);
    // Acknowledge sequences compare length + 1 bytes only.
    DigitSeq ack = seq({1, 2, 3});
    // For length 3 the comparison covers the length byte and digits 0 to 2, so a difference in
    // digit 10 must not create a second entry.
    ack.digits[10] = 9;
    d().fixed_call_count = 0;
    ASSERT_EQ(ack_find_or_add(kNoPosition, seq({1, 2, 3}), again), 0);
    std::uint8_t same = 7;
    d().signalling_modes[0].ack_index = again;  // keep it referenced
    ASSERT_EQ(ack_find_or_add(kNoPosition, ack, same), 0);
    EXPECT_EQ(same, again);
}

TEST(Tables, ChangingTheOnlyUserRemovesItsEntryFirst) {
    radio_data_defaults();
    set_channels({freq_channel(1, 10, 0),
                  freq_channel(2, 20, 1),
                  freq_channel(3, 30, 2),
                  freq_channel(4, 40, 3),
                  freq_channel(5, 50, 4)});
    d().tx_offset_count = 5;
    // Offsets are 0, 100, 200, 300 and 400, each used by exactly one channel, so changing any
    // channel frees its entry.
    for (int i = 0; i < 5; ++i) d().tx_offsets[i] = static_cast<std::uint16_t>(100 * i);
    std::uint8_t index = 0;
    ASSERT_EQ(tx_offset_find_or_add(3, 777, index), 0);
    // Entry 3 (300) went away, 400 moved down and channel 5 follows it.
    EXPECT_EQ(d().tx_offset_count, 5);
    EXPECT_EQ(d().tx_offsets[3], 400);
    EXPECT_EQ(d().tx_offsets[4], 777);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(d().channels[4].tx_offset_index, 3);
    // Until this is stored no channel names 777, and the next call would drop it as unused.
    d().channels[3].tx_offset_index = index;
    // Another channel taking an existing value frees its own entry.
    ASSERT_EQ(tx_offset_find_or_add(0, 400, index), 0);
    // Before the call the table is 0, 100, 200, 400, 777. Channel 1 was the last user of 0, so
    // that entry goes first and 400 is then found at index 2, not 3.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(d().tx_offset_count, 4);
    EXPECT_EQ(d().tx_offsets[0], 100);
}

TEST(Tables, ToneSequenceAndCallEntriesGoWithTheirLastMode) {
    radio_data_defaults();
    set_channels({freq_channel(1, 10, 0, 0), freq_channel(2, 20, 0, 1), freq_channel(3, 30, 0, 2)});
    d().mode_count = 3;
    // Uses tone 0 but has acknowledge and fixed call switched off, so its indices 0 do not keep
    // sequence 0 or call 0 alive.
    d().signalling_modes[0] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Names tones 1 and 2, sequence 1 and call 1; the mode below names tone 3 twice, sequence 2
    // and call 2. The values are positional, so reordering the members of SignallingMode changes
    // what these lines set.
    d().signalling_modes[1] = {1, 2, 1, 1, 1, 0, 0, 0, 1, 0};
    d().signalling_modes[2] = {3, 3, 2, 2, 1, 0, 0, 0, 1, 0};
    d().subaudio_tone_count = 4;
    d().subaudio_tones = {0, 710, 800, 900};
    d().ack_seq_count = 3;
    d().ack_seqs[1] = seq({1});
    d().ack_seqs[2] = seq({2});
    d().fixed_call_count = 3;
    d().fixed_calls[1] = seq({3});
    d().fixed_calls[2] = seq({4});

    // Channel 2 (position 1) is being changed: its tones, sequence and call go.
    subaudio_tones_compact(1);
    ack_seqs_compact(1);
    fixed_calls_compact(1);
    EXPECT_EQ(d().subaudio_tone_count, 2);
    EXPECT_EQ(d().subaudio_tones[0], 0);
    // Tones 710 and 800 had just the mode of channel 2 as user. With them gone, 900 moves from
    // index 3 to 1 and mode 2 is renumbered to match.
    EXPECT_EQ(d().subaudio_tones[1], 900);
    EXPECT_EQ(d().signalling_modes[2].subaudio_a, 1);
    EXPECT_EQ(d().ack_seq_count, 1);  // entry 0 was used by no acknowledging mode
    EXPECT_EQ(d().ack_seqs[0].digits[0], 2);
    EXPECT_EQ(d().signalling_modes[2].ack_index, 0);
    EXPECT_EQ(d().fixed_call_count, 1);
    EXPECT_EQ(d().signalling_modes[2].fixed_call_index, 0);
    // Comes last because it moves mode 2 down to entry 1, while the expectations above still read
    // it at entry 2. Channel 3 follows from index 2 to 1.
    modes_compact(1);
    EXPECT_EQ(d().mode_count, 2);
    EXPECT_EQ(d().channels[2].mode_index, 1);
}

TEST(Tables, FixedCallZeroStaysForFlagM07) {
    radio_data_defaults();
    set_channels({freq_channel(1, 10)});
    d().mode_count = 1;
    // fixed_call_on stays off, so nothing but this flag keeps call 0. Call 1 has no user and is
    // removed.
    d().signalling_modes[0].flag_m07 = 1;
    d().fixed_call_count = 2;
    d().fixed_calls[0] = seq({1, 2});
    fixed_calls_compact(kNoPosition);
    EXPECT_EQ(d().fixed_call_count, 1);
    EXPECT_EQ(d().fixed_calls[0].length, 2);
}

TEST(Tables, TablesFull) {
    radio_data_defaults();
    std::uint8_t index = 0, other = 0;
    // 100 channels each with its own offset: no room for another.
    d().channel_count = 100;
    d().tx_offset_count = 100;
    for (int i = 0; i < 100; ++i) {
        d().channels[i] = freq_channel(static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i));
        d().tx_offsets[i] = static_cast<std::uint16_t>(i);
    }
    // All 100 entries are in use and no channel is being changed, so nothing can be freed for 500.
    EXPECT_EQ(tx_offset_find_or_add(kNoPosition, 500, index), 73);
    EXPECT_EQ(tx_offset_find_or_add(7, 500, index), 0);  // channel 7 frees its entry

    // Sub-audio tones share the 32 places of the image tone table with the
    // selective-call tones (and the special tone); entries in use stay.
    auto tones_in_use = [](int n) {
        // Starts over on each use, then builds n channels, each with its own mode and its own tone
        // from 600 upwards. As every tone has a user, compacting cannot make room.
        radio_data_defaults();
        d().selcall_tone_count = 16;
        d().subaudio_tone_count = static_cast<std::uint8_t>(n);
        d().channel_count = static_cast<std::uint8_t>(n);
        d().mode_count = static_cast<std::uint8_t>(n);
        for (int i = 0; i < n; ++i) {
            d().subaudio_tones[i] = static_cast<std::uint16_t>(600 + i);
            d().channels[i] = freq_channel(static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i));
            d().signalling_modes[i].subaudio_a = static_cast<std::uint8_t>(i);
            d().signalling_modes[i].subaudio_b = static_cast<std::uint8_t>(i);
        }
    };
    // A new tone finds room while at most 31 places are in use before it.
    tones_in_use(15);  // 31 places taken: room for one more
    // 900 takes the last place and 901 finds none. The code tells which half failed: 74 for the
    // first tone, 179 for the second. The first tone stays in the table even though the call
    // fails, hence the count of 16 below.
    EXPECT_EQ(subaudio_pair_find_or_add(kNoPosition, 900, 901, index, other), 179);
    EXPECT_EQ(d().subaudio_tone_count, 16);
    tones_in_use(16);  // all 32 places taken
    EXPECT_EQ(subaudio_pair_find_or_add(kNoPosition, 902, 600, index, other), 74);
    EXPECT_EQ(d().subaudio_tone_count, 16);
    // Both tones exist, at indices 0 and 15, so a full table does not matter: the search comes
    // before the test for room.
    EXPECT_EQ(subaudio_pair_find_or_add(kNoPosition, 600, 615, index, other), 0);
    EXPECT_EQ(other, 15);
    tones_in_use(15);
    d().user_function[2] = 7;  // the special tone takes one place
    // 16 selective-call tones, 15 sub-audio tones and the special tone fill all 32 places. Here
    // the first tone is the new one; in the next call 600 is found and the second one fails.
    EXPECT_EQ(subaudio_pair_find_or_add(kNoPosition, 951, 600, index, other), 74);
    EXPECT_EQ(subaudio_pair_find_or_add(kNoPosition, 600, 950, index, other), 179);

    radio_data_defaults();
    d().ack_seq_count = 8;
    d().fixed_call_count = 32;
    d().mode_count = 64;
    set_channels({});
    // Unreferenced entries are removed first, so the tables are only full while in use.
    std::vector<Channel> users;
    for (int i = 0; i < 64; ++i)
        users.push_back(freq_channel(static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i)));
    set_channels(users);
    for (int i = 0; i < 64; ++i) {
        SignallingMode& m = d().signalling_modes[i];
        m.ack_on = 1;
        // The remainders spread the 64 modes over all 8 sequences and all 32 calls, so that each
        // entry has a user and survives the removal of unused ones.
        m.ack_index = static_cast<std::uint8_t>(i % 8);
        m.fixed_call_on = 1;
        m.fixed_call_index = static_cast<std::uint8_t>(i % 32);
        m.subaudio_a = static_cast<std::uint8_t>(i);  // all modes differ
        d().ack_seqs[i % 8] = seq({static_cast<std::uint8_t>(i % 8 + 1)});
        d().fixed_calls[i % 32] = seq({static_cast<std::uint8_t>(i % 32), 1});
    }
    d().subaudio_tone_count = 32;
    EXPECT_EQ(ack_find_or_add(kNoPosition, seq({9, 9}), index), 75);
    EXPECT_EQ(fixed_call_find_or_add(kNoPosition, seq({9, 9}), index), 76);
    SignallingMode fresh;
    // No mode in the table has this flag, so the new mode matches none of the 64 and would need an
    // entry of its own.
    fresh.flag_m15 = 1;
    EXPECT_EQ(mode_find_or_add(kNoPosition, fresh, index), 77);
    EXPECT_EQ(ack_find_or_add(kNoPosition, seq({3}), index), 0);  // present already
    // Sequence {3} was stored at i % 8 = 2.
    EXPECT_EQ(index, 2);
}

TEST(Tables, DeletingChannelsFixesScanSequencesAndCompacts) {
    base_config();
    // A second scan position (channel 9) over channel 5.
    d().channels[4] = scan_channel(9, 1);
    d().channel_count = 5;
    d().scan_seq_count = 2;
    d().scan_seqs[1].length = 1;
    d().scan_seqs[1].priority_channel = kNoChannel;
    d().scan_seqs[1].members[0] = 5;
    // Gives channel 5 an offset of its own, so that deleting the channel must also shrink the
    // offset table.
    d().channels[2].tx_offset_index = 1;
    d().tx_offset_count = 2;
    d().tx_offsets[1] = 40;

    // Channel 5 is a priority channel and a member.
    ASSERT_EQ(channel_delete(5), 0);
    EXPECT_EQ(d().channel_count, 4);
    EXPECT_EQ(d().scan_seqs[0].priority_channel, kNoChannel);
    // The sequence is empty now but its entry stays, since scan position 9 still names it;
    // scan_seq_count is unchanged until a scan position is deleted.
    EXPECT_EQ(d().scan_seqs[1].length, 0);
    EXPECT_EQ(d().channels[2].number, 8);
    EXPECT_EQ(d().tx_offset_count, 1);  // its offset went with it

    // Channel 1 is a member: the later members move up.
    ASSERT_EQ(channel_delete(1), 0);
    EXPECT_EQ(d().scan_seqs[0].length, 1);
    EXPECT_EQ(d().scan_seqs[0].members[0], 2);

    // Deleting scan position 8 removes its sequence; channel 9 follows.
    ASSERT_EQ(channel_delete(8), 0);
    EXPECT_EQ(d().scan_seq_count, 1);
    EXPECT_EQ(d().channels[1].number, 9);
    EXPECT_EQ(d().channels[1].scan_index, 0);
    // The place freed at the end is reset to an empty sequence without priority channel, rather
    // than keeping a copy of the one that moved down.
    EXPECT_EQ(d().scan_seqs[1].priority_channel, kNoChannel);
    EXPECT_EQ(d().scan_seqs[1].length, 0);

    EXPECT_EQ(channel_delete(42), 276);
    ASSERT_EQ(channel_delete(2), 0);
    ASSERT_EQ(channel_delete(9), 0);
    EXPECT_EQ(d().channel_count, 0);
    EXPECT_EQ(d().scan_seq_count, 0);
    // Channel 2 was the last frequency channel, so the shared mode lost its last user when it was
    // deleted.
    EXPECT_EQ(d().mode_count, 0);
}

TEST(Tables, ScanKindCheck) {
    base_config();
    struct Case {
        std::uint8_t number;
        int kind;
        int result;
    } cases[] = {
        {3, 2, 0},  // new scan position, room
        {3, 0, 0},
        {8, 0, 271},  // scan position with a sequence -> frequency channel
        {8, 2, 0},
        {1, 2, 272},  // member
        {5, 2, 272},  // priority
        {1, 1, 0},
    };
    // Kind 2 asks for a scan position, 0 and 1 for a frequency channel. The number is converted to
    // int for the message because a std::uint8_t would print as a character.
    for (const Case& c : cases) {
        EXPECT_EQ(scan_kind_check(c.number, c.kind), c.result) << int(c.number) << " " << c.kind;
    }
    // With neither members nor a priority channel there is nothing to lose, so position 8 may now
    // become a frequency channel.
    d().scan_seqs[0].length = 0;
    d().scan_seqs[0].priority_channel = kNoChannel;
    EXPECT_EQ(scan_kind_check(8, 0), 0);  // empty sequence
    // With three sequences the table is full. Channel 2 gives 178 and not 272 because the emptied
    // sequence no longer counts it as a member, and position 8 passes because it already has its
    // entry.
    d().scan_seq_count = 3;
    EXPECT_EQ(scan_kind_check(3, 2), 178);
    EXPECT_EQ(scan_kind_check(2, 2), 178);
    EXPECT_EQ(scan_kind_check(8, 2), 0);
}

TEST(Tables, SettingsForAllChannels) {
    base_config();
    EXPECT_EQ(band_change_check(1), 0);
    // Refused because there are channels; the same call gives 0 at the end of the test, once
    // channel_count is 0.
    EXPECT_EQ(band_change_check(2), 61);
    // Scan position 8 has class 0 and does not disturb this, so the check looks at frequency
    // channels alone.
    EXPECT_EQ(class_check(1), 0);
    EXPECT_EQ(class_check(3), 0);
    EXPECT_EQ(class_check(2), 64);
    d().channels[1].channel_class = 0;
    EXPECT_EQ(class_check(3), 64);
    // Class 3 is kept as such in class_summary, while the channels themselves get class 1. That is
    // why class_check(3) accepted channels of class 1 above and refused them once one had class 0.
    class_set_all(3);
    EXPECT_EQ(d().class_summary, 3);
    EXPECT_EQ(d().channels[1].channel_class, 1);
    EXPECT_EQ(d().channels[3].channel_class, 0);  // the scan position is left alone
    class_set_all(2);
    EXPECT_EQ(d().channels[0].channel_class, 2);

    d().selcall_tones[3] = 2900;  // valid only for wide or mixed channels
    EXPECT_EQ(class_tone_check(0), 63);
    EXPECT_EQ(class_tone_check(1), 0);
    d().special_tone = 2800;
    EXPECT_EQ(class_special_tone_check(0), 0);  // no user function of kind 7
    // The special tone is checked once some user function has kind 7; until then 2800 passes even
    // for class 0.
    d().user_function[3] = 7;
    EXPECT_EQ(class_special_tone_check(0), 65);
    EXPECT_EQ(class_special_tone_check(2), 0);
    d().channel_count = 0;
    EXPECT_EQ(band_change_check(2), 0);
}

TEST(Tables, SummarySettersAndDecoderOff) {
    base_config();
    d().channels[1].mode_index = 0;
    ASSERT_EQ(summary_set(SummaryFlag::ack_on, 1), 0);
    EXPECT_EQ(d().sum_ack_on, 1);
    EXPECT_EQ(d().mode_count, 1);
    EXPECT_EQ(d().ack_seq_count, 1);  // one shared empty sequence to fill in
    EXPECT_EQ(d().ack_seqs[0].length, 0);
    EXPECT_EQ(d().signalling_modes[0].ack_on, 1);

    ASSERT_EQ(summary_set(SummaryFlag::fixed_call_on, 1), 0);
    EXPECT_EQ(d().fixed_call_count, 1);
    // A new fixed call is marked as not set, whereas a new acknowledge sequence starts with length
    // 0. For a call, length 0 is a value of its own.
    EXPECT_EQ(d().fixed_calls[0].length, kCallNotSet);
    // Both the empty sequence (172) and the unset call (171) are present; the sequence is
    // reported, so it is checked first.
    EXPECT_EQ(radio_data_check_number(), 172);

    // One channel different: the summary 2 is only stored.
    SignallingMode other = d().signalling_modes[0];
    other.flag_m15 = 1;
    std::uint8_t index = 0;
    ASSERT_EQ(mode_find_or_add(0, other, index), 0);
    d().channels[0].mode_index = index;
    ASSERT_EQ(summary_set(SummaryFlag::m15, 2), 0);
    EXPECT_EQ(d().mode_count, 2);
    // Unlike 2, the value 0 is written into the modes. The two then differ in nothing and merge
    // into one entry.
    ASSERT_EQ(summary_set(SummaryFlag::m15, 0), 0);
    EXPECT_EQ(d().mode_count, 1);

    d().fp09_b67 = 3;
    d().fp10_b67 = 2;
    ASSERT_EQ(decoder_off(), 0);
    EXPECT_EQ(d().sum_ack_on, 0);
    EXPECT_EQ(d().sum_fixed_call_on, 0);
    EXPECT_EQ(d().ack_seq_count, 0);
    EXPECT_EQ(d().fixed_call_count, 0);
    EXPECT_EQ(d().mode_count, 1);
    // The frequency channels still need a mode, so one entry remains, with every setting back at
    // its default.
    EXPECT_EQ(d().signalling_modes[0], SignallingMode{});
    EXPECT_EQ(d().selcall_tone_count, 0);
    EXPECT_EQ(d().fp09_b67, 0);
    // Set to a nonzero value above to show that decoder_off clears fp09_b67 but leaves this field
    // alone.
    EXPECT_EQ(d().fp10_b67, 2);
    EXPECT_EQ(d().decoder_id_count, 0);
    EXPECT_EQ(d().code_c[3], 0);
}

TEST(Tables, ConsistencyCheckSteps) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int result;
    };
    const std::vector<Case> cases = {
        {"consistent", [] {}, 0},
        {"no channels", [] { d().channel_count = 0; }, 30},
        {"start channel missing", [] { d().fp18_channel = 3; }, 31},
        {"start channel a scan position", [] { d().fp18_channel = 8; }, 35},
        {"start channel not used",
         [] {
             d().fp18_channel = 3;
             // With this bit set the start channel is not looked up, so the missing channel 3
             // causes no result.
             d().fp09_b5 = 1;
         },
         0},
        {"special channel missing",
         [] {
             // Kind 7 is what brings fp19_channel into the check; without it the missing channel
             // would go unnoticed.
             d().user_function[1] = 7;
             d().fp19_channel = 3;
         },
         100},
        {"special channel a scan position",
         [] {
             d().user_function[1] = 7;
             d().fp19_channel = 8;
         },
         105},
        {"special channel without Tx",
         [] {
             d().user_function[1] = 7;
             // Entry 1 is channel 2, which base_config names as fp19_channel.
             d().channels[1].flag_c6 = 0;
         },
         104},
        {"empty scan sequence", [] { d().scan_seqs[0].length = 0; }, 102},
        {"no priority channel", [] { d().scan_seqs[0].priority_channel = kNoChannel; }, 102},
        {"no priority needed",
         [] {
             d().scan_seqs[0].priority_channel = kNoChannel;
             d().scan_no_priority = 1;
         },
         0},
        {"priority missing", [] { d().scan_seqs[0].priority_channel = 4; }, 106},
        {"priority a scan position", [] { d().scan_seqs[0].priority_channel = 8; }, 101},
        {"member missing", [] { d().scan_seqs[0].members[1] = 4; }, 106},
        {"member a scan position", [] { d().scan_seqs[0].members[0] = 8; }, 101},
        {"selective-call tone too low", [] { d().selcall_tones[15] = 200; }, 114},
        {"acknowledge sequence empty",
         [] {
             all_modes([](SignallingMode& m) { m.ack_on = 1; });
             // The mode's ack_index is 0 by default, so one entry must count as present; it is
             // still empty, which is what the check reports.
             d().ack_seq_count = 1;
         },
         172},
        {"acknowledge sequence star first",
         [] {
             all_modes([](SignallingMode& m) { m.ack_on = 1; });
             d().ack_seq_count = 1;
             d().ack_seqs[0] = seq({kDigitStar, 1});
         },
         370},
        {"fixed call not set",
         [] {
             all_modes([](SignallingMode& m) { m.fixed_call_on = 1; });
             d().fixed_call_count = 1;
             d().fixed_calls[0].length = kCallNotSet;
         },
         171},
        {"fixed call without user function 1",
         [] {
             all_modes([](SignallingMode& m) { m.fixed_call_on = 1; });
             d().fixed_call_count = 1;
             d().fixed_calls[0] = seq({1, 2, 3});
         },
         41},
        {"fixed call with user function 1",
         [] {
             all_modes([](SignallingMode& m) { m.fixed_call_on = 1; });
             d().fixed_call_count = 1;
             d().fixed_calls[0] = seq({1, 2, 3});
             d().user_function[0] = 1;
         },
         0},
        {"m05 without user function 2", [] { all_modes([](SignallingMode& m) { m.flag_m05 = 1; }); }, 40},
        {"m05 with code_c without wildcard",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m05 = 1; });
             // Satisfies the user function test, which would otherwise give 40, so that the check
             // gets as far as the missing wildcard.
             d().user_function[2] = 2;
             d().code_c = {1, 2, 3, 4, 5};
         },
         92},
        {"m07 without user function 6", [] { all_modes([](SignallingMode& m) { m.flag_m07 = 1; }); }, 43},
        {"m07 without fixed call",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m07 = 1; });
             // Passes the test that gives 43; with fixed_call_count still 0 the missing call 0 is
             // then reported.
             d().user_function[3] = 6;
         },
         94},
        {"m07 with fixed call 0",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m07 = 1; });
             d().user_function[3] = 6;
             d().fixed_call_count = 1;
             d().fixed_calls[0] = seq({4, 4});
         },
         0},
        {"m16 with a wildcard in code_b",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m16 = 1; });
             d().code_b[2] = 255;
         },
         80},
        {"m16 with the reserved digit in the identity",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m16 = 1; });
             d().sum_m16 = 1;
             d().fp03_b6 = 1;
             d().decoder_ids[0].digits[4] = 10;
         },
         85},
        {"wildcard on digit 15",
         [] {
             all_modes([](SignallingMode& m) { m.flag_m15 = 1; });
             d().signalling_used = 1;
             d().sum_m15 = 1;
             d().id_wildcard = {0, 0, 0, 0, 1};
             // The wildcard mark and the digit 15 must be at the same place, here the fifth, for
             // this result.
             d().decoder_ids[0].digits[4] = 15;
         },
         88},
    };
    for (const Case& c : cases) {
        // The changes write to the shared record, so it is rebuilt for each case; otherwise one
        // case would carry over into the next.
        base_config();
        c.change();
        EXPECT_EQ(radio_data_check_number(), c.result) << c.what;
    }
}

}  // namespace
