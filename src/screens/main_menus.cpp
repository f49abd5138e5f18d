// The menus around the editing work and the list of further decoder
// identities:
//   "zafkor\\main"     the first menu, with the banner window
//   "zafkor\\mainm"    the disk menu
//   "zafkor\\data"     data-set operations: radio, new data set, checking
//   "zafkor\\edit"     the choice of the editing screens
//   "zafkor\\variant"  decoder identities 1 to 99 with their names
// The menus keep the program flags of screens/state.h: unsaved data, the
// question whether to save after editing, and the way on to the disk-write
// frame.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "platform/paths.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "screen/data_notices.h"
#include "radio/tables.h"
#include "radio/state.h"
#include "screens/identity_rules.h"
#include "screen/kit.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

constexpr int kBannerText = 1000;
constexpr const char* kWriteFrame = "zafkor\\wdisk";
constexpr const char* kAdminFrame = "zafkor\\admin";

// Messages and questions of "zafkor\\\\zafkor".
constexpr int kAskBeforeRead = 3;
constexpr int kAskBeforeNew = 4;
constexpr int kAskBeforeLeaving = 18;
constexpr int kAskInsert = 21;
constexpr int kAskDelete = 22;
constexpr int kListFull = 23;
constexpr int kCheckClean = 34;
constexpr int kAskSave = 1010;

// Options of the menus.
constexpr int kMainLeave = 3;
constexpr int kMainmLeave = 3;
constexpr int kMainmFormat = 8;
constexpr int kDataReadRadio = 0;
constexpr int kDataNew = 3;
constexpr int kDataEdit = 4;
constexpr int kDataVariant = 5;
constexpr int kDataCheck = 7;
constexpr int kEditScanner = 2;
constexpr int kEditToneSystem = 4;
constexpr int kEditDecoder = 5;
constexpr int kEditEncoder = 6;
constexpr int kEditHiddenFirst = 8;
constexpr int kEditHiddenLast = 9;
constexpr int kEditEmergency = 10;

using kit::ask;
using kit::chosen_option;
using kit::show_error;

// ---- Main menu -------------------------------------------------------------

// The banner goes with the main menu; a window table emptied meanwhile has
// taken it already. Made on first use, after the window table, so that it
// is gone before the table at exit.
kit::ScreenWindow& banner() {
    static kit::ScreenWindow window;
    return window;
}

// Back from a screen, a menu stands on the option just used.
void stand_on_when_back(int option) {
    int reentered = 0;
    mmi_get_frame_reentered(reentered);
    if (reentered) mmi_put_menu_current_option(option);
}

// ---- Data menu ----------------------------------------------------------------

// After editing, the data menu asks once whether to save now.
void ask_save_after_editing() {
    if (menu_get_save_question() == 0) return;
    const bool changed = menu_data_changed_since_question();
    menu_put_save_question(0);
    // Nothing edited since the question was raised: nothing to ask.
    if (!changed) return;
    // While the question waits the edits are in no file: the footer keeps its
    // mark, and a terminal closed on the question keeps them for recovery.
    menu_put_unsaved_data(1);
    if (ask(kAskSave)) menu_put_go_to_write(1);
}

int data_before() {
    if (!decoder_signalling_present(radio_data())) kit::put_menu_option_state(kDataVariant, kit::greyed);
    ask_save_after_editing();
    if (menu_get_go_to_write() != 0) {
        mmi_put_next_frame(kWriteFrame);
        menu_put_go_to_write(0);
        menu_put_unsaved_data(1);
        return 1;
    }
    // Radio after radio is written with Enter.
    stand_on_when_back(menu_get_data_option());
    return 0;
}

int data_save() {
    menu_put_data_option(chosen_option());
    switch (chosen_option()) {
        case kDataReadRadio:
            if (menu_get_unsaved_data() != 0 && ask(kAskBeforeRead)) mmi_put_next_frame(kWriteFrame);
            return 0;
        case kDataNew:
            if (menu_get_unsaved_data() != 0 && ask(kAskBeforeNew)) {
                mmi_put_next_frame(kWriteFrame);
                return 0;
            }
            menu_put_unsaved_data(0);
            radio_data_defaults();
            menu_put_data_set_file("");
            kit::notice(notice_text::kNewDataSet, {radio_band_text(radio_data())});
            menu_put_save_question(1);
            mmi_put_next_frame(kAdminFrame);
            return 0;
        case kDataEdit:
        case kDataVariant: menu_put_save_question(1); return 0;
        case kDataCheck:
            if (radio_data_check() == 0) kit::show_message(kCheckClean);
            mmi_put_menu_current_option(0);
            return 1;
        default: return 0;
    }
}

// ---- Variant frame ----------------------------------------------------------------
//
// Field 0 selects the entry (the last option is the empty new-entry line),
// field 1 is the name, field 2 the five code digits. Index i stands for
// entry i + 1 of decoder_ids; entry 0 is the radio's own identity.

constexpr int kEntryField = 0;
constexpr int kNameField = 1;
constexpr int kCodeField = 2;

int id_count() { return radio_data().decoder_id_count; }

// The option field offers at most 99 entries.
int option_count(int count) { return std::min(count, FIELD_OPTIONS_MAX); }

bool is_real(int index) { return index + 1 < id_count(); }

std::string entry_name(const DecoderId& id) {
    const auto end = std::find(id.name.begin(), id.name.end(), '\0');
    return std::string(id.name.begin(), end);
}

void clear_entry(DecoderId& id) {
    id.digits.fill(kDigitUnset);
    id.name.fill('\0');
}

void variant_show(int index) {
    kit::put_field_option(kEntryField, index);
    if (is_real(index)) {
        const DecoderId& id = radio_data().decoder_ids[static_cast<std::size_t>(index + 1)];
        kit::put_field_text(kNameField, entry_name(id));
        kit::put_field_text(kCodeField, digits_to_text(id.digits, 5));
    } else {
        kit::put_field_text(kNameField, "");
        kit::put_field_text(kCodeField, "");
    }
}

void variant_states(int index) {
    const bool grey = !is_real(index);
    kit::grey_field(kNameField, grey);
    kit::grey_field(kCodeField, grey);
}

void variant_options() { mmi_put_field_number_options(kit::kPage, kEntryField, option_count(id_count())); }

// Steps 1 to 3 of storing: the code of field 2 read and checked. 0 or the
// number of the error to show.
int variant_check(std::array<std::uint8_t, 5>& codes) {
    return identity::digits_check(kit::field_text(kCodeField), codes);
}

int variant_store(int index) {
    std::array<std::uint8_t, 5> codes{};
    if (const int error = variant_check(codes)) return error;
    if (index < 0 || index + 1 >= static_cast<int>(kMaxDecoderIds)) return 0;
    RadioData& d = radio_data();
    DecoderId& id = d.decoder_ids[static_cast<std::size_t>(index + 1)];
    const std::string name = kit::field_text(kNameField).substr(0, kDecoderNameMax);
    id.name.fill('\0');
    std::memcpy(id.name.data(), name.data(), name.size());
    id.digits = codes;
    if (index >= d.decoder_id_count && d.decoder_id_count < kMaxDecoderIds) ++d.decoder_id_count;
    return 0;
}

// A store that failed: back to the code, with the error.
void store_failed(int error) { kit::refuse(error, kCodeField); }

int variant_before() {
    RadioData& d = radio_data();
    if (d.selcall_tone_count < 16) d.selcall_tone_count = 16;
    // An index past the new-entry line (the list has become shorter) starts
    // again at the first entry.
    const int count = std::max<int>(d.decoder_id_count, 1);
    if (menu_get_variant_index() >= option_count(count)) menu_put_variant_index(0);
    const int index = menu_get_variant_index();
    variant_show(index);
    variant_states(index);
    if (d.decoder_id_count == 0) d.decoder_id_count = 1;
    variant_options();
    mmi_put_verify_input(1);
    return 0;
}

// A typed code character: 0 to 9 and F only, the repeat digit refused; the
// character is stored in its canonical form ("f" becomes "F").
int variant_verify() {
    if (kit::current_field() != kCodeField) return 0;
    return kit::verify_character(identity::character_check);
}

int variant_completed() {
    const int field = kit::current_field();
    if (field == kEntryField) {
        const int option = kit::field_option(kEntryField);
        RadioData& d = radio_data();
        if (option + 1 >= d.decoder_id_count && d.decoder_id_count < kMaxDecoderIds) {
            // The new-entry line becomes a real, still empty entry.
            clear_entry(d.decoder_ids[d.decoder_id_count]);
            ++d.decoder_id_count;
            variant_states(menu_get_variant_index());
            variant_options();
        }
        return 0;
    }
    if (field == kCodeField) {
        std::array<std::uint8_t, 5> codes{};
        if (const int error = variant_check(codes)) {
            show_error(error);
            return 1;
        }
    }
    return 0;
}

int variant_field_option() {
    if (kit::current_field() != kEntryField) return 0;
    const int index = menu_get_variant_index();
    if (is_real(index)) {
        if (const int error = variant_store(index)) {
            kit::put_field_option(kEntryField, index);
            store_failed(error);
            return 0;
        }
    }
    const int option = kit::field_option(kEntryField);
    menu_put_variant_index(option);
    variant_show(option);
    variant_states(option);
    return 0;
}

// An entry inserted and never given a code would go into the radio as an
// identity of unset digits: such entries are dropped when the frame is left.
void drop_unfilled_identities() {
    RadioData& d = radio_data();
    int kept = 1;
    for (int k = 1; k < d.decoder_id_count; ++k) {
        const DecoderId& id = d.decoder_ids[static_cast<std::size_t>(k)];
        const bool unfilled = std::all_of(
            id.digits.begin(), id.digits.end(), [](std::uint8_t digit) { return digit == kDigitUnset; });
        if (unfilled) continue;
        if (kept != k) d.decoder_ids[static_cast<std::size_t>(kept)] = id;
        ++kept;
    }
    for (int k = kept; k < d.decoder_id_count; ++k) clear_entry(d.decoder_ids[static_cast<std::size_t>(k)]);
    d.decoder_id_count = static_cast<std::uint8_t>(kept);
    if (menu_get_variant_index() >= kept - 1) menu_put_variant_index(0);
}

int variant_save() {
    const int option = kit::field_option(kEntryField);
    // The new-entry line holds nothing to store.
    if (is_real(option)) {
        if (const int error = variant_store(option)) {
            store_failed(error);
            return 1;
        }
    }
    mmi_put_verify_input(0);
    drop_unfilled_identities();
    return 0;
}

int variant_insert() {
    const int index = menu_get_variant_index();
    if (!is_real(index)) return 0;
    if (id_count() >= static_cast<int>(kMaxDecoderIds)) {
        show_error(kListFull);
        return 0;
    }
    if (!ask(kAskInsert)) return 0;
    if (const int error = variant_store(index)) {
        store_failed(error);
        return 0;
    }
    RadioData& d = radio_data();
    for (int k = d.decoder_id_count - 1; k >= index + 1; --k)
        d.decoder_ids[static_cast<std::size_t>(k + 1)] = d.decoder_ids[static_cast<std::size_t>(k)];
    clear_entry(d.decoder_ids[static_cast<std::size_t>(index + 1)]);
    ++d.decoder_id_count;
    variant_options();
    kit::put_field_text(kNameField, "");
    kit::put_field_text(kCodeField, "");
    return 0;
}

int variant_delete() {
    const int index = menu_get_variant_index();
    if (!is_real(index)) return 0;
    if (!ask(kAskDelete)) return 0;
    RadioData& d = radio_data();
    for (int k = index + 1; k + 1 < d.decoder_id_count; ++k)
        d.decoder_ids[static_cast<std::size_t>(k)] = d.decoder_ids[static_cast<std::size_t>(k + 1)];
    --d.decoder_id_count;
    clear_entry(d.decoder_ids[d.decoder_id_count]);
    variant_options();
    variant_show(index);
    variant_states(index);
    return 0;
}

}  // namespace

int main_handler(int ev) {
    switch (ev) {
        case event::BEFORE:
            mmi_put_frame_returnable(0);
            // Back here, a save asked for on leaving was not done: no later
            // save ends the program.
            menu_put_leave_after_save(0);
            banner().open_text(kit::kMisc, kBannerText, 0, 0);
            return 0;
        case event::ABANDON:
            // Esc does not leave the first menu: say how to, not nothing.
            kit::notice(notice_text::kMainEsc);
            return 1;
        case event::SAVE:
            banner().close();
            // Leaving the program loses a data set that no data file holds:
            // saved first, and then the program ends.
            if (chosen_option() == kMainLeave && menu_get_unsaved_data() != 0 && ask(kAskBeforeLeaving)) {
                mmi_put_next_frame(kWriteFrame);
                menu_put_leave_after_save(1);
            }
            return 0;
        case event::CLEAN_UP: return 1;
        default: return 0;
    }
}

// A diskette can be formatted only in drive A or B, and only when the drive
// names a host directory.
bool diskette_drive_mapped() { return platform::drive_mapped('A') || platform::drive_mapped('B'); }

int mainm_handler(int ev) {
    switch (ev) {
        case event::BEFORE:
            mmi_put_frame_returnable(0);
            kit::put_menu_option_state(kMainmFormat, diskette_drive_mapped() ? kit::shown : kit::greyed);
            return 0;
        case event::ABANDON: kit::notice(notice_text::kDiskMenuEsc); return 1;
        case event::SAVE:
            if (chosen_option() == kMainmLeave && menu_get_unsaved_data() != 0 && ask(kAskBeforeLeaving))
                mmi_put_next_frame(kWriteFrame);
            return 0;
        case event::CLEAN_UP: return 1;
        default: return 0;
    }
}

int data_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return data_before();
        case event::CLEAN_UP: ask_save_after_editing(); return menu_get_go_to_write() != 0 ? 1 : 0;
        case event::SAVE: return data_save();
        default: return 0;
    }
}

int edit_handler(int ev) {
    switch (ev) {
        case event::BEFORE: {
            const RadioData& d = radio_data();
            if (!tone_signalling_present(d)) kit::put_menu_option_state(kEditToneSystem, kit::greyed);
            if (!decoder_signalling_present(d)) kit::put_menu_option_state(kEditDecoder, kit::greyed);
            if (!encoder_signalling_present(d)) kit::put_menu_option_state(kEditEncoder, kit::greyed);
            // The scanner and emergency screens pass over a data set without
            // scan sequences or emergency function: dimmed, Enter is not
            // silently lost on them.
            if (d.scan_seq_count == 0) kit::put_menu_option_state(kEditScanner, kit::greyed);
            if (!special_tone_in_use()) kit::put_menu_option_state(kEditEmergency, kit::greyed);
            for (int option = kEditHiddenFirst; option <= kEditHiddenLast; ++option)
                kit::put_menu_option_state(option, kit::hidden);
            // The screens can be walked in turn.
            stand_on_when_back(menu_get_edit_option());
            return 0;
        }
        case event::SAVE:
            menu_put_edit_option(kit::chosen_option());
            menu_put_save_question(1);
            return 0;
        default: return 0;
    }
}

int variant_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return variant_before();
        case event::VERIFY_INPUT: return variant_verify();
        case event::COMPLETED_FIELD: return variant_completed();
        case event::FIELD_OPTION: return variant_field_option();
        case event::SAVE: return variant_save();
        case event::ABANDON:
            mmi_put_verify_input(0);
            drop_unfilled_identities();
            return 0;
        case event::INSERT_ITEM: return variant_insert();
        case event::DELETE_ITEM: return variant_delete();
        default: return 0;
    }
}
