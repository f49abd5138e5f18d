// The 80x25 text screen: a program-owned buffer of cells (CP437 character and
// attribute byte) that all drawing goes into, shown by a backend: the terminal
// (ncursesw on /dev/tty) or a headless one for tests.
//
// Attribute byte: low nibble the foreground in ANSI order (0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white) with bit 3 meaning
// bright; high nibble the background 0-7 in ANSI order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

struct Cell {
    unsigned char ch = ' ';
    unsigned char attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

inline constexpr unsigned char make_attr(int fg, int bg, bool bright) {
    return static_cast<unsigned char>(((bg & 7) << 4) | (fg & 7) | (bright ? 8 : 0));
}

class ScreenBuffer {
public:
    // Cursor position, 0-based; characters are written there in the current attribute.
    void gotoxy(int column, int row);
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    void set_attr(unsigned char attr) { attr_ = attr; }
    unsigned char attr() const { return attr_; }
    // Writes CP437 text at the cursor in the current attribute and advances;
    // text past the right edge is cut.
    void put_text(std::string_view cp437);
    Cell cell(int column, int row) const;
    void set_cell(int column, int row, Cell cell);
    // Clears the rectangle (inclusive corners, 0-based) with blanks in the attribute.
    void clear_rect(int left, int top, int right, int bottom, unsigned char attr);
    void set_cursor_shape(CursorShape shape) { shape_ = shape; }
    CursorShape cursor_shape() const { return shape_; }
    void set_cursor_visible(bool visible) { visible_ = visible; }
    bool cursor_visible() const { return visible_; }
    const std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS>& cells() const { return cells_; }
    void reset();

private:
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> cells_{};
    int column_ = 0;
    int row_ = 0;
    unsigned char attr_ = 0x07;
    CursorShape shape_ = CursorShape::Underline;
    bool visible_ = true;
};

class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    // Shows the buffer: only what changed since the last call reaches the output.
    virtual void present(const ScreenBuffer& buffer) = 0;
    // Gives the terminal back (leave the alternate screen, reset modes).
    virtual void shutdown() = 0;
    // Whether the last row (the footer line) can be seen: a terminal of 24
    // lines shows the screen without it.
    virtual bool shows_last_row() const { return true; }
};

// The screen buffer every drawing operation writes into.
ScreenBuffer& screen();
// Shows the screen buffer through the current backend.
void screen_present();
// Installs a backend; nullptr selects the headless one. Returns the old one.
std::unique_ptr<ScreenBackend> set_screen_backend(std::unique_ptr<ScreenBackend> backend);

// Headless dumps for tests: 25 lines of text (CP437 shown as UTF-8) and attributes.
std::string screen_dump_text();
std::string screen_dump_line(int row);
unsigned char screen_attr_at(int column, int row);
// 25 lines of 80 attributes, each as two hex digits (background, foreground),
// joined by '\n'.
std::string screen_dump_colours();
// The backend now installed (never null: the headless one when none was set).
ScreenBackend& screen_backend();

}  // namespace platform
