// A technician's walk through the real programmer on a real (pseudo-)terminal,
// set up as script/run does: the simulated radio on its own pseudo-terminal
// with a copy of the sample image, the programmer pointed at it by PROG_PORT.
// From the main menu: read the radio, save the data set in a data file, read
// that file back and write it into the radio. The data file then holds the
// sample's channels and the radio's memory is what it was. Leaving with a
// data set that no file holds asks first.
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

const std::string kSamples = std::string(ZAF_SOURCE_DIR) + "/resources/samples";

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

// The channel table of a data file as the command-line tool shows it: the
// lines from "Channels" to the next empty line.
std::string shown_channels(const std::string& system, const std::string& data_file) {
    const std::string text = zaftool({"show", data_file}, system).out;
    const auto from = text.find("Channels (");
    if (from == std::string::npos) return "(no channel table in: " + text + ")";
    return text.substr(from, text.find("\n\n", from) - from);
}

TEST(WalkE2e, ReadSaveReadBackAndWriteTheRadio) {
    Workshop shop(Workshop::Radio::sample);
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
    ASSERT_TRUE(term.wait_for_text("Write the radio?")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(
        term.wait_until([&] { return title_is(term, "Radio written and verified: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();

    // Everything is saved: the program ends without a question.
    leave_the_program(term);
    if (HasFatalFailure()) return;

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
    Workshop shop(Workshop::Radio::sample);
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
    ASSERT_TRUE(term.wait_until([&] {
        return title_is(term, "Main menu") && row_of(term, "is not saved in a data file") < 0;
    })) << term.screen_text();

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
    Workshop shop(Workshop::Radio::sample);
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;

    edit(term, "Channels");
    if (HasFatalFailure()) return;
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
    save_when_asked(term, "EDITED");
    if (HasFatalFailure()) return;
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
    // The channels edited since the radio was read are listed first.
    ASSERT_TRUE(term.wait_for_text("channel 1: Rx ")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(term.wait_until(
        [&] { return title_is(term, "Radio written and verified: 6 channels") && row_of(term, "Writing") < 0; },
        kLinkMs))
        << term.screen_text();
    const std::string decoded = shop.root.file("decoded.ZAF");
    zaftool({"decode", shop.image, decoded}, shop.system);
    EXPECT_EQ(read_file(decoded), read_file(saved));

    leave_the_program(term);
}

// Between two transfers of the programmer, the technician checks the radio
// with zaftool on the same port; the programmer then reads it again.
TEST(WalkE2e, ZaftoolUsesThePortBetweenTwoTransfers) {
    Workshop shop(Workshop::Radio::sample);
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;

    test_support::ProgramCall call;
    call.program = e2e::bin_path("zaftool");
    call.args = {"read", "--port", shop.radio.slave_path(), shop.root.file("checked.ZAF")};
    call.env = {"SYSTEM=" + shop.system, "HOME=" + shop.root.file("home"), "WORKING=" + shop.root.file("work") + "/"};
    const test_support::ProgramResult checked = test_support::run_program(call);
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(shown_channels(shop.system, shop.root.file("checked.ZAF")),
              shown_channels(shop.system, shop.system + "samples/WORKS12.ZAF"));

    ASSERT_TRUE(choose(term, "Read the radio"));
    ASSERT_TRUE(term.wait_for_text("Save it in a data file first?")) << term.screen_text();
    term.send("n");
    ASSERT_TRUE(term.wait_for_text("Reading replaces the data set")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio read: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();
    term.kill(SIGTERM);
    ASSERT_TRUE(term.wait_exit(10000, nullptr)) << term.screen_text();
}

// Made to end with a data set that no file holds (SIGTERM, SIGHUP, the
// terminal closed under it), the programmer keeps it in a data file of the
// data directory, says so in mmi.log, and names the file on the title line
// of the next start, once, as "Read a data file" lists it, where it is then
// read. Nothing unsaved: nothing is written.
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
        Workshop shop(Workshop::Radio::sample);
        const std::string kept = shop.data + "RECOVER.ZAF";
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
            ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")},
                                   "xterm-256color",
                                   {"PROG_PORT=" + shop.radio.slave_path(),
                                    "HOME=" + shop.root.file("home"),
                                    "WORKING=" + shop.root.file("work") + "/",
                                    "DATAFILE=" + shop.data,
                                    "SYSTEM=" + shop.system}));
            // The title line names the file, whole, instead of the menu's title.
            ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Programme a radio") > 0; })) << term.screen_text();
            const bool named = term.row_text(0).find(
                                   "Unsaved data of the last run kept as RECOVER.ZAF: Read a data file to load it") !=
                               std::string::npos;
            EXPECT_EQ(named, start == 0) << term.row_text(0);
            if (start == 0 && &c == &cases[0]) {
                read_data_file(term, "RECOVER");
                if (HasFatalFailure()) return;
            }
            term.kill(SIGTERM);
            int status = -1;
            ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
            EXPECT_EQ(fs::last_write_time(kept), written);
        }
    }
}

// Without its data directory the programmer keeps the file in the working
// directory; a path of it that does not fit the title line keeps its end,
// the file's own name.
TEST(WalkE2e, ALongWorkingDirectoryStillShowsTheRecoveryFileName) {
    Workshop shop(Workshop::Radio::sample);
    const std::string work = shop.root.file("a-working-directory-with-a-name-long-enough-to-overflow") + "/";
    const std::string no_data = shop.root.file("no-data-directory") + "/";
    fs::create_directory(work);
    {
        VtermHarness term;
        ASSERT_TRUE(shop.start(term, {"WORKING=" + work, "DATAFILE=" + no_data}));
        read_the_radio(term);
        if (HasFatalFailure()) return;
        term.kill(SIGTERM);
        ASSERT_TRUE(term.wait_exit(10000, nullptr)) << term.screen_text();
    }
    ASSERT_TRUE(fs::exists(work + "RECOVER.ZAF"));
    ASSERT_GT(("Unsaved data of the last run kept in " + work + "RECOVER.ZAF").size(), 80u);
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")},
                           "xterm-256color",
                           {"PROG_PORT=" + shop.radio.slave_path(),
                            "HOME=" + shop.root.file("home"),
                            "WORKING=" + work,
                            "DATAFILE=" + no_data,
                            "SYSTEM=" + shop.system}));
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Programme a radio") > 0; })) << term.screen_text();
    const std::string title = term.row_text(0);
    EXPECT_EQ(title.rfind("Unsaved data of the last run kept in ...", 0), 0u) << title;
    EXPECT_NE(title.find("-to-overflow/RECOVER.ZAF"), std::string::npos) << title;
    term.kill(SIGTERM);
    ASSERT_TRUE(term.wait_exit(10000, nullptr)) << term.screen_text();
}

// A recovery file of an earlier run that is still there is not replaced: the
// next one takes the next free name.
TEST(WalkE2e, AnEarlierRecoveryFileIsKept) {
    Workshop shop(Workshop::Radio::sample);
    const std::string earlier = shop.data + "RECOVER.ZAF";
    { std::ofstream(earlier) << "earlier run"; }
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;
    term.kill(SIGTERM);
    int status = -1;
    ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
    EXPECT_EQ(read_file(earlier), "earlier run");
    const std::string next = shop.data + "RECOVER1.ZAF";
    ASSERT_TRUE(fs::exists(next));
    EXPECT_EQ(data_block(read_file(next), 'C'), data_block(read_file(kSamples + "/WORKS12.ZAF"), 'C'));
}

}  // namespace
