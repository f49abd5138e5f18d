// A technician's walk through the real programmer on a real (pseudo-)terminal,
// set up as script/run does: the simulated radio on its own pseudo-terminal
// with a copy of the sample image, the programmer pointed at it by PROG_PORT.
// From the main menu: read the radio, save the data set in a data file, read
// that file back and write it into the radio. The data file then holds the
// sample's channels and the radio's memory is what it was. Leaving with a
// data set that no file holds asks first.
//
// Options are chosen as a user does: the arrow keys move the highlight of the
// menu to the option, Enter takes it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/radiosim_process.h"
#include "vterm_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::VtermHarness;

const std::string kSamples = std::string(ZAF_SOURCE_DIR) + "/resources/samples";
constexpr int kLinkMs = 15000;  // a read or write of the radio, with its wait messages

int row_of(const VtermHarness& term, const std::string& text) {
    for (int row = 0; row < 25; ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return -1;
}

// Screen column of the text in the row; the line box characters take several
// bytes each in the row's UTF-8.
int column_of(const VtermHarness& term, int row, const std::string& text) {
    const std::string line = term.row_text(row);
    const auto at = line.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

bool title_is(const VtermHarness& term, const std::string& name) {
    return term.row_text(0).find(name) != std::string::npos;
}

// The row of the highlighted option of the menu box whose options start at
// `column`: its background differs from that of the box's side line.
int highlighted_row(const VtermHarness& term, int column) {
    for (int row = 0; row < 25; ++row) {
        const auto side = term.cell(column - 2, row);
        if (side.text == "\u2502" && term.cell(column, row).bg != side.bg) return row;
    }
    return -1;
}

// Moves the highlight to the option with the arrow keys and takes it with Enter.
::testing::AssertionResult choose(VtermHarness& term, const std::string& option) {
    int target = -1;
    int column = -1;
    const bool shown = term.wait_until([&] {
        target = row_of(term, option);
        column = target < 0 ? -1 : column_of(term, target, option);
        return target >= 0 && highlighted_row(term, column) >= 0;
    });
    if (!shown) return ::testing::AssertionFailure() << "no option \"" << option << "\":\n" << term.screen_text();
    for (int moves = 0; moves < 20; ++moves) {
        int current = -1;
        if (!term.wait_until([&] { return (current = highlighted_row(term, column)) >= 0; }, 3000))
            return ::testing::AssertionFailure() << "no highlighted option:\n" << term.screen_text();
        if (current == target) {
            term.send_key("Enter");
            return ::testing::AssertionSuccess();
        }
        term.send_key(current < target ? "Down" : "Up");
        if (!term.wait_until([&] {
                const int now = highlighted_row(term, column);
                return now >= 0 && now != current;
            }, 3000))
            return ::testing::AssertionFailure() << "the highlight did not move:\n" << term.screen_text();
    }
    return ::testing::AssertionFailure() << "cannot reach \"" << option << "\":\n" << term.screen_text();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a data file's block "@<letter>" up to the next block heading,
// line ends without their carriage returns.
std::vector<std::string> data_block(const std::string& text, char letter) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() == 2 && line[0] == '@') inside = line[1] == letter;
        else if (line.rfind(" --", 0) == 0) inside = false;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

// What a program prints on its standard output, started with an argument
// vector and one more environment entry.
std::string output_of(const std::vector<std::string>& argv, const std::string& env_entry) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::putenv(const_cast<char*>(env_entry.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return text;
}

// The channel table of a data file as the command-line tool shows it: the
// lines from "Channels" to the next empty line.
std::string shown_channels(const std::string& system, const std::string& data_file) {
    const std::string text = output_of({e2e::bin_path("zaftool"), "show", data_file}, "SYSTEM=" + system);
    const auto from = text.find("Channels (");
    if (from == std::string::npos) return "(no channel table in: " + text + ")";
    return text.substr(from, text.find("\n\n", from) - from);
}

// The workshop of script/run, in temporary directories: the package's
// resources as the system directory, a home, working and data directory,
// and the simulated radio on a copy of the sample image.
struct Workshop {
    test_support::TempDir root;
    std::string system = root.path() + "/system/";
    std::string data = root.path() + "/data/";
    std::string image = root.file("radio.bin");
    test_support::RadiosimProcess radio;

    Workshop() {
        fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", system, fs::copy_options::recursive);
        fs::create_directory(root.file("home"));
        fs::create_directory(root.file("work"));
        fs::create_directory(data);
        fs::copy_file(kSamples + "/WORKS12.BIN", image);
        // An old time stamp, so that a write of unchanged bytes still shows.
        fs::last_write_time(image, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    }

    ::testing::AssertionResult start(VtermHarness& term) {
        if (!radio.start(image)) return ::testing::AssertionFailure() << radio.error();
        if (!term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                        {"PROG_PORT=" + radio.slave_path(), "HOME=" + root.file("home"),
                         "WORKING=" + root.file("work") + "/", "DATAFILE=" + data, "SYSTEM=" + system}))
            return ::testing::AssertionFailure() << "the programmer did not start";
        if (!term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "Programme a radio") > 0; }))
            return ::testing::AssertionFailure() << "no main menu:\n" << term.screen_text();
        return ::testing::AssertionSuccess();
    }
};

// From the main menu to the data menu, and the radio read there.
void read_the_radio(VtermHarness& term) {
    ASSERT_TRUE(choose(term, "Programme a radio"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data menu"); })) << term.screen_text();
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

TEST(WalkE2e, ReadSaveReadBackAndWriteTheRadio) {
    Workshop shop;
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    const auto image_written_before = fs::last_write_time(shop.image);

    read_the_radio(term);
    if (HasFatalFailure()) return;

    // Save it as a data file: the directory has none yet, so the name is typed.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Data files on disk"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Disk menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Save the data set in a data file"));
    ASSERT_TRUE(term.wait_for_text("The data set is saved in this file.")) << term.screen_text();
    term.send("WALK");
    ASSERT_TRUE(term.wait_for_text("File name:  WALK")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as WALK.ZAF"); })) << term.screen_text();
    EXPECT_NE(term.row_text(24).find(" WALK.ZAF  "), std::string::npos) << term.row_text(24);
    EXPECT_EQ(term.row_text(24).find("*"), std::string::npos) << term.row_text(24);
    const std::string saved = shop.data + "WALK.ZAF";
    ASSERT_TRUE(fs::exists(saved));

    // Read it back: the list shows it and the name is offered.
    ASSERT_TRUE(choose(term, "Read a data file"));
    ASSERT_TRUE(term.wait_for_text("The file replaces the data set.")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("WALK.ZAF")) << term.screen_text();
    EXPECT_GE(row_of(term, "File name:  WALK "), 0) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data file WALK.ZAF read: 6 channels, 146-174 MHz"); }))
        << term.screen_text();

    // Write it into the radio, with the radio's own identity.
    ASSERT_TRUE(choose(term, "Back to the programmer menu"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Write the radio"));
    ASSERT_TRUE(term.wait_for_text("F10: write   F8: throw the changes away")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("12312")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio written: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();

    // Everything is saved: the program ends without a question.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(term.restore_problems(), "");

    // The data file holds the sample's channels, offsets and signalling modes.
    const std::string file = read_file(saved);
    const std::string sample = read_file(kSamples + "/WORKS12.ZAF");
    for (char block : {'C', 'O', 'M'}) {
        EXPECT_FALSE(data_block(file, block).empty()) << block;
        EXPECT_EQ(data_block(file, block), data_block(sample, block)) << "block @" << block;
    }
    const std::string channels = shown_channels(shop.system, saved);
    EXPECT_NE(channels.find("Channels (6)"), std::string::npos) << channels;
    EXPECT_EQ(channels, shown_channels(shop.system, shop.system + "samples/WORKS12.ZAF"));

    // The radio was written, and its memory is byte for byte the sample's.
    EXPECT_GT(fs::last_write_time(shop.image), image_written_before);
    EXPECT_EQ(read_file(shop.image), read_file(kSamples + "/WORKS12.BIN"));
}

TEST(WalkE2e, LeavingWithUnsavedDataAsksFirst) {
    Workshop shop;
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;

    // Back to the main menu from the programmer menu: the first question.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Back to the main menu"));
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    term.send("n");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "is not saved in a data file") < 0; }))
        << term.screen_text();

    // Leaving the program asks again; the program is still there meanwhile.
    ASSERT_TRUE(choose(term, "Leave the program"));
    ASSERT_TRUE(term.wait_for_text("Data set not saved")) << term.screen_text();
    int status = -1;
    EXPECT_FALSE(term.wait_exit(300, &status));
    term.send("n");
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(term.restore_problems(), "");
    EXPECT_TRUE(fs::is_empty(shop.data));
    EXPECT_EQ(read_file(shop.image), read_file(kSamples + "/WORKS12.BIN"));
}

// The channel screen in the real programmer: delete a channel, add one,
// change a receive frequency so that the transmit frequency follows, keep it
// with F10; the data menu then asks to save, the data file holds the channels
// as edited, and the radio written with it reads back to the same data file.
TEST(WalkE2e, EditTheChannelsSaveAndWrite) {
    Workshop shop;
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(choose(term, "Edit the data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Channels"));
    ASSERT_TRUE(term.wait_for_text("(this channel)")) << term.screen_text();
    ASSERT_GE(row_of(term, " 6  169.00000"), 0) << term.screen_text();

    // Channel 6 goes: the sample has the 6 channels this radio holds.
    term.send_key("F3");
    term.send("6");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text(" 6  (this channel)")) << term.screen_text();
    term.send_key("F6");
    ASSERT_TRUE(term.wait_for_text("Delete channel 6")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(term.wait_for_text(" 5  (this channel)")) << term.screen_text();

    // A new channel 7, on the settings of channel 5.
    term.send_key("Up");
    term.send_key("F3");
    term.send("7");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text(" 7  (new channel)")) << term.screen_text();

    // Channel 1 (this keeps channel 7): Rx 156.0125 -> 157.0125, Tx follows.
    term.send_key("Up");
    term.send_key("F3");
    term.send("1");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text(" 7  148.01500 148.01500")) << term.screen_text();
    term.send_key("Down");
    term.send("157.0125");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("161.61250 MHz")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();

    // Back in the data menu: the question, and the data file written.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(term.wait_for_text("The data set is saved in this file.")) << term.screen_text();
    term.send_key("F3");
    term.send("EDITED");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as EDITED.ZAF"); })) << term.screen_text();
    const std::string saved = shop.data + "EDITED.ZAF";
    ASSERT_TRUE(fs::exists(saved)) << term.screen_text();

    const std::string channels = shown_channels(shop.system, saved);
    EXPECT_NE(channels.find("Channels (6)"), std::string::npos) << channels;
    EXPECT_NE(channels.find("   1  157.01250  161.61250  +4.60000"), std::string::npos) << channels;
    EXPECT_NE(channels.find("   7  148.01500  148.01500"), std::string::npos) << channels;
    EXPECT_EQ(channels.find("   6  "), std::string::npos) << channels;

    // Written to the radio, the image reads back to the same data file.
    ASSERT_TRUE(choose(term, "Write the radio"));
    ASSERT_TRUE(term.wait_for_text("F10: write   F8: throw the changes away")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio written: 6 channels") && row_of(term, "Writing") < 0; },
                                kLinkMs))
        << term.screen_text();
    const std::string decoded = shop.root.file("decoded.ZAF");
    output_of({e2e::bin_path("zaftool"), "decode", shop.image, decoded}, "SYSTEM=" + shop.system);
    EXPECT_EQ(read_file(decoded), read_file(saved));

    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_EQ(term.restore_problems(), "");
}

// Made to end with a data set that no file holds (SIGTERM, SIGHUP, the
// terminal closed under it), the programmer keeps it in a data file of the
// working directory, says so in mmi.log, and names the file on the title
// line of the next start, once. Nothing unsaved: nothing is written.
TEST(WalkE2e, UnsavedDataOutlivesTheEndOfTheProgram) {
    struct Case {
        const char* name;
        std::function<void(VtermHarness&)> end;
    };
    const Case cases[] = {
        {"SIGTERM", [](VtermHarness& term) { term.kill(SIGTERM); }},
        {"SIGHUP", [](VtermHarness& term) { term.kill(SIGHUP); }},
        {"terminal closed", [](VtermHarness& term) { term.hang_up(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workshop shop;
        const std::string kept = shop.root.file("work") + "/RECOVER.ZAF";
        {
            VtermHarness term;
            ASSERT_TRUE(shop.start(term));
            read_the_radio(term);
            if (HasFatalFailure()) return;
            c.end(term);
            int status = -1;
            ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
        }
        ASSERT_TRUE(fs::exists(kept));
        EXPECT_EQ(data_block(read_file(kept), 'C'), data_block(read_file(kSamples + "/WORKS12.ZAF"), 'C'));
        EXPECT_NE(read_file(shop.root.file("work") + "/mmi.log").find("Unsaved data set kept in " + kept),
                  std::string::npos);

        // The next start names the file; the one after does not. Leaving
        // with nothing unsaved keeps nothing.
        for (int start = 0; start < 2; ++start) {
            fs::last_write_time(kept, fs::file_time_type::clock::now() - std::chrono::hours(1));
            const auto written = fs::last_write_time(kept);
            VtermHarness term;
            ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                                   {"PROG_PORT=" + shop.radio.slave_path(), "HOME=" + shop.root.file("home"),
                                    "WORKING=" + shop.root.file("work") + "/", "DATAFILE=" + shop.data,
                                    "SYSTEM=" + shop.system}));
            ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Programme a radio") > 0; })) << term.screen_text();
            const bool named = term.row_text(0).find("Unsaved data of the last run kept in") != std::string::npos;
            EXPECT_EQ(named, start == 0) << term.row_text(0);
            term.kill(SIGTERM);
            int status = -1;
            ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
            EXPECT_EQ(fs::last_write_time(kept), written);
        }
    }
}

}  // namespace
