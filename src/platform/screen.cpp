/*
 * Keeps the one screen buffer of the process and the backend that shows it. Drawing changes cells
 * only; nothing becomes visible until screen_present hands the whole buffer to the backend. The
 * dump functions read the same buffer directly, so they also see what has not been presented yet.
 * Drawing and reading outside the grid are harmless: writes are dropped and reads give a default
 * cell.
 */
#include "platform/screen.h"

#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

bool on_screen(int column, int row) { return column >= 0 && column < SCREEN_COLUMNS && row >= 0 && row < SCREEN_ROWS; }

// Row by row: column 3 of row 2 is cell 2 * 80 + 3 = 163. Callers check or clamp the position
// first.
std::size_t index_of(int column, int row) {
    return static_cast<std::size_t>(row) * SCREEN_COLUMNS + static_cast<std::size_t>(column);
}

// No terminal: the buffer itself is what tests look at.
class HeadlessBackend final : public ScreenBackend {
public:
    void present(const ScreenBuffer&) override {}
    void shutdown() override {}
};

struct ScreenState {
    ScreenBuffer buffer;
    std::unique_ptr<ScreenBackend> backend = std::make_unique<HeadlessBackend>();
};

// Built at the first call, so the screen can be used during the start-up of other static objects.
ScreenState& state() {
    static ScreenState s;
    return s;
}

}  // namespace

void ScreenBuffer::gotoxy(int column, int row) {
    // Positions off the screen are kept: the hidden cursor is parked below the
    // last row, and writes there are simply dropped.
    column_ = column;
    row_ = row;
}

void ScreenBuffer::put_text(std::string_view cp437) {
    for (unsigned char c : cp437) {
        // At column 78, "ABCD" fills 78 and 79 and leaves the cursor at 80. A negative column
        // drops characters but still advances until the text enters the screen.
        if (column_ >= SCREEN_COLUMNS) break;
        if (on_screen(column_, row_)) cells_[index_of(column_, row_)] = Cell{c, attr_};
        ++column_;
    }
}

Cell ScreenBuffer::cell(int column, int row) const {
    if (!on_screen(column, row)) return Cell{};
    return cells_[index_of(column, row)];
}

void ScreenBuffer::set_cell(int column, int row, Cell cell) {
    if (on_screen(column, row)) cells_[index_of(column, row)] = cell;
}

void ScreenBuffer::clear_rect(int left, int top, int right, int bottom, unsigned char attr) {
    // The corners are clamped to the grid; a rectangle wholly outside it, or with crossed corners,
    // clears nothing.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= SCREEN_COLUMNS) right = SCREEN_COLUMNS - 1;
    if (bottom >= SCREEN_ROWS) bottom = SCREEN_ROWS - 1;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) cells_[index_of(column, row)] = Cell{' ', attr};
}

void ScreenBuffer::reset() { *this = ScreenBuffer{}; }

ScreenBuffer& screen() { return state().buffer; }

void screen_present() { state().backend->present(state().buffer); }

std::unique_ptr<ScreenBackend> set_screen_backend(std::unique_ptr<ScreenBackend> backend) {
    // The old backend is handed back without a shutdown call.
    auto old = std::move(state().backend);
    state().backend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
    return old;
}

ScreenBackend& screen_backend() { return *state().backend; }

std::string screen_dump_line(int row) {
    std::string out;
    if (row < 0 || row >= SCREEN_ROWS) return out;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
        unsigned char c = state().buffer.cell(column, row).ch;
        // A zero character becomes a blank, so that each line keeps 80 characters.
        append_utf8(out, c == 0 ? U' ' : cp437_to_unicode(c));
    }
    return out;
}

std::string screen_dump_text() {
    std::string out;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        if (row) out += '\n';
        out += screen_dump_line(row);
    }
    return out;
}

unsigned char screen_attr_at(int column, int row) { return state().buffer.cell(column, row).attr; }

std::string screen_dump_colours() {
    std::string out;
    out.reserve(SCREEN_ROWS * (SCREEN_COLUMNS * 2 + 1));
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        if (row) out += '\n';
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", state().buffer.cell(column, row).attr);
            out += hex;
        }
    }
    return out;
}

}  // namespace platform
