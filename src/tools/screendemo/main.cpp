// screendemo: draws a fixed picture into the screen buffer and shows it, for
// trying the terminal backend and for the end-to-end tests.
//
//   screendemo          show the picture on the terminal; 'b' block cursor,
//                       'u' underline cursor, 'h' hidden cursor, any other key ends
//   screendemo --keys   show each key read as "#n ascii=A scan=S" on line 3;
//                       Ctrl-X ends
//   screendemo --dump   print the headless dump of the same picture: 25 text
//                       lines, then 25 lines of attributes in hex
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

using platform::Cell;
using platform::make_attr;
using platform::screen;

void text_at(int column, int row, unsigned char attr, std::string_view cp437) {
    screen().gotoxy(column, row);
    screen().set_attr(attr);
    screen().put_text(cp437);
}

// A window as the screen layer draws one: single-line frame, optional header
// with separator, optional scroll bar with arrows.
struct Box {
    int left, top, right, bottom;
    unsigned char border, inside;
    std::string header;
    std::vector<std::string> lines;
    bool scrollable = false;
};

void draw_box(const Box& b) {
    auto& s = screen();
    s.clear_rect(b.left, b.top, b.right, b.bottom, b.inside);
    s.set_attr(b.border);
    for (int c = b.left + 1; c < b.right; ++c) {
        s.set_cell(c, b.top, Cell{0xC4, b.border});
        s.set_cell(c, b.bottom, Cell{0xC4, b.border});
    }
    for (int r = b.top + 1; r < b.bottom; ++r) {
        s.set_cell(b.left, r, Cell{0xB3, b.border});
        s.set_cell(b.right, r, Cell{0xB3, b.border});
    }
    s.set_cell(b.left, b.top, Cell{0xDA, b.border});
    s.set_cell(b.right, b.top, Cell{0xBF, b.border});
    s.set_cell(b.left, b.bottom, Cell{0xC0, b.border});
    s.set_cell(b.right, b.bottom, Cell{0xD9, b.border});
    int first = b.top + 1;
    if (!b.header.empty()) {
        int width = b.right - b.left - 1;
        int at = b.left + 1 + (width - static_cast<int>(b.header.size())) / 2;
        text_at(at, b.top + 1, b.border, b.header);
        s.set_cell(b.left, b.top + 2, Cell{0xC3, b.border});
        for (int c = b.left + 1; c < b.right; ++c) s.set_cell(c, b.top + 2, Cell{0xC4, b.border});
        s.set_cell(b.right, b.top + 2, Cell{0xB4, b.border});
        first = b.top + 3;
    }
    if (b.scrollable) {
        int bar = b.right - 2;
        int bar_top = b.header.empty() ? b.top : b.top + 2;
        s.set_cell(bar, bar_top, Cell{0xC2, b.border});
        for (int r = bar_top + 1; r < b.bottom; ++r) s.set_cell(bar, r, Cell{0xB3, b.border});
        s.set_cell(bar, b.bottom, Cell{0xC1, b.border});
        s.set_cell(b.right - 1, first, Cell{0x1E, b.border});
        s.set_cell(b.right - 1, b.bottom - 1, Cell{0x1F, b.border});
    }
    for (std::size_t i = 0; i < b.lines.size() && first + static_cast<int>(i) < b.bottom; ++i)
        text_at(b.left + 2, first + static_cast<int>(i), b.inside, b.lines[i]);
}

std::vector<Cell> save_area(const Box& b) {
    std::vector<Cell> saved;
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c) saved.push_back(screen().cell(c, r));
    return saved;
}

void restore_area(const Box& b, const std::vector<Cell>& saved) {
    std::size_t i = 0;
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c) screen().set_cell(c, r, saved[i++]);
}

void draw_picture() {
    auto& s = screen();
    s.reset();
    s.clear_rect(0, 0, 79, 24, make_attr(7, 0, false));
    s.clear_rect(0, 0, 79, 0, make_attr(7, 4, true));
    text_at(1, 0, make_attr(7, 4, true), "Screen demo");
    text_at(60, 0, make_attr(3, 4, true), "Price \x9C" "12.50");

    Box first{2, 2, 40, 12, make_attr(7, 4, true), make_attr(7, 4, false), "First window",
              {"Plain text in window one.", "Line boxes: \xDA\xC4\xC2\xBF \xC3\xC5\xB4 \xC0\xC1\xD9",
               "Shades: \xB0\xB1\xB2\xDB  arrows \x18\x19\x1A\x1B", "Accents: \x82\x85\x8A \x81\x94\x84"},
              false};
    Box second{20, 8, 58, 18, make_attr(6, 1, true), make_attr(0, 7, false), "Second window",
               {"This one covers the first", "and is removed again."}, false};
    Box third{60, 2, 77, 13, make_attr(1, 7, false), make_attr(0, 7, false), "Scrolling",
              {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6", "Line 7"}, true};
    draw_box(first);
    auto under_second = save_area(second);
    draw_box(second);
    draw_box(third);
    restore_area(second, under_second);
    Box fourth{20, 14, 50, 19, make_attr(2, 0, true), make_attr(5, 0, true), "", {"No header, magenta."}, false};
    draw_box(fourth);

    // Every foreground on black, every background under white.
    for (int fg = 0; fg < 16; ++fg) s.set_cell(2 + fg, 21, Cell{static_cast<unsigned char>("0123456789ABCDEF"[fg]), static_cast<unsigned char>(fg)});
    for (int bg = 0; bg < 8; ++bg) s.set_cell(20 + bg, 21, Cell{static_cast<unsigned char>('0' + bg), make_attr(7, bg, true)});
    s.clear_rect(0, 24, 79, 24, make_attr(0, 7, false));
    text_at(1, 24, make_attr(0, 7, false), "Footer text");
    text_at(34, 24, make_attr(0, 7, false), "Page 1 of 2");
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
