#include "screen/loop.h"

#include <string>

#include "screen/message.h"
#include "screen/edit.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "screen/menukey.h"
#include "forms/parser.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "shell/dispatch.h"

namespace {

constexpr const char* kReturn = "return";
constexpr const char* kExit = "exit";
constexpr const char* kNone = "none";
constexpr int kMessageRootFrame = 4000;

int depth = 0;

int raise(int event) { return mmi_keywait_hooks().dispatch(event); }

int frame_kind() {
    int kind = 0;
    mmi_get_frame_kind(kind);
    return kind;
}

bool has_menu(int kind) { return (kind & FRAME_MENU) != 0; }
bool has_form(int kind) { return (kind & FRAME_FORM) != 0; }

std::string next_frame() {
    std::string name;
    mmi_get_next_frame(name);
    return name;
}

std::string current_frame() {
    std::string name;
    mmi_get_current_frame(name);
    return name;
}

// The destination a frame leads to unless its handler or keys choose another.
void preset_destination(int kind) {
    if (kind == FRAME_MENU) {
        mmi_put_next_frame(kReturn);
        return;
    }
    std::string destination;
    mmi_get_form_destination(destination);
    mmi_put_next_frame(destination.empty() ? std::string(kReturn) : destination);
}

// Menu keys until one leaves the frame.
void run_menu() {
    mmi_first_menu_option();
    while (mmi_menu_wait_key() == 0) {}
}

// Form keys until one leaves the form. The first enterable field at or after
// the page's current field becomes current.
void run_form(int kind) {
    if (kind == FRAME_COMBINED) mmi_first_menu_option();
    int pages = 0;
    int page = 0;
    mmi_get_number_pages(pages);
    mmi_get_current_page(page);
    int fields = 0;
    if (pages > 0 && mmi_get_page_number_fields(page, fields) == 0 && fields > 0) {
        int field = -1;
        mmi_first_field(page, field);
    }
    mmi_put_form_changed(0);
    while (mmi_form_wait_key() == 0) {}
}

// One frame cycle on the frame now parsed: BEFORE, prepare, run, close. The
// destination is set when it returns.
void frame_cycle() {
    preset_destination(frame_kind());
    const int before = raise(event::BEFORE);
    // BEFORE may have rebuilt the frame (a list screen turning into a menu).
    const int kind = frame_kind();
    if (before == 0) {
        mmi_form_layer(1);
        bool prepared = true;
        if (has_menu(kind) && mmi_menu_window_build() != 0) {
            // A menu with nothing to choose (system error 41 or 42, which
            // only debug mode survives): the frame is not run.
            mmi_put_next_frame(kReturn);
            prepared = false;
        } else {
            put_screen_modified(screen_modified::ALL);
        }
        if (prepared) {
            if (kind == FRAME_MENU) run_menu();
            else if (has_form(kind)) run_form(kind);
            if (has_menu(kind)) mmi_menu_window_remove();
        }
        mmi_form_layer(0);
        mmi_cursor_state(cursor_state::HIDDEN);
    }
    if (has_form(kind)) mmi_free_form();
}

// Back along the history; false when only the first frame is left.
bool go_back() {
    std::string previous;
    if (mmi_history_pop(previous) != 0) return false;
    mmi_put_current_frame(previous);
    mmi_put_frame_reentered(1);
    return true;
}

// Goes on to a newly chosen frame.
void go_to(const std::string& destination) {
    mmi_put_current_frame(destination);
    std::string current = current_frame();
    int found = 0;
    mmi_history_push(current, found);
    mmi_put_frame_reentered(found);
}

struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

int mmi_loop_depth() { return depth; }

int mmi_run_frames(std::string_view first) {
    DepthGuard guard;
    mmi_screen_clear_form_area();
    mmi_history_clear();

    mmi_put_current_frame(first);
    int found = 0;
    mmi_history_push(current_frame(), found);
    mmi_put_next_frame(kReturn);
    mmi_put_frame_reentered(found);
    mmi_form_layer(0);

    while (true) {
        const std::string frame = current_frame();
        if (frame == kExit) break;
        if (mmi_parse_frame(frame) != 0) {
            if (!go_back()) break;
            continue;
        }

        frame_cycle();
        std::string destination = next_frame();
        // "none" runs a menu again on the model it has. A form has been
        // released by now, so it is read again from its file instead.
        while (destination == kNone) {
            mmi_put_frame_reentered(1);
            if (frame_kind() != FRAME_MENU) break;
            frame_cycle();
            destination = next_frame();
        }
        if (destination == kNone) continue;

        if (destination == kReturn) {
            int returnable = 0;
            mmi_get_frame_returnable(returnable);
            if (!returnable) {
                mmi_put_frame_reentered(1);
                continue;  // a root frame: loaded again from its file
            }
            if (!go_back()) break;
            continue;
        }
        // "exit" ends the walk: it is no frame on the way, so a history that
        // is already full cannot refuse it.
        if (destination == kExit) break;
        go_to(destination);
    }

    mmi_put_frame_reentered(0);
    mmi_history_clear();
    mmi_screen_clear_form_area();
    return 0;
}

int mmi_start_again(int& result) {
    result = 0;
    int returnable = 0;
    mmi_get_frame_returnable(returnable);
    if (!returnable) {
        mmi_system_message(kMessageRootFrame);
        return 0;
    }
    std::string destination = kExit;
    std::string previous;
    while (mmi_history_pop(previous) == 0) {
        mmi_put_current_frame(previous);
        if (raise(event::CLEAN_UP) != 0) {
            destination = current_frame();
            break;
        }
    }
    mmi_put_next_frame(destination);
    result = 1;
    return 0;
}
