/*
 * Drives the programmer through a terminal harness by reading the screen back: rows are searched
 * for text, cell colours reveal the highlighted option, and keys are sent only once the expected
 * frame shows. The menu walks are built on choose(), which itself rests on row_of(), column_of()
 * and highlighted_row(). Package and Workshop prepare temporary directories with a copy of the
 * resources, so what the programmer saves there leaves the source tree alone. A walk starts from
 * the frame where the previous one ended, so their order in a test matters.
 */
#include "e2e_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The wait for the programmer's main menu at its start.
constexpr int kStartMs = 15000;

std::vector<std::string> inherited_environment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    return env;
}

// Recursive, because subdirectories such as samples/ are needed too. The target may exist already
// (Package) or is created by the copy (Workshop). A failed copy throws.
void copy_resources(const std::string& to) {
    fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", to, fs::copy_options::recursive);
}

}  // namespace

// Searches from the top and returns the first match, so a text that also stands in a higher row,
// the title line included, hides the lower one.
int row_of(const VtermHarness& term, const std::string& text) {
    for (int row = 0; row < 25; ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return -1;
}

int column_of(const VtermHarness& term, int row, const std::string& text) {
    const std::string line = term.row_text(row);
    const auto at = line.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). For a row starting "│
    // Edit", find() gives byte 4, as the line character takes three bytes; only its first byte and
    // the blank count, so the column is 2. This holds while each character fills one cell.
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

bool title_is(const VtermHarness& term, const std::string& name) {
    return term.row_text(0).find(name) != std::string::npos;
}

// Expects the box's side line two columns left of the option text, with one cell between them.
// Rows without that line are passed over, so coloured text outside the box is not taken for the
// highlight. `column` must be at least 2.
int highlighted_row(const VtermHarness& term, int column) {
    for (int row = 0; row < 25; ++row) {
        const auto side = term.cell(column - 2, row);
        if (side.text == "\u2502" && term.cell(column, row).bg != side.bg) return row;
    }
    return -1;
}

::testing::AssertionResult choose(VtermHarness& term, const std::string& option) {
    int target = -1;
    int column = -1;
    const bool shown = term.wait_until([&] {
        // Looked up afresh on each poll, since the menu may still be painting; the option's row
        // and the highlight must both be there before the values are used.
        target = row_of(term, option);
        column = target < 0 ? -1 : column_of(term, target, option);
        return target >= 0 && highlighted_row(term, column) >= 0;
    });
    if (!shown) return ::testing::AssertionFailure() << "no option \"" << option << "\":\n" << term.screen_text();
    // Bounds the walk so that a highlight that never arrives ends in a failure. With the highlight
    // on row 7 and the option on row 9, two passes send Down and the third sends Enter.
    for (int moves = 0; moves < 20; ++moves) {
        int current = -1;
        if (!term.wait_until([&] { return (current = highlighted_row(term, column)) >= 0; }, 3000))
            return ::testing::AssertionFailure() << "no highlighted option:\n" << term.screen_text();
        if (current == target) {
            term.send_key("Enter");
            return ::testing::AssertionSuccess();
        }
        term.send_key(current < target ? "Down" : "Up");
        // Waits until the highlight has left its old row. Otherwise the next pass could read the
        // old position, send a second key and overshoot the option.
        if (!term.wait_until(
                [&] {
                    const int now = highlighted_row(term, column);
                    return now >= 0 && now != current;
                },
                3000))
            return ::testing::AssertionFailure() << "the highlight did not move:\n" << term.screen_text();
    }
    return ::testing::AssertionFailure() << "cannot reach \"" << option << "\":\n" << term.screen_text();
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

test_support::ProgramResult zaftool(const std::vector<std::string>& args, const std::string& system) {
    test_support::ProgramCall call;
    call.program = bin_path("zaftool");
    call.args = args;
    call.env = inherited_environment();
    call.env.push_back("SYSTEM=" + system);
    return test_support::run_program(call);
}

Package::Package() { copy_resources(dir.path()); }

std::vector<std::string> Package::env() const {
    return {"SYSTEM=" + system(), "HOME=" + dir.path(), "WORKING=" + system(), "DATAFILE=" + system()};
}

std::vector<std::string> Package::frame_env(const std::string& first_frame) const {
    return {"SYSTEM=" + system(), "HOME=" + dir.path(), "FIRST_FRAME=" + first_frame};
}

void Package::write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir.path() + "/" + relative, std::ios::binary | std::ios::trunc) << text;
}

Workshop::Workshop(Radio with) : with_(with) {
    // Comes first, as the sample image is copied out of this fresh system directory below.
    copy_resources(system);
    fs::create_directory(root.file("home"));
    fs::create_directory(root.file("work"));
    fs::create_directory(data);
    fs::copy_file(system + "samples/WORKS12.BIN", image);
    // An old time stamp, so that a write of unchanged bytes still shows.
    fs::last_write_time(image, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
}

::testing::AssertionResult Workshop::start(VtermHarness& term, const std::vector<std::string>& extra_env) {
    std::vector<std::string> env = {
        "HOME=" + root.file("home"), "WORKING=" + root.file("work") + "/", "DATAFILE=" + data, "SYSTEM=" + system};
    // The simulated radio has to run before the programmer, whose PROG_PORT takes the path the
    // simulator provides.
    if (with_ == Radio::sample) {
        if (!radio.start(image)) return ::testing::AssertionFailure() << radio.error();
        env.push_back("PROG_PORT=" + radio.slave_path());
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    if (!term.start({bin_path("ZAF__KOR")}, "xterm-256color", env))
        return ::testing::AssertionFailure() << "the programmer did not start";
    if (!term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "Programme a radio") > 0; },
                         kStartMs))
        return ::testing::AssertionFailure() << "no main menu:\n" << term.screen_text();
    return ::testing::AssertionSuccess();
}

// Waiting for the title first keeps choose() from acting on the menu of the frame before.
void to_data_menu(VtermHarness& term) {
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data menu"); })) << term.screen_text();
}

void read_the_radio(VtermHarness& term) {
    ASSERT_TRUE(choose(term, "Programme a radio"));
    to_data_menu(term);
    // A failed ASSERT in to_data_menu() returns only from that function, so the walk has to stop
    // here itself. Tests that call these walks need the same check.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(choose(term, "Read the radio"));
    ASSERT_TRUE(term.wait_for_text("Reading replaces the data set")) << term.screen_text();
    term.send_key("Enter");
    // Back in the data menu, with no error box over it; the title line says
    // what was read until the next key.
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio read: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();
    ASSERT_GT(row_of(term, "Read the radio"), 0) << term.screen_text();
    // The footer marks a data set that no data file holds.
    EXPECT_NE(term.row_text(24).find("*not saved  "), std::string::npos) << term.row_text(24);
}

void read_data_file(VtermHarness& term, const std::string& name) {
    ASSERT_TRUE(choose(term, "Programme a radio"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Data files on disk"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Disk menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Read a data file"));
    ASSERT_TRUE(term.wait_for_text("The file replaces the data set.")) << term.screen_text();
    // The name must be listed before it is typed, and its echo in the entry field is awaited
    // before Enter, so that Enter does not overtake the typing.
    ASSERT_TRUE(term.wait_for_text(name + ".ZAF")) << term.screen_text();
    term.send(name);
    ASSERT_TRUE(term.wait_for_text("File name:  " + name)) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data file " + name + ".ZAF read:"); }))
        << term.screen_text();
    // The data menu is reached from the programmer menu, so the disk menu is left first.
    ASSERT_TRUE(choose(term, "Back to the programmer menu"));
    to_data_menu(term);
}

void edit(VtermHarness& term, const std::string& option) {
    ASSERT_TRUE(choose(term, "Edit the data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, option));
}

// Relies on Esc bringing up the save question, which needs a data set with unsaved changes;
// without them the first wait fails.
void save_when_asked(VtermHarness& term, const std::string& name) {
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "The data set is saved in this file.") >= 0; }))
        << term.screen_text();
    term.send_key("F3");
    term.send(name);
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as " + name + ".ZAF"); })) << term.screen_text();
}

// Each Esc waits for the title of the menu it leads to, so the second is not sent to the frame
// being left. No save question is answered here, so the data set should be saved before.
void leave_the_program(VtermHarness& term) {
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(term.restore_problems(), "");
}

}  // namespace e2e
