/*
 * Turns the radio data set into a view of the scan blocks, changes that view in memory and writes
 * it back. The editing functions touch only the view or member array handed to them, so the caller
 * has to put the result on the form. Member fields are kept without gaps: filled ones first, then
 * one empty field for the next entry. Both check and store stop at the first empty member and so
 * rely on that order. store narrows numbers to 8 bits untested, which is why check has to pass
 * first.
 */
#include "screens/scanner_rules.h"

#include <algorithm>
#include <cstddef>

#include "radio/radio_data.h"
#include "radio/tables.h"

namespace scanner {

State& state() {
    static State s;
    return s;
}

Place place_of(int field) {
    // Field 16 gives offset 13, so block 1 and inside 1, its priority field; field 38 gives offset
    // 35, block 2, member 9. Fields outside the blocks keep the defaults.
    Place p;
    if (field < kFirstBlock || field >= kFieldCount) return p;
    const int offset = field - kFirstBlock;
    p.block = offset / kBlockFields;
    const int inside = offset % kBlockFields;
    p.priority = inside == 1;
    p.member = inside >= 2 ? inside - 2 : -1;
    return p;
}

int channel_test(int number) {
    // The range is tested before the narrowing cast; otherwise 256 would be looked up as channel
    // 0.
    if (number < 0 || number >= static_cast<int>(kMaxChannels)) return msg::kNoChannel;
    return channel_usable(static_cast<std::uint8_t>(number));
}

Members members_shown(const std::uint8_t* members, int length) {
    Members m{};
    // Clamping keeps a stored length above ten from reading past the members. With length 3,
    // fields 0 to 2 carry numbers, field 3 is empty and open, 4 to 9 are greyed; with 0 the
    // pointer is not read, so it may be null.
    length = std::clamp(length, 0, kMembers);
    for (int i = 0; i < kMembers; ++i) {
        if (i < length) m[i] = Slot{members[i], kit::shown};
        else if (i == length) m[i] = Slot{std::nullopt, kit::shown};
        else m[i] = Slot{std::nullopt, kit::greyed};
    }
    return m;
}

View view_of_data() {
    const RadioData& d = radio_data();
    View v;
    v.no_priority = d.scan_no_priority;
    v.level = d.level_index;
    v.low = d.fp25_low;
    v.level_state = d.scan_no_priority == 0 ? kit::greyed : kit::shown;
    const std::size_t channels = std::min<std::size_t>(d.channel_count, d.channels.size());
    const std::size_t sequences = std::min<std::size_t>(d.scan_seq_count, d.scan_seqs.size());
    int k = 0;
    for (std::size_t i = 0; i < channels && k < kBlocks; ++i) {
        const Channel& ch = d.channels[i];
        if (ch.is_scan != 1) continue;
        // k advances only for scan positions, so blocks fill without holes. Further positions
        // after the third are left out, and blocks without one stay hidden.
        Block& b = v.blocks[static_cast<std::size_t>(k++)];
        b.position = ch.number;
        b.priority.state = d.scan_no_priority != 0 ? kit::greyed : kit::shown;
        // A scan index outside the table (a damaged data set) shows an empty sequence.
        if (ch.scan_index < sequences) {
            const ScanSeq& seq = d.scan_seqs[ch.scan_index];
            if (seq.priority_channel != kNoChannel) b.priority.number = seq.priority_channel;
            b.members = members_shown(seq.members.data(), seq.length);
        } else {
            b.members = members_shown(nullptr, 0);
        }
    }
    return v;
}

void apply_no_priority(View& v, int no_priority) {
    v.no_priority = no_priority;
    v.level_state = no_priority == 1 ? kit::shown : kit::greyed;
    for (Block& b : v.blocks) {
        // Blocks without a scan position are hidden and must stay so; setting a state here would
        // bring up their priority field.
        if (b.priority.state == kit::hidden) continue;
        b.priority.state = no_priority == 1 ? kit::greyed : kit::shown;
    }
}

void close_gap(Members& m, int at) {
    if (at < 0 || at >= kMembers) return;
    int i = at;
    // With a, b, c, d in fields 0 to 3 and field 4 open, emptying field 1 moves c, d and the empty
    // entry up; i ends at 4, which is greyed, and field 3 becomes the open one.
    while (i + 1 < kMembers && m[static_cast<std::size_t>(i + 1)].state == kit::shown) {
        m[static_cast<std::size_t>(i)].number = m[static_cast<std::size_t>(i + 1)].number;
        ++i;
    }
    Slot& last = m[static_cast<std::size_t>(i)];
    last.number.reset();
    if (i != at && i != kMembers - 1) last.state = kit::greyed;
    // Nine members with the tenth field open: after a deletion the ninth is empty and open, so the
    // tenth must not be open as well.
    if (!m[kMembers - 2].number && !m[kMembers - 1].number) m[kMembers - 1].state = kit::greyed;
}

int complete_member(Members& m, int at) {
    if (at < 0 || at >= kMembers) return 0;
    const Slot& slot = m[static_cast<std::size_t>(at)];
    if (!slot.number) {
        close_gap(m, at);
        return 0;
    }
    if (int err = channel_test(*slot.number)) return err;
    if (at + 1 < kMembers) m[static_cast<std::size_t>(at + 1)].state = kit::shown;
    return 0;
}

int insert_member(Members& m, int at) {
    if (at < 0 || at >= kMembers) return -1;
    const Slot& slot = m[static_cast<std::size_t>(at)];
    if (!slot.number) return -1;
    if (int err = channel_test(*slot.number)) return err;
    // Runs from the bottom up so that each number is copied before its field is overwritten.
    // Greyed fields are skipped, or they would open the field below them. From a, b and an open
    // field, inserting at 0 gives empty, a, b, empty.
    for (int j = kMembers - 2; j >= at; --j) {
        const Slot& from = m[static_cast<std::size_t>(j)];
        if (from.state != kit::shown) continue;
        m[static_cast<std::size_t>(j + 1)] = Slot{from.number, kit::shown};
    }
    m[static_cast<std::size_t>(at)].number.reset();
    return 0;
}

Outcome check(const View& v) {
    for (int k = 0; k < kBlocks; ++k) {
        const Block& b = v.blocks[static_cast<std::size_t>(k)];
        if (!b.used()) continue;
        if (b.priority.state == kit::shown) {
            // The cursor goes where the missing number is typed: the
            // position field itself is never entered.
            if (!b.priority.number) return {msg::kIncomplete, priority_field(k)};
            if (int err = channel_test(*b.priority.number)) return {err, priority_field(k)};
        }
        for (int i = 0; i < kMembers; ++i) {
            const Slot& s = b.members[static_cast<std::size_t>(i)];
            // Only a missing first member is an error; a later empty field ends the sequence.
            if (!s.number) {
                if (i == 0) return {msg::kIncomplete, member_field(k, 0)};
                break;
            }
            if (int err = channel_test(*s.number)) return {err, member_field(k, i)};
        }
    }
    return {};
}

void store(const View& v) {
    RadioData& d = radio_data();
    d.scan_no_priority = static_cast<std::uint8_t>(v.no_priority);
    d.level_index = static_cast<std::uint8_t>(v.level);
    d.fp25_low = static_cast<std::uint8_t>(v.low);
    const std::size_t sequences = std::min<std::size_t>(d.scan_seq_count, d.scan_seqs.size());
    for (const Block& b : v.blocks) {
        if (!b.used()) continue;
        std::uint8_t pos = 0;
        if (channel_find(static_cast<std::uint8_t>(b.position), pos) != 0) continue;
        const Channel& ch = d.channels[pos];
        // The same conditions under which view_of_data reads a sequence, so no index outside the
        // table is written.
        if (ch.is_scan != 1 || ch.scan_index >= sequences) continue;
        ScanSeq& seq = d.scan_seqs[ch.scan_index];
        seq.priority_channel = b.priority.state == kit::shown && b.priority.number
                                   ? static_cast<std::uint8_t>(*b.priority.number)
                                   : kNoChannel;
        // Cleared before refilling, so a shortened sequence keeps none of its old members; length
        // then serves as the write index and ends as the count.
        seq.length = 0;
        seq.members.fill(0);
        for (const Slot& s : b.members) {
            if (!s.number) break;
            seq.members[seq.length++] = static_cast<std::uint8_t>(*s.number);
        }
    }
}

}  // namespace scanner
