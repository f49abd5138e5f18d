// screendemo: draws a fixed picture into the screen buffer and shows it, for
// trying the terminal backend and for the end-to-end tests.
//
//   screendemo          show the picture on the terminal; 'b' block cursor,
//                       'u' underline cursor, 'h' hidden cursor, 'x' exit(3)
//                       without closing the terminal, any other key ends
//   screendemo --keys   show each key read as "#n ascii=A scan=S" on line 3;
//                       Ctrl-X ends
//   screendemo --dump   print the headless dump of the same picture: 25 text
//                       lines, then 25 lines of attributes in hex
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"

namespace {

using platform::Cell;
using platform::make_attr;
using platform::screen;

void text_at(int column, int row, unsigned char attr, std::string_view cp437) {
    screen().gotoxy(column, row);
    screen().set_attr(attr);
    screen().put_text(cp437);
}

// The picture: title and footer, two overlapping windows with headers, a
// scrollable one, and the second removed again (its background comes back),
// all through the window layer; then a row of every colour drawn directly.
void draw_picture() {
    auto& s = screen();
    s.reset();
    mmi_colour_reset();
    mmi_window_table_init();
    mmi_screen_init();
    mmi_screen_clear();
    mmi_put_title_text(
        " Screen demo                                                Price \x9C"
        "12.50");
    mmi_put_footer_left_text("Footer text");
    mmi_put_footer_page(1, 2);

    int first = -1, second = -1, third = -1;
    mmi_text_window_open("First window", 5, 4, 5, 34, first);
    mmi_put_window_line(first, 0, "%s", "Plain text in window one.");
    mmi_put_window_line(first, 1, "%s", "Line boxes: \xDA\xC4\xC2\xBF \xC3\xC5\xB4 \xC0\xC1\xD9");
    mmi_put_window_line(first, 2, "%s", "Shades: \xB0\xB1\xB2\xDB  arrows \x18\x19\x1A\x1B");
    mmi_put_window_line(first, 3, "%s", "Accents: \x82\x85\x8A \x81\x94\x84");
    mmi_put_window_line(first, 4, "%s", "Right-justified");
    mmi_put_window_line_justify(first, 4, justify::RIGHT);

    mmi_window_open(window_type::MESSAGE_BOX, "Second window", 10, 22, 3, 28, second);
    mmi_put_window_line(second, 0, "%s", "This one covers the first");
    mmi_put_window_line(second, 1, "%s", "and is removed again.");
    mmi_put_window_line(second, 2, "%s", "Centred");
    mmi_put_window_line_justify(second, 2, justify::CENTRE);

    mmi_text_window_open("Scrolling", 5, 58, 6, 14, third);
    for (int line = 0; line < 12; ++line) mmi_put_window_line(third, line, "Line %d", line + 1);
    mmi_put_window_number_lines(third, 12);

    int help = -1;
    mmi_window_open(window_type::HELP_BOX, "", 16, 20, 2, 30, help);
    mmi_put_window_line(help, 0, "%s", "No header.");
    mmi_put_window_line(help, 1, "%s", "Help box colours.");

    mmi_screen_refresh();
    mmi_window_remove(second);
    mmi_window_scroll_down(third);
    mmi_screen_refresh();

    // Every foreground on black, every background under bright white.
    for (int fg = 0; fg < 16; ++fg)
        s.set_cell(
            2 + fg, 21, Cell{static_cast<unsigned char>("0123456789ABCDEF"[fg]), static_cast<unsigned char>(fg)});
    for (int bg = 0; bg < 8; ++bg)
        s.set_cell(20 + bg, 21, Cell{static_cast<unsigned char>('0' + bg), make_attr(7, bg, true)});
    s.gotoxy(10, 22);
    s.set_cursor_shape(platform::CursorShape::Underline);
    s.set_cursor_visible(true);
}

// Waits for a key, keeping the terminal up to date (a resize repaints).
platform::Key next_key() {
    auto& keys = platform::key_source();
    while (!keys.wait_key(100)) platform::screen_present();
    return keys.read_key();
}

int run_terminal(bool show_keys) {
    std::string error;
    if (!platform::start_terminal(&error)) {
        std::fprintf(stderr, "screendemo: %s\n", error.c_str());
        return 1;
    }
    if (show_keys) {
        screen().reset();
        text_at(0, 0, make_attr(7, 0, true), "KEYS READY");
        screen().set_cursor_visible(false);
    } else {
        draw_picture();
    }
    platform::screen_present();
    for (int count = 1;; ++count) {
        platform::Key key = next_key();
        if (show_keys) {
            if (key.ascii == 24) break;
            char line[64];
            std::snprintf(line, sizeof line, "#%d ascii=%d scan=%d", count, key.ascii, key.scan);
            screen().clear_rect(0, 2, 79, 2, 0x07);
            text_at(0, 2, 0x07, line);
        } else if (key.ascii == 'b') {
            screen().set_cursor_shape(platform::CursorShape::Block);
            screen().set_cursor_visible(true);
        } else if (key.ascii == 'u') {
            screen().set_cursor_shape(platform::CursorShape::Underline);
            screen().set_cursor_visible(true);
        } else if (key.ascii == 'h') {
            screen().set_cursor_visible(false);
        } else if (key.ascii == 'x') {
            std::exit(3);  // straight out, as a fatal error ends the program
        } else {
            break;
        }
        platform::screen_present();
    }
    platform::stop_terminal();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A fixed wall time, so that the footer clock is the same in both modes.
    static platform::VirtualClock fixed_time(1770000000);
    platform::set_clock(&fixed_time);
    if (argc > 1 && std::strcmp(argv[1], "--dump") == 0) {
        draw_picture();
        std::printf("%s\n%s\n", platform::screen_dump_text().c_str(), platform::screen_dump_colours().c_str());
        return 0;
    }
    bool keys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
    if (argc > 2 || (argc > 1 && !keys)) {
        std::fprintf(stderr, "usage: screendemo [--dump | --keys]\n");
        return 2;
    }
    return run_terminal(keys);
}
