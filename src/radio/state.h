// The program-wide values that tie the main menus, the disk screens and the
// programming link together. All are 0 at start and persist across frames.
//
// unsaved-data flag   the radio data set holds data that no data file has
//                     (set after reading a radio, cleared when a data file
//                     is read or written and for a new data set)
// save-question flag  the data menu asks whether to save on its next entry,
//                     when the data set differs from the copy taken when
//                     the question was last settled (raised or answered)
// go-to-write flag    the data menu goes on to the disk-write frame
// leave-after-save    the disk-write frame ends the program once it has saved
//                     the data set (the user chose to save it on leaving)
// variant index       the entry of decoder_ids the variant frame showed last
//                     (index i stands for entry i + 1)
// edit option         the option of the edit menu chosen last, where the
//                     menu stands again when the user comes back to it
// data set's file     the data file the data set was last read from or saved
//                     in (empty after a radio read, a new data set, a failed
//                     read or the deletion of that file); the footer names it
#pragma once

#include <string>
#include <string_view>

int menu_get_unsaved_data();
void menu_put_unsaved_data(int flag);
int menu_get_save_question();
// Raising the flag keeps a copy of the data set as it is then (unless the
// question is pending already); lowering it settles the question.
void menu_put_save_question(int flag);
// Whether the radio data set differs from that copy.
bool menu_data_changed_since_question();
int menu_get_go_to_write();
void menu_put_go_to_write(int flag);
int menu_get_leave_after_save();
void menu_put_leave_after_save(int flag);
int menu_get_variant_index();
void menu_put_variant_index(int index);
int menu_get_edit_option();
void menu_put_edit_option(int option);
// The data menu's option last chosen, where it stands when the user comes back.
int menu_get_data_option();
void menu_put_data_option(int option);
const std::string& menu_get_data_set_file();
void menu_put_data_set_file(std::string_view path);

// All back to 0 (tests start clean).
void menu_state_reset();
