// The scanner screen "zafkor\\scanner": the scan sequence of each scan
// position (its priority channel and up to ten members) and three scan
// options, with the channel list of the channel screen beside the form for
// picking channels. A data set without scan positions has nothing to show:
// the frame is passed over. The rules live in scanner_rules.cpp; this file
// moves the view between them and the form and answers the events.
#include <cstdio>
#include <string>

#include "forms/form.h"
#include "forms/menu.h"
#include "radio/radio_data.h"
#include "screen/kit.h"
#include "screen/message.h"
#include "screens/channel_list.h"
#include "screens/scanner_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace scanner;

// ---- The view on the form ------------------------------------------------------

Slot read_slot(int field) {
    Slot s;
    s.state = kit::field_state(field);
    int number = 0;
    // An empty text and one that does not read as an integer both leave the number unset, so the
    // rules have a single case for "no number".
    if (!kit::field_text(field).empty() && kit::field_integer(field, number)) s.number = number;
    return s;
}

// A slot without a number clears the field's text, so no old number stays behind after a gap is
// closed or a block is hidden.
void write_slot(int field, const Slot& s) {
    if (s.number) kit::put_field_integer(field, *s.number);
    else kit::put_field_text(field, "");
    if (kit::field_state(field) != s.state) kit::put_field_state(field, s.state);
}

View read_view() {
    View v;
    v.no_priority = kit::field_option(kNoPriority);
    v.level = kit::field_option(kLevel);
    v.low = kit::field_option(kLow);
    v.level_state = kit::field_state(kLevel);
    for (int k = 0; k < kBlocks; ++k) {
        Block& b = v.blocks[static_cast<std::size_t>(k)];
        // The position comes from the state filled by on_before, not from the form, so on_before
        // has to run before any event that reads the view.
        b.position = state().positions[static_cast<std::size_t>(k)];
        b.priority = read_slot(priority_field(k));
        for (int i = 0; i < kMembers; ++i) b.members[static_cast<std::size_t>(i)] = read_slot(member_field(k, i));
    }
    return v;
}

void write_view(const View& v) {
    kit::put_field_option(kNoPriority, v.no_priority);
    kit::put_field_option(kLevel, v.level);
    kit::put_field_option(kLow, v.low);
    if (kit::field_state(kLevel) != v.level_state) kit::put_field_state(kLevel, v.level_state);
    for (int k = 0; k < kBlocks; ++k) {
        const Block& b = v.blocks[static_cast<std::size_t>(k)];
        Slot position{std::nullopt, kit::hidden};
        if (b.used()) position = Slot{b.position, kit::shown};
        write_slot(position_field(k), position);
        write_slot(priority_field(k), b.priority);
        for (int i = 0; i < kMembers; ++i) write_slot(member_field(k, i), b.members[static_cast<std::size_t>(i)]);
    }
}

// A message of the channel test or of SAVE. 102 and 106 come from the
// screen's own error file, which tells the user to put the sequence right on
// this screen; those of "zafkor\\zafkor", shown by the check before
// writing, send him to the scanner screen.
constexpr const char* kScannerErrors = "zafkor\\\\scanner";

void show_error(int number) {
    if (number == msg::kIncomplete || number == msg::kNoChannel) mmi_error_window(kScannerErrors, {}, number);
    else kit::show_error(number);
}

int refuse(int number, int field) {
    kit::put_current_field(field);
    show_error(number);
    return 1;
}

// The members of the block of `field`, changed by `rule`; its message is
// shown. Gives the COMPLETED FIELD result: 1 after a message.
template <class Rule>
int on_members(int field, Rule rule) {
    const Place p = place_of(field);
    if (p.member < 0) return 0;
    View v = read_view();
    const int err = rule(v.blocks[static_cast<std::size_t>(p.block)].members, p.member);
    if (err > 0) {
        show_error(err);
        return 1;
    }
    if (err == 0) write_view(v);
    return 0;
}

// ---- Events ----------------------------------------------------------------------

int on_before() {
    if (radio_data().scan_seq_count == 0) return kit::pass_over();
    State& s = state();
    s.reset();
    const View v = view_of_data();
    for (int k = 0; k < kBlocks; ++k)
        s.positions[static_cast<std::size_t>(k)] = v.blocks[static_cast<std::size_t>(k)].position;
    write_view(v);
    mmi_put_form_changed(0);
    s.texts = channel_list::load_texts();
    channel_list::put_menu(s.texts.channels, channel_list::channel_lines(s.texts, -1));
    return 0;
}

int on_completed() {
    const int field = kit::current_field();
    const Place p = place_of(field);
    if (p.priority) {
        const Slot slot = read_slot(field);
        if (!slot.number) return 0;
        if (int err = channel_test(*slot.number)) {
            show_error(err);
            return 1;
        }
        return 0;
    }
    return on_members(field, complete_member);
}

int on_select() {
    const int field = kit::current_field();
    const Place p = place_of(field);
    if (!p.priority && p.member < 0) return 0;
    int options = 0;
    mmi_get_menu_number_options(options);
    std::string line;
    if (options <= 0 || mmi_get_menu_option_text(kit::chosen_option(), line) != 0) return 0;
    int number = -1;
    if (std::sscanf(line.c_str(), "%d", &number) != 1) return 0;
    if (int err = channel_test(number)) {
        show_error(err);
        return 0;
    }
    kit::put_field_integer(field, number);
    return 0;
}

int on_field_option() {
    if (kit::current_field() != kNoPriority) return 0;
    View v = read_view();
    apply_no_priority(v, kit::field_option(kNoPriority));
    write_view(v);
    return 0;
}

int on_save() {
    const View v = read_view();
    const Outcome o = check(v);
    if (o.message != 0) return refuse(o.message, o.field);
    store(v);
    state().texts = channel_list::Texts{};
    return 0;
}

}  // namespace

int scanner_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return on_before();
        case event::COMPLETED_FIELD: return on_completed();
        // Edits stay in the form until store, so there is no radio data to restore here.
        case event::ABANDON: state().texts = channel_list::Texts{}; return 0;
        case event::SAVE: return on_save();
        case event::FIELD_OPTION: return on_field_option();
        case event::SELECT_ITEM: return on_select();
        // The result of on_members is meant for COMPLETED_FIELD, so it is dropped here and for
        // DELETE_ITEM.
        case event::INSERT_ITEM: on_members(kit::current_field(), insert_member); return 0;
        case event::DELETE_ITEM:
            // close_gap gives no result; the wrapper answers 0 so that on_members writes the list
            // back.
            on_members(kit::current_field(), [](Members& m, int at) {
                close_gap(m, at);
                return 0;
            });
            return 0;
        default: return 0;
    }
}
