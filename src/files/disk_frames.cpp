// The disk screens: reading, writing and deleting a data file, copying one
// out of the data-file directory and into it, listing that directory,
// changing it until the program ends, formatting a diskette, and the
// programmer's top menu ("zafkor\\qwkor"). Every fault is shown as a numbered
// error box of "zafkor\\\\zafkor"; questions are its numbered question boxes.
//
// The screens that take a file name are combined frames: the name is typed
// into a field or picked from the list beside it (PgUp and PgDn move the
// list, F4 takes the name). A typed name keeps only its name part, so it
// always names a file of the directory it is joined to.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "screen/message.h"
#include "diag/write_message.h"
#include "files/datafile.h"
#include "files/disk.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "link/transfer.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "platform/spawn.h"
#include "platform/terminal.h"
#include "radio/radio_data.h"
#include "screen/data_notices.h"
#include "screen/paint.h"
#include "screen/kit.h"
#include "screen/render.h"
#include "screen/window.h"
#include "radio/state.h"
#include "shell/dispatch.h"
#include "shell/directory.h"
#include "shell/handlers.h"

namespace {

constexpr int kOutsideModel = 25;
constexpr int kNameTooLong = 345;
constexpr int kNotDataFile = 346;
constexpr const char* kWriteFrame = "zafkor\\wdisk";
constexpr const char* kExitDestination = "exit";
constexpr const char* kFormatProgram = "format.com";
constexpr const char* kFormatName = "format";

// Options of the programmer's top menu.
constexpr int kQwkorBackToMain = 1;

using kit::ask;
using kit::field_text;
using kit::put_field_text;
using kit::show_error;
using kit::show_field;

std::string data_directory() {
    std::string directory;
    mmi_get_directory(DIR_DATAFILE, directory);
    return directory;
}

using platform::path_last_part;

// ---- The pick list ---------------------------------------------------------

// The names become the options of the frame's menu. The list is headed by
// the menu prompt of the frame file.
void put_list(const std::vector<std::string>& names, std::string_view destination) {
    mmi_put_menu_number_options(0);
    std::string heading;
    mmi_get_menu_prompt(heading);
    mmi_put_menu_title(heading);
    int count = 0;
    for (const std::string& name : names) {
        if (count >= MENU_OPTIONS_MAX) break;
        mmi_put_menu_option_text(count, "%s", name.c_str());
        mmi_put_menu_option_destination(count, destination);
        mmi_put_menu_option_level(count, 1);
        mmi_put_menu_option_attribute(count, mattr::SHOWN);
        mmi_put_menu_number_options(++count);
    }
    mmi_put_menu_current_option(0);
}

// A list changed while the form runs is shown again at once.
void show_list_again() {
    mmi_menu_window_build();
    mmi_menu_window_place();
}

// SELECT ITEM: the name part of the picked file goes into the field.
int pick_into(int field) {
    int count = 0;
    mmi_get_menu_number_options(count);
    if (count <= 0) return 0;
    std::string text;
    if (mmi_get_menu_option_text(kit::chosen_option(), text) != 0) return 0;
    // A name cut to the field would name another file: refuse it instead.
    const std::string name = file_field_name(text);
    int length = 0;
    mmi_get_field_length(kit::kPage, field, length);
    if (name.size() > static_cast<std::size_t>(std::max(length, 0))) {
        show_error(kNameTooLong, {text});
        return 0;
    }
    put_field_text(field, name);
    return 0;
}

// The data directory checked and its files of `kind` read into `names`.
// 1, after the error box, when the directory is missing, or holds none of
// them and the frame needs some.
int read_data_directory(FileList kind, bool needs_files, std::vector<std::string>& names) {
    const std::string directory = data_directory();
    std::string checked;
    if (directory_check(directory, checked) != 0) {
        show_error(disk_msg::kNoDirectory, {directory});
        return 1;
    }
    file_list(directory, kind, names);
    if (names.empty() && needs_files) {
        show_error(disk_msg::kNoFiles, {directory});
        return 1;
    }
    return 0;
}

// The data files listed for a frame that needs the directory. 1 when the
// frame is not to be shown.
int list_data_directory(bool needs_files) {
    std::vector<std::string> names;
    if (read_data_directory(FileList::DataFiles, needs_files, names) != 0) return 1;
    put_list(names, "none");
    return 0;
}

// ---- Read, write, delete ---------------------------------------------------

constexpr int kNameField = 0;

int name_frame_before(bool needs_files) {
    put_field_text(kNameField, file_field_name(current_data_file()));
    return list_data_directory(needs_files);
}

std::string chosen_path() { return data_file_path(data_directory(), field_text(kNameField)); }

int rdisk_save() {
    const std::string path = chosen_path();
    if (file_exists_check(0, path) != 0) {
        show_error(disk_msg::kFileMissing, {path_last_part(path)});
        return 1;
    }
    const int unsaved = menu_get_unsaved_data();
    menu_put_unsaved_data(0);
    if (const int error = data_file_read(path)) {
        show_error(error, {path_last_part(path)});
        if (error == kNotDataFile) {
            // Refused before anything was read: the data set stays as it was.
            menu_put_unsaved_data(unsaved);
            return 1;
        }
        radio_data_defaults();
        menu_put_data_set_file("");
        return 1;
    }
    if (!radio_within_model(radio_data())) {
        show_error(kOutsideModel);
        radio_data_defaults();
        menu_put_data_set_file("");
        return 0;
    }
    put_current_data_file(path);
    menu_put_data_set_file(path);
    kit::notice(notice_text::kFileRead, {existing_name(path), radio_data_summary(radio_data())});
    return 0;
}

int wdisk_save() {
    if (file_name_part(field_text(kNameField)).empty()) {
        show_error(disk_msg::kFileUnusable);
        return 1;
    }
    const std::string path = chosen_path();
    if (file_exists_check(1, path) != 0 && !ask(disk_msg::kFileExists, {existing_name(path)})) return 1;
    if (const int error = data_file_write(path)) {
        show_error(error);
        return 1;
    }
    put_current_data_file(path);
    menu_put_data_set_file(path);
    menu_put_unsaved_data(0);
    kit::notice(notice_text::kFileSaved, {existing_name(path)});
    // Saved on the way out of the program: now it ends.
    if (menu_get_leave_after_save() != 0) {
        menu_put_leave_after_save(0);
        mmi_put_next_frame(kExitDestination);
    }
    return 0;
}

int ddisk_save() {
    const std::string path = chosen_path();
    if (file_exists_check(0, path) != 0) {
        show_error(disk_msg::kFileMissing, {path_last_part(path)});
        return 1;
    }
    const std::string name = existing_name(path);
    // A write-protected file is refused before the question: it would stay.
    if (data_file_delete_check(path) == write_msg::kNotPermitted) {
        show_error(write_msg::kNotPermitted, {name});
        return 1;
    }
    if (!ask(disk_msg::kDeleteQuestion, {name})) return 1;
    const bool own_file = platform::same_file(menu_get_data_set_file(), path);
    if (const int error = data_file_delete(path)) {
        show_error(error, {path_last_part(path)});
        return 1;
    }
    put_current_data_file("");
    // The data set no longer has a file (it stays in the programmer).
    if (own_file) menu_put_data_set_file("");
    kit::notice(notice_text::kFileDeleted, {name});
    return 0;
}

int name_frame(int ev, bool needs_files, int (*save)()) {
    switch (ev) {
        case event::BEFORE: return name_frame_before(needs_files);
        case event::SAVE: return save();
        case event::SELECT_ITEM: return pick_into(kNameField);
        default: return 0;
    }
}

// ---- Copy out and copy in ----------------------------------------------------
//
// fdisk: field 0 the data directory (shown only), field 1 the other
// directory, field 2 the name; the list shows the data directory.
// tdisk: field 0 the other directory, field 1 the data directory (shown
// only), field 2 the name; the list shows the other directory.

constexpr int kCopyNameField = 2;

// The other directory as the user has it in `field`: 0 and the checked form,
// or 1 after error 303.
int check_other(int field, std::string& checked) {
    const std::string text = field_text(field);
    if (directory_check(text, checked) != 0) {
        show_error(disk_msg::kNoDirectory, {text});
        show_field(kCopyNameField, false);
        return 1;
    }
    return 0;
}

// The copy itself, shared by both frames. 1 (stay) after any refusal.
int copy_between(const std::string& from_directory, const std::string& to_directory) {
    const std::string name = file_name_part(field_text(kCopyNameField));
    const std::string source = data_file_path(from_directory, name);
    if (file_exists_check(0, source) != 0) {
        show_error(disk_msg::kFileMissing, {path_last_part(source)});
        kit::put_current_field(kCopyNameField);
        return 1;
    }
    const std::string target = data_file_path(to_directory, name);
    // A file copied onto itself is refused before the question whether to
    // replace it.
    if (same_data_file(source, target)) {
        show_error(disk_msg::kSameFile);
        kit::put_current_field(kCopyNameField);
        return 1;
    }
    if (file_exists_check(1, target) != 0 && !ask(disk_msg::kFileExists, {target})) return 1;
    if (const int error = data_file_copy(source, target)) {
        show_error(error, {source, target});
        kit::put_current_field(kCopyNameField);
        return 1;
    }
    put_current_data_file(source);
    kit::notice(notice_text::kFileCopied, {existing_name(target), to_directory});
    return 0;
}

// Whether a remembered other directory can be used as it is.
bool other_directory_usable(std::string& checked) {
    return !other_directory().empty() && directory_check(other_directory(), checked) == 0;
}

int fdisk_before() {
    const std::string directory = data_directory();
    put_field_text(0, directory);
    mmi_put_field_access(kit::kPage, 0, 0);
    std::vector<std::string> names;
    file_list(directory, FileList::DataFiles, names);
    if (names.empty()) {
        show_error(disk_msg::kNoFiles, {directory});
        return 1;
    }
    put_list(names, "none");
    put_field_text(1, other_directory());
    std::string checked;
    show_field(kCopyNameField, other_directory_usable(checked));
    put_field_text(kCopyNameField, file_field_name(current_data_file()));
    return 0;
}

int fdisk_completed() {
    if (kit::current_field() != 1) return 0;
    if (field_text(1).find_first_not_of(' ') == std::string::npos) {
        // Nothing typed yet: there is nothing to check, and nothing to copy to.
        show_field(kCopyNameField, false);
        return 0;
    }
    std::string checked;
    if (check_other(1, checked) != 0) return 1;
    show_field(kCopyNameField, true);
    return 0;
}

int fdisk_save() {
    std::string checked;
    if (check_other(1, checked) != 0) return 1;
    if (copy_between(data_directory(), checked) != 0) return 1;
    put_other_directory(checked);
    return 0;
}

// The list of the other directory for tdisk: true when it holds data files.
bool list_other(const std::string& checked) {
    std::vector<std::string> names;
    file_list(checked, FileList::DataFiles, names);
    put_list(names, "none");
    return !names.empty();
}

int tdisk_before() {
    put_field_text(1, data_directory());
    mmi_put_field_access(kit::kPage, 1, 0);
    put_field_text(0, other_directory());
    std::string checked;
    bool usable = other_directory_usable(checked);
    if (usable) usable = list_other(checked);
    else put_list({}, "none");
    show_field(kCopyNameField, usable);
    put_field_text(kCopyNameField, file_field_name(current_data_file()));
    return 0;
}

int tdisk_completed() {
    if (kit::current_field() != 0) return 0;
    if (field_text(0).find_first_not_of(' ') == std::string::npos) {
        put_list({}, "none");
        show_list_again();
        show_field(kCopyNameField, false);
        return 0;
    }
    std::string checked;
    if (check_other(0, checked) != 0) {
        put_list({}, "none");
        show_list_again();
        return 1;
    }
    const bool any = list_other(checked);
    show_list_again();
    if (!any) {
        show_error(disk_msg::kNoFiles, {checked});
        show_field(kCopyNameField, false);
        return 1;
    }
    show_field(kCopyNameField, true);
    return 0;
}

int tdisk_save() {
    std::string checked;
    if (check_other(0, checked) != 0) return 1;
    if (copy_between(checked, data_directory()) != 0) return 1;
    put_other_directory(checked);
    return 0;
}

// ---- Directory list ----------------------------------------------------------

int dir_before() {
    std::vector<std::string> names;
    if (read_data_directory(FileList::All, true, names) != 0) return 1;
    const std::string directory = data_directory();
    // The title of the frame file names the list; the directory follows it,
    // as far as the title line has room beside the menu prompt.
    std::string title, prompt;
    mmi_get_menu_title(title);
    mmi_get_menu_prompt(prompt);
    put_list(names, "return");
    std::string heading = title + "  " + directory;
    const std::size_t room = MENU_TITLE_MAX > prompt.size() + 6 ? MENU_TITLE_MAX - prompt.size() - 6 : 0;
    if (heading.size() > room) heading.resize(room);
    mmi_put_menu_title(heading);
    return 0;
}

// ---- Change of directory -----------------------------------------------------

int chdir_save() {
    const std::string directory = data_directory();
    const std::string text = field_text(0);
    // A directory longer than the field is offered cut; left as offered, it
    // stays the directory in use.
    int length = 0;
    mmi_get_field_length(kit::kPage, 0, length);
    if (length > 0 && directory.size() > static_cast<std::size_t>(length) &&
        text == directory.substr(0, static_cast<std::size_t>(length)))
        return 0;
    const std::string typed = directory_complete(text);
    if (typed.empty()) {
        put_field_text(0, directory);
        return 1;
    }
    std::string checked;
    if (directory_check(text, checked) != 0) {
        if (!ask(disk_msg::kMissingQuestion, {text})) {
            put_field_text(0, directory);
            return 1;
        }
        mmi_put_directory(DIR_DATAFILE, mmi_with_separator(typed));
        kit::notice(notice_text::kDirectoryChanged, {data_directory()});
        return 0;
    }
    if (checked == directory) return 0;
    if (!ask(disk_msg::kChangeQuestion, {checked})) return 0;
    mmi_put_directory(DIR_DATAFILE, checked);
    kit::notice(notice_text::kDirectoryChanged, {data_directory()});
    return 0;
}

// ---- Format --------------------------------------------------------------------

// The formatter runs on the terminal of the programmer: the terminal is given
// back while it runs and taken again afterwards, and the whole screen is
// painted anew. Returns 0 or the message number of the failure.
int run_formatter(const std::string& drive) {
    const bool terminal = platform::active_terminal() != nullptr;
    mmi_screen_restore();
    if (terminal) platform::stop_terminal();

    const platform::ProgramRun run = platform::run_program(kFormatProgram, {kFormatName, drive});

    if (terminal) {
        std::string ignored;
        platform::start_terminal(&ignored);
    }
    put_screen_modified(screen_modified::ALL);
    mmi_windows_modified_all();
    // Painted now, while the form layer is on: a box shown next would
    // otherwise take the blank screen as its background.
    mmi_screen_refresh();

    switch (run.error) {
        case platform::SpawnError::none: break;
        case platform::SpawnError::not_found: return disk_msg::kStartNotFound;
        case platform::SpawnError::not_executable: return disk_msg::kStartNotExecutable;
        case platform::SpawnError::no_memory: return disk_msg::kStartNoMemory;
        case platform::SpawnError::other: return disk_msg::kStartFailed;
    }
    if (run.status != 0) return disk_msg::kStartFailed;
    return 0;
}

// The drive of the data directory, when a diskette can be formatted in it.
char format_drive() {
    std::string system;
    mmi_get_directory(DIR_SYSTEM, system);
    const char drive = path_drive(data_directory());
    if ((drive != 'A' && drive != 'B') || drive == path_drive(system)) return 0;
    return drive;
}

int format_before() {
    if (format_drive() == 0) {
        show_error(disk_msg::kFormatRefused);
        return 1;
    }
    return 0;
}

int format_save() {
    const char letter = format_drive();
    if (letter == 0) {
        show_error(disk_msg::kFormatRefused);
        return 1;
    }
    const std::string drive = std::string(1, letter) + ":";
    if (!ask(disk_msg::kFormatQuestion, {drive})) return 1;
    if (const int error = run_formatter(drive)) {
        show_error(error);
        return 1;
    }
    return 0;
}

}  // namespace

int rdisk_handler(int ev) { return name_frame(ev, true, rdisk_save); }

int wdisk_handler(int ev) { return name_frame(ev, false, wdisk_save); }

int ddisk_handler(int ev) { return name_frame(ev, true, ddisk_save); }

int fdisk_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return fdisk_before();
        case event::COMPLETED_FIELD: return fdisk_completed();
        case event::SAVE: return fdisk_save();
        case event::SELECT_ITEM: return pick_into(kCopyNameField);
        default: return 0;
    }
}

int tdisk_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return tdisk_before();
        case event::COMPLETED_FIELD: return tdisk_completed();
        case event::SAVE: return tdisk_save();
        case event::SELECT_ITEM: return pick_into(kCopyNameField);
        default: return 0;
    }
}

int dir_handler(int ev) { return ev == event::BEFORE ? dir_before() : 0; }

int chdir_handler(int ev) {
    switch (ev) {
        case event::BEFORE: put_field_text(0, data_directory()); return 0;
        case event::SAVE: return chdir_save();
        default: return 0;
    }
}

int format_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return format_before();
        case event::SAVE: return format_save();
        default: return 0;
    }
}

int qwkor_handler(int ev) {
    switch (ev) {
        case event::SAVE: {
            if (kit::chosen_option() == kQwkorBackToMain && menu_get_unsaved_data() != 0 && ask(5))
                mmi_put_next_frame(kWriteFrame);
            return 0;
        }
        default: return 0;
    }
}
