// What the end-to-end tests share: finding text on the terminal's screen,
// choosing menu options as a user does, the package copied into temporary
// directories, the programmer started in them, the walks through its menus
// that several tests take, and the command-line tool run on what they saved.
//
// Options are chosen as a user does: the arrow keys move the highlight of the
// menu to the option, Enter takes it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/radiosim_process.h"
#include "vterm_harness.h"

namespace e2e {

// A read or write of the radio, with its wait messages.
constexpr int kLinkMs = 15000;

// Row (0-based) of the first screen line holding the text, -1 when none.
int row_of(const VtermHarness& term, const std::string& text);
// Screen column of the text in the row, -1 when it is not there; the line
// box characters take several bytes each in the row's UTF-8.
int column_of(const VtermHarness& term, int row, const std::string& text);
// The frame's title line holds the name.
bool title_is(const VtermHarness& term, const std::string& name);
// The row of the highlighted option of the menu box whose options start at
// `column`: its background differs from that of the box's side line.
int highlighted_row(const VtermHarness& term, int column);
// Moves the highlight to the option with the arrow keys and takes it with Enter.
::testing::AssertionResult choose(VtermHarness& term, const std::string& option);

// All the bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Runs zaftool of the build with SYSTEM naming the system directory, in the
// test's environment otherwise.
test_support::ProgramResult zaftool(const std::vector<std::string>& args, const std::string& system);

// The package's resources copied into a fresh directory, used as the system
// directory, the home and (for env()) the working and data directory.
struct Package {
    test_support::TempDir dir;
    Package();
    std::string system() const { return dir.path() + "/"; }
    std::vector<std::string> env() const;
    // The programmer started on one frame (FIRST_FRAME), as its batch files do.
    std::vector<std::string> frame_env(const std::string& first_frame) const;
    // Puts a file of the text into the package (a path below it).
    void write(const std::string& relative, const std::string& text) const;
};

// The workshop of script/run, in temporary directories: the package's
// resources as the system directory, a home, working and data directory, and
// a copy of the sample image for the simulated radio, started with the
// programmer when the workshop has a radio.
struct Workshop {
    enum class Radio { none, sample };

    test_support::TempDir root;
    std::string system = root.path() + "/system/";
    std::string data = root.path() + "/data/";
    std::string image = root.file("radio.bin");
    test_support::RadiosimProcess radio;

    explicit Workshop(Radio with = Radio::none);
    // Starts the programmer (with the extra NAME=value entries) and waits for its main menu.
    ::testing::AssertionResult start(VtermHarness& term, const std::vector<std::string>& extra_env = {});

private:
    Radio with_;
};

// Walks a test takes, each asserting every frame on its way.
// From the programmer menu to the data menu.
void to_data_menu(VtermHarness& term);
// From the main menu to the data menu, and the radio read there.
void read_the_radio(VtermHarness& term);
// From the main menu through the disk menu, where the data file is read by
// its name (without ".ZAF"), to the data menu.
void read_data_file(VtermHarness& term, const std::string& name);
// From the data menu to the edit menu, and its option taken.
void edit(VtermHarness& term, const std::string& option);
// From the edit menu back to the data menu, which asks to save the changed
// data set: saved under a new name (without ".ZAF").
void save_when_asked(VtermHarness& term, const std::string& name);
// From the data menu out of the program, which ends normally and gives the
// terminal back.
void leave_the_program(VtermHarness& term);

}  // namespace e2e
