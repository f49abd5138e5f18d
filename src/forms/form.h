// The form of the current frame: one form with at most one page; a page holds
// up to 50 input fields and 8 fixed texts (bullets). The frame parser builds
// it, field editing changes it, page painting draws it from its modification
// bits and flags, and frame handlers read and write it through the accessors
// below. Pages, fields and bullets are numbered from 0; every accessor checks
// its numbers, reports a bad one and returns 1 (0 when done).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "diag/memory.h"
#include "diag/report.h"

inline constexpr int FORM_PAGES_MAX = 1;
inline constexpr int PAGE_FIELDS_MAX = 50;
inline constexpr int PAGE_BULLETS_MAX = 8;
inline constexpr int FIELD_OPTIONS_MAX = 99;  // option numbers run 0 to 99
inline constexpr int FIELD_OPTION_ENTRIES = 100;
inline constexpr int FIELD_LENGTH_MAX = 60;
inline constexpr std::size_t FORM_TITLE_MAX = 80;
inline constexpr std::size_t PAGE_TITLE_MAX = 80;
inline constexpr std::size_t PROMPT_MAX = 40;
inline constexpr std::size_t CONTENT_MAX = 60;
inline constexpr std::size_t OPTION_TEXT_MAX = 55;
inline constexpr std::size_t DESTINATION_MAX = 64;

// Status bits of fields and bullets; the visibility codes also in option status words.
namespace fstatus {
inline constexpr int SUPPRESSED = 1;
inline constexpr int MASKED = 2;
inline constexpr int MANDATORY = 4;
inline constexpr int SPLIT = 16;
inline constexpr int GROUP_START = 32;
inline constexpr int GROUP_END = 64;
inline constexpr int SHOWN = 128;
inline constexpr int HIDDEN = 256;
inline constexpr int GREYED = 512;  // shown but not enterable
inline constexpr int VISIBILITY = SHOWN | HIDDEN | GREYED;
}  // namespace fstatus

// Form modification bits.
namespace formbits {
inline constexpr int ALL_PAGES = 8;
inline constexpr int TITLE = 16;
}  // namespace formbits

// Page modification bits.
namespace pagebits {
inline constexpr int LAYOUT = 32;
inline constexpr int TITLE = 64;
inline constexpr int FIELDS = 128;
inline constexpr int BULLETS = 256;
}  // namespace pagebits

// Page directions: the last move between fields.
inline constexpr int DIRECTION_BACKWARDS = 0;
inline constexpr int DIRECTION_FORWARDS = 1;
inline constexpr int DIRECTION_OTHER = 2;

struct FieldOption {
    int status = fstatus::SHOWN;
    TrackedString text;
};

// Option block of a field of type O.
struct FieldOptions {
    int number = 0;
    int current = 0;
    std::array<FieldOption, FIELD_OPTION_ENTRIES> entries{};
};

// Content block of every other type.
struct FieldContent {
    int length = 0;
    TrackedString text;
};

struct Field {
    int prompt_row = 0;
    int prompt_column = 0;
    int length = 0;
    int prompt_length = 0;
    TrackedString prompt;
    int prompt_modified = 0;
    int access = 0;  // 0 never entered; 1 enterable; also the field's level
    int status = 0;
    int type = 0;  // the type letter
    int content_modified = 0;
    FieldOptions options;
    FieldContent content;
};

struct Bullet {
    int row = 0;
    int column = 0;
    int status = 0;
    TrackedString prompt;
    int level = 0;
    int modified = 0;
};

struct Page {
    TrackedString title;
    int current_field = 0;
    int number_fields = 0;
    int number_bullets = 0;
    int cursor_offset = 0;
    // 1 while the cursor has just come into the current field (from another
    // field, or as the page starts) and nothing has been typed or moved in it.
    int just_entered = 1;
    std::array<Field, PAGE_FIELDS_MAX> fields{};
    std::array<Bullet, PAGE_BULLETS_MAX> bullets{};
    int direction = DIRECTION_OTHER;
    int modification = 0;
};

struct Form {
    std::string title;
    std::string destination;
    int number_pages = 0;
    int current_page = 0;
    TrackedVector<TrackedPtr<Page>> pages;
    int modification = 0;
    int changed = 0;
};

// ---- User level and suppression flag (both 1 for the whole run) -------------
int mmi_get_user_level();
void mmi_put_user_level(int level);
int mmi_get_suppression_flag();
void mmi_put_suppression_flag(int flag);

// ---- Form -------------------------------------------------------------------
int mmi_get_form_title(std::string& title);
int mmi_put_form_title(std::string_view title);
int mmi_get_form_destination(std::string& destination);
int mmi_put_form_destination(std::string_view destination);
int mmi_get_current_page(int& page);
int mmi_put_current_page(int page);
int mmi_get_number_pages(int& number);
int mmi_put_number_pages(int number);
int mmi_get_form_changed(int& flag);
int mmi_put_form_changed(int flag);
int get_form_modification(int& bits);
int put_form_modification(int bits);
int form_not_modified(int bits);

// Marks all pages for redrawing and empties the form: no pages, current page 0,
// not changed. Pages still held are released (nothing else refers to them: a
// nested loop that must keep the form takes it out with mmi_form_save first).
int mmi_reset_form();
// Releases every page and resets the form.
int mmi_free_form();
// Takes the whole form out (leaving an empty one) and puts it back: the
// hot-key frames run a nested loop between the two.
TrackedPtr<Form> mmi_form_save();
void mmi_form_restore(TrackedPtr<Form> saved);

// ---- Pages ------------------------------------------------------------------
int mmi_get_page_record(int page, Page*& record);
int mmi_get_page_current_field(int page, int& field);
int mmi_put_page_current_field(int page, int field);
int mmi_get_page_number_fields(int page, int& number);
int mmi_put_page_number_fields(int page, int number);
int mmi_get_page_number_bullets(int page, int& number);
int mmi_put_page_number_bullets(int page, int number);
int mmi_get_page_cursor_offset(int page, int& offset);
int mmi_put_page_cursor_offset(int page, int offset);
// A change of the current field puts the cursor at the field's start and
// marks the field just entered; field editing clears the mark once the user
// types or moves the cursor in it.
int mmi_get_page_just_entered(int page, int& flag);
int mmi_put_page_just_entered(int page, int flag);
int mmi_get_page_direction(int page, int& direction);
int mmi_put_page_direction(int page, int direction);
int mmi_get_page_title(int page, std::string& title);
int mmi_put_page_title(int page, std::string_view title);
int get_page_modification(int page, int& bits);
int put_page_modification(int page, int bits);
int page_not_modified(int page, int bits);

// ---- Fields -----------------------------------------------------------------
int mmi_check_field_number(int page, int field);
int mmi_get_field_info(int page, int field, Field*& record);
int mmi_get_field_length(int page, int field, int& length);
int mmi_put_field_length(int page, int field, int length);
int mmi_get_field_access(int page, int field, int& access);
int mmi_put_field_access(int page, int field, int access);
int mmi_get_field_status(int page, int field, int& status);
int mmi_put_field_status(int page, int field, int status);
int mmi_get_field_visibility(int page, int field, int& visibility);
int mmi_put_field_visibility(int page, int field, int visibility);
int mmi_get_field_split(int page, int field, int& split);
int mmi_put_field_split(int page, int field, int split);
int mmi_get_field_type(int page, int field, int& type);
int mmi_put_field_type(int page, int field, int type);
int mmi_get_prompt_text(int page, int field, std::string& text);
int mmi_put_prompt_text(int page, int field, std::string_view text);
int mmi_get_prompt_length(int page, int field, int& length);
int mmi_get_prompt_position(int page, int field, int& row, int& column);
int mmi_put_prompt_position(int page, int field, int row, int column);
int mmi_get_field_position(int page, int field, int& row, int& column);
int mmi_get_field_content_info(int page, int field, FieldContent*& block);
int mmi_get_field_content(int page, int field, std::string& text);
int mmi_put_field_content(int page, int field, std::string_view text);
int mmi_get_field_content_length(int page, int field, int& length);
int mmi_get_field_text(int page, int field, std::string& text);
int mmi_put_field_text(int page, int field, std::string_view text);
int mmi_get_field_integer(int page, int field, int& value);
int mmi_put_field_integer(int page, int field, int value);
int mmi_get_field_hertz_integer(int page, int field, int& value);
int mmi_put_field_hertz_integer(int page, int field, int value);
int mmi_get_field_hertz(int page, int field, double& value);
int mmi_put_field_hertz(int page, int field, double value);
int mmi_get_field_megahertz(int page, int field, double& value);
int mmi_put_field_megahertz(int page, int field, double value);
int mmi_get_field_code(int page, int field, std::string& text);
int mmi_put_field_code(int page, int field, std::string_view text);
int mmi_get_field_option_info(int page, int field, FieldOptions*& block);
int mmi_get_field_option(int page, int field, int& option);
int mmi_put_field_option(int page, int field, int option);
int mmi_get_field_number_options(int page, int field, int& number);
int mmi_put_field_number_options(int page, int field, int number);
int mmi_get_field_option_text(int page, int field, int option, std::string& text);
int mmi_put_field_option_text(int page, int field, int option, std::string_view text);
int mmi_get_field_option_status(int page, int field, int option, int& status);
int mmi_put_field_option_status(int page, int field, int option, int status);
int mmi_get_field_option_visibility(int page, int field, int option, int& visibility);
int mmi_put_field_option_visibility(int page, int field, int option, int visibility);
int mmi_get_field_cursor_offset(int page, int field, int& offset);

// Modified flags: value 1 when either flag is set. The puts set page bit 128;
// field number -1 is accepted and ignored.
int get_field_modified(int page, int field, int& value);
int get_field_content_modified(int page, int field, int& value);
int get_field_prompt_modified(int page, int field, int& value);
int put_field_modified(int page, int field);
int put_field_content_modified(int page, int field);
int put_field_prompt_modified(int page, int field);
int field_not_modified(int page, int field);

// ---- Bullets ----------------------------------------------------------------
int mmi_get_page_info(int page, int bullet, Bullet*& record);
int mmi_get_bullet_status(int page, int bullet, int& status);
int mmi_put_bullet_status(int page, int bullet, int status);
int mmi_get_bullet_visibility(int page, int bullet, int& visibility);
int mmi_put_bullet_visibility(int page, int bullet, int visibility);
int mmi_get_bullet_position(int page, int bullet, int& row, int& column);
int mmi_put_bullet_position(int page, int bullet, int row, int column);
int mmi_get_bullet_prompt(int page, int bullet, std::string& text);
int mmi_put_bullet_prompt(int page, int bullet, std::string_view text);
int mmi_get_bullet_level(int page, int bullet, int& level);
int mmi_put_bullet_level(int page, int bullet, int level);
int get_bullet_modified(int page, int bullet, int& value);
int put_bullet_modified(int page, int bullet);
int bullet_not_modified(int page, int bullet);

// ---- Moving between fields --------------------------------------------------
// 1 when the field can be entered with this suppression flag and user level.
int mmi_field_enterable(int page, int field, int suppression, int level);
// The next / previous enterable field from `field`, cyclically; -1 when none.
int mmi_next_field(int page, int field);
int mmi_previous_field(int page, int field);
// Makes the first enterable field at or after the page's current field current
// (-1 when there is none); `field` receives it.
int mmi_first_field(int page, int& field);
// The first enterable, mandatory, empty field of the form: returns 1 and sets
// page and field when there is one, else 0 (page and field -1).
int mmi_find_missing_field(int& page, int& field);
// Previous enterable field for direction 0, next for 1, the field itself otherwise.
int mmi_step_field(int page, int field, int direction, int& result);
