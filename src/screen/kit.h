// What every frame handler of the "zafkor" frames needs, the editing screens,
// the disk frames and the link frames alike: the names of the two message
// modules, one-call questions and error boxes, the current page's fields read
// and written by number, field and option states in the words of the screens
// (shown, hidden, greyed), the pass-over of a frame, and a window that belongs
// to a screen and goes when the screen goes. It sits in the screen layer and
// uses only the forms models, the message boxes and the window table, so that
// every handler layer above can include it.
//
// All field calls work on page 0, the only page a "zafkor" form has. A bad
// field number is reported by the forms engine; the getters then give an
// empty text, 0 or option 0.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "forms/menu.h"

namespace kit {

// Message modules of the screens: numbered errors, questions and messages,
// and the lists and texts.
inline constexpr std::string_view kZafkor = "zafkor\\\\zafkor";
inline constexpr std::string_view kMisc = "zafkor\\\\misc";

// States of fields, field options and menu options.
inline constexpr int shown = fstatus::SHOWN;    // 128
inline constexpr int hidden = fstatus::HIDDEN;  // 256
inline constexpr int greyed = fstatus::GREYED;  // 512: shown, never entered or chosen
static_assert(fstatus::SHOWN == mattr::SHOWN && fstatus::HIDDEN == mattr::HIDDEN && fstatus::GREYED == mattr::GREYED);

inline constexpr int kPage = 0;

using Subs = std::initializer_list<std::string>;

// Question `number` of "zafkor\\zafkor": true when answered yes.
bool ask(int number, Subs subs = {});
// Error box `number` of "zafkor\\zafkor".
void show_error(int number, Subs subs = {});
// Message box `number` of "zafkor\\zafkor" (no answer asked).
void show_message(int number, Subs subs = {});
// Text `number` of "zafkor\\misc" with its placeholders filled, on one
// line; empty when it cannot be loaded (the loader has reported that).
std::string misc_text(int number, Subs subs = {});
// What an operation has just done, as a notice on the title line until the
// next key (mmi_status_notice): text `number` of "zafkor\\misc".
void notice(int number, Subs subs = {});
// Error box `number` with the cursor put on `field` first; gives 1, the result
// of a refused SAVE or COMPLETED FIELD, so a rule can `return refuse(...)`.
int refuse(int number, int field, Subs subs = {});

// ---- Fields of the current page ---------------------------------------------
std::string field_text(int field);  // content as typed, trailing blanks kept
void put_field_text(int field, std::string_view text);
int field_integer(int field);               // 0 when empty or not a number
bool field_integer(int field, int& value);  // false when it cannot be read
void put_field_integer(int field, int value);
// A number field of type T (Hz, shown "%4d"); false when empty or not a number.
bool field_hertz(int field, int& value);
void put_field_hertz(int field, int value);
int field_option(int field);
void put_field_option(int field, int option);
// The field the cursor is on, and putting it elsewhere.
int current_field();
void put_current_field(int field);

// One of shown, hidden, greyed.
int field_state(int field);
void put_field_state(int field, int state);
// Shown or hidden by a condition, greyed or shown by a condition.
inline void show_field(int field, bool show) { put_field_state(field, show ? shown : hidden); }
inline void grey_field(int field, bool grey) { put_field_state(field, grey ? greyed : shown); }
// Access 1 (entered) or 0 (never entered, still shown).
void put_field_access(int field, int access);
// Option `option` of an option field.
void put_option_state(int field, int option, int state);
int option_state(int field, int option);
// Option `option` of the frame's menu.
void put_menu_option_state(int option, int state);
int menu_option_state(int option);
// The option of the frame's menu that the cursor is on.
int chosen_option();

// ---- A typed character (VERIFY) ------------------------------------------------
// The character the user has just typed into a field.
int typed_character();
// The answer to VERIFY for a rule over one typed character: `rule` gets the
// character and rewrites it into the form the field keeps ("f" becomes "F").
// A message number from the rule is shown as an error box and the character
// refused (1); 0 lets the rewritten character in (0).
int verify_character(const std::function<int(char& c)>& rule);

// ---- Pass-over ---------------------------------------------------------------
// BEFORE of a frame that has nothing to show: when the frame was reached by
// going back to it, "return" becomes the destination so the walk goes on
// backwards. Gives 1, the BEFORE result of a frame passed over.
int pass_over();

// ---- A window of a screen ---------------------------------------------------
// A text window opened by a screen (a picture, a side note). It is removed
// when the object goes (every way out of the handler's scope or of a
// static's reset), and only when the window table still holds this very
// window: a hot-key frame or a full clear may have dropped it already, and
// its number may then belong to another window.
class ScreenWindow {
public:
    ScreenWindow() = default;
    ~ScreenWindow() { close(); }
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Opens a text window with `text` (lines separated by '\n') at row and
    // column; height and width 0 size it to the text. Any window this object
    // held is closed first. False when no window could be opened.
    bool open(std::string_view header, int row, int column, std::string_view text);
    // The same with text `number` of a message module ("zafkor\\\\pict").
    bool open_text(std::string_view module, int number, int row, int column, std::string_view header = {});
    // Takes over window `number`, opened by another call (a help text
    // window); a negative number only closes what this object held.
    void adopt(int number);
    void close();
    bool is_open() const { return number_ >= 0; }
    int number() const { return number_; }

private:
    // What tells this window from another that later took its number.
    struct Mark {
        int type = -1;
        int lines = 0;
        std::string header;
        std::string first_line;
        bool operator==(const Mark&) const = default;
    };
    static Mark mark_of(int number);

    int number_ = -1;
    Mark mark_;
};

}  // namespace kit
