/*
 * Keeps the menu values in one MenuState, reached through state() by small getters and setters, so
 * menu_state_reset can put everything back with one assignment. The flag setters store 0 or 1,
 * while the index and option setters store the number as given. The save question is tied to the
 * radio data set: raising it copies the set, and menu_data_changed_since_question compares against
 * that copy.
 */
#include "radio/state.h"

#include "radio/radio_data.h"

namespace {

struct MenuState {
    int unsaved_data = 0;
    int save_question = 0;
    int go_to_write = 0;
    int leave_after_save = 0;
    int variant_index = 0;
    RadioData settled{};  // the data set when the save question was raised
    int edit_option = 0;
    int data_option = 0;
    std::string data_set_file;
};

MenuState& state() {
    static MenuState s;
    return s;
}

// Flags are kept as 0 or 1 whatever the caller passes.
int as_flag(int value) { return value != 0 ? 1 : 0; }

}  // namespace

int menu_get_unsaved_data() { return state().unsaved_data; }
void menu_put_unsaved_data(int flag) { state().unsaved_data = as_flag(flag); }
int menu_get_save_question() { return state().save_question; }
void menu_put_save_question(int flag) {
    MenuState& s = state();
    // The old flag is tested before it is overwritten below, so raising it twice keeps the first
    // copy and edits made in between still count as changes.
    if (flag != 0 && s.save_question == 0) s.settled = radio_data();
    s.save_question = as_flag(flag);
}
bool menu_data_changed_since_question() { return !(radio_data() == state().settled); }
int menu_get_go_to_write() { return state().go_to_write; }
void menu_put_go_to_write(int flag) { state().go_to_write = as_flag(flag); }
int menu_get_leave_after_save() { return state().leave_after_save; }
void menu_put_leave_after_save(int flag) { state().leave_after_save = as_flag(flag); }
int menu_get_variant_index() { return state().variant_index; }
void menu_put_variant_index(int index) { state().variant_index = index; }

int menu_get_edit_option() { return state().edit_option; }
void menu_put_edit_option(int option) { state().edit_option = option; }
int menu_get_data_option() { return state().data_option; }
void menu_put_data_option(int option) { state().data_option = option; }
const std::string& menu_get_data_set_file() { return state().data_set_file; }
void menu_put_data_set_file(std::string_view path) { state().data_set_file = path; }

void menu_state_reset() { state() = MenuState{}; }
