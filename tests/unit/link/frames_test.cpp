// The link frames against the radio simulator, on the headless screen: every
// picture the screen shows is recorded, so the boxes that open and close
// within a handler (errors, messages, the wait window with its progress) can
// be checked afterwards. The error file of the programmer's module is a
// fixture whose boxes are headed "Error N" and show their substitution.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "link/backup.h"
#include "link/port.h"
#include "link/protocol.h"
#include "link_fixture.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "radio/radio_data.h"
#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"
#include "radio/memory_calc.h"
#include "radio/state.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/engine_reset.h"
#include "support/other_user.h"

namespace fs = std::filesystem;
using test_support::RadioImage;

namespace {

// One list for the whole test program, filled by the screen backend and read by the tests. It
// outlives each backend, so whoever wants a fresh start has to clear it.
std::vector<std::string>& pictures() {
    static std::vector<std::string> shown;
    return shown;
}

// Keeps the text of every picture the screen shows.
class RecordingBackend final : public platform::ScreenBackend {
public:
    // The text comes from the screen dump and not from the buffer passed in. Pictures are appended
    // in the order shown, so comparing two indices tells which came first.
    void present(const platform::ScreenBuffer&) override { pictures().push_back(platform::screen_dump_text()); }
    void shutdown() override {}
};

const char* const kErrorFixture =
    "@25\n Error 25 \nOutside the model\n"
    "@30\n Error 30 \nNothing to write\n"
    "@33\n Error 33 \nToo large\n"
    "@330\n Error 330 \n%0\n"
    "@331\n Error 331 \nNot verified\n"
    "@334\n Error 334 \nDoes not fit\n"
    "@337\n Error 337 \nKind too high\n"
    "@338\n Error 338 \nKind not a digit\n"
    "@341\n Error 341 \nUnexpected answer\n"
    "@342\n Error 342 \nChecksum\n"
    "@343\n Error 343 \nKind 0\n"
    "@356\n Error 356 \nNot as written at byte %0: %1, %2\n"
    "@410\n Error 410 \nInconsistent\n";

// A file that is missing or short fails the test at the count, but the function still returns,
// with zeros where no bytes arrived.
RadioImage sample_image() {
    RadioImage image{};
    std::ifstream in(std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN", std::ios::binary);
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(in.gcount(), 512);
    return image;
}

// The starting image of the write tests: if the radio still holds 0xFF throughout afterwards,
// nothing was written to it.
RadioImage erased_image() {
    RadioImage image;
    image.fill(0xFF);
    return image;
}

// Encodes the global data set as it stands at this moment. Tests call it before a write to get the
// expected image, and again afterwards to see whether the data set has changed.
RadioImage encoded(std::uint8_t identity = 0) {
    RadioImage image{};
    EXPECT_EQ(radio_image_encode(identity, 1, image), 0);
    return image;
}

bool holds_defaults() {
    const RadioData& d = radio_data();
    return d.channel_count == 0 && d.tx_offset_count == 0 && d.mode_count == 0 && d.band == 1 && d.level_index == 1 &&
           d.pair_index == 1 && d.fp13_b67 == 2 && d.class_summary == 2;
}

class FramesTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        const std::string resources = std::string(ZAF_SOURCE_DIR) + "/resources/";
        fs::create_directories(dir.path() + "/zafkor/error");
        std::ofstream(dir.file("zafkor/error/zafkor.e"), std::ios::binary) << kErrorFixture;
        test_support::reset_engine_state();
        mmi_put_directory(DIR_SYSTEM, resources);
        // The temporary directory comes before the resources, so the fixture's error file is found
        // ahead of the package's own. Frames, which the fixture does not hold, still come from the
        // resources.
        mmi_put_directory(DIR_INTERACT, dir.path() + "/;" + resources);
        mmi_put_directory(DIR_WORKING, dir.path() + "/");
        mmi_run_flags().debug = 1;  // a box that cannot be shown reports and returns
        platform::set_screen_backend(std::make_unique<RecordingBackend>());
        // Any key wait closes its box at once: no frame here asks a question.
        for (int i = 0; i < 64; ++i) keys_.push(platform::Key{27, platform::scan::Esc});
        platform::set_key_source(&keys_);
        // The list is static and would otherwise still hold the pictures of the test before.
        pictures().clear();
    }
    void TearDown() override {
        test_support::reset_engine_state();
        LinkTest::TearDown();
    }

    // The first picture that shows `text`, or -1.
    static int first_showing(const std::string& text) {
        // The answer -1 is smaller than a real index. In a check that A comes before B, a missing
        // B fails, but a missing A would pass, so A needs a check of its own where that matters.
        const auto& all = pictures();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // True if the text was on the screen at some moment since the last clear, even if its box has
    // long been closed.
    static bool shown(const std::string& text) { return first_showing(text) >= 0; }
    // Counts pictures, not occurrences: a box that stays up through three redraws counts three
    // times, and a text twice in one picture counts once.
    static int pictures_showing(const std::string& text) {
        return static_cast<int>(std::count_if(pictures().begin(), pictures().end(), [&](const std::string& p) {
            return p.find(text) != std::string::npos;
        }));
    }
    // Asks for each window number in turn, so a window left open by a handler is found whichever
    // number it got.
    static bool no_window_left() {
        for (int i = 0; i < MMI_WINDOWS; ++i) {
            int exists = 0;
            mmi_window_exists(i, exists);
            if (exists) return false;
        }
        return true;
    }
    // ASSERT_EQ leaves only this helper when it fails; the calling test goes on and fails at its
    // next checks.
    void load_download_frame() { ASSERT_EQ(mmi_parse_frame("zafkor\\download"), 0); }

    platform::ScriptedKeySource keys_;
};

// ---- Reading the radio -----------------------------------------------------

TEST_F(FramesTest, UploadDecodesTheSampleRadioWithProgress) {
    start(sample_image());
    EXPECT_EQ(upload_handler(event::BEFORE), 0);  // only SAVE talks to the radio
    EXPECT_EQ(upload_handler(event::SAVE), 0);

    EXPECT_EQ(radio_data().channel_count, 6);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    EXPECT_FALSE(shown("Error "));
    EXPECT_EQ(mmi_get_status_notice(), "Radio read: 6 channels, 146-174 MHz");
    // The wait window counts up as the bytes arrive, then goes away.
    EXPECT_TRUE(shown("Reading the radio."));
    EXPECT_TRUE(shown("  0 of 512 bytes"));
    EXPECT_TRUE(shown(" 16 of 512 bytes"));
    EXPECT_LT(first_showing("256 of 512 bytes"), first_showing("512 of 512 bytes"));
    // The count moves in steps of 16 bytes, and 512 / 16 = 32. With the opening 0 there are 33
    // different texts, so at least 32 pictures means that the progress was really drawn along the
    // way.
    EXPECT_GE(pictures_showing(" of 512 bytes"), 32);
    EXPECT_FALSE(pictures().back().find("Reading the radio.") != std::string::npos);
    EXPECT_TRUE(no_window_left());
}

TEST_F(FramesTest, UploadOfKindZeroWarnsAndStillDecodes) {
    start(sample_image(), {"--kind", "0"});
    EXPECT_EQ(upload_handler(event::SAVE), 0);
    // Kind 0 gives a warning only: the box is shown, yet the result is 0 and the six channels
    // arrive.
    EXPECT_TRUE(shown("Error 343"));
    EXPECT_EQ(radio_data().channel_count, 6);
}

// Each failing read ends with its error box, result 1 and the defaults in the
// data set, which held the sample before.
TEST_F(FramesTest, FailedReadsLeaveTheDefaults) {
    // Filled by way of the global data set, which is why it is built before the cases run: the
    // sample is decoded, changed and encoded again.
    RadioImage seven{};
    {
        // The sample with a seventh channel: beyond this model.
        ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
        RadioData& d = radio_data();
        d.channels[6] = d.channels[5];
        // The copy gets the next number, so that it differs from channel six and the count of
        // seven is what is wrong with it. The image itself encodes without an error; the refusal
        // comes when it is read.
        d.channels[6].number = static_cast<std::uint8_t>(d.channels[5].number + 1);
        d.channel_count = 7;
        seven = encoded();
    }
    struct Case {
        const char* name;
        RadioImage image;
        std::vector<std::string> args;
        const char* error;
    };
    // The cases fail at different stages: at the kind, at the content of a complete image, and
    // while the bytes are still arriving.
    const std::vector<Case> cases = {
        {"kind 2", sample_image(), {"--kind", "2"}, "Error 337"},
        {"seven channels", seven, {}, "Error 25"},
        {"silent mid-transfer", sample_image(), {"--fault", "silent-from=100"}, "Error 330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case. Without this the defaults left by the case before would
        // satisfy the check even if this read had reset nothing.
        ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
        pictures().clear();
        start(c.image, c.args);
        EXPECT_EQ(upload_handler(event::SAVE), 1);
        EXPECT_TRUE(shown(c.error));
        EXPECT_TRUE(holds_defaults());
        EXPECT_EQ(menu_get_unsaved_data(), 0);
        EXPECT_EQ(mmi_get_status_notice(), "");
        EXPECT_TRUE(no_window_left());
        // The simulator and the port are closed before the next start, so that a case does not go
        // on talking to the radio of the one before.
        sim.stop();
        prog_port_reset();
    }
}

TEST_F(FramesTest, KindTwoStopsBeforeTheImageIsDecoded) {
    // An image that would not decode: were it decoded, 342 would show.
    RadioImage damaged = sample_image();
    // Inverting one byte spoils the checksum of the image, while the kind that the simulator
    // reports is set apart from it by the option.
    damaged[1] ^= 0xFF;
    start(damaged, {"--kind", "2"});
    EXPECT_EQ(upload_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 337"));
    EXPECT_FALSE(shown("Error 342"));
}

// The wait box is up as soon as the user starts the read, before the radio
// has answered anything; a radio that never answers then gets its 330 box
// once the wait box is gone.
TEST_F(FramesTest, WaitBoxComesBeforeThePresenceCheckAnswers) {
    start(sample_image(), {"--fault", "no-answer"});
    EXPECT_EQ(upload_handler(event::SAVE), 1);
    // Asserted first because a missing wait box would give -1, which the order check below would
    // accept.
    ASSERT_TRUE(shown("Reading the radio."));
    EXPECT_LT(first_showing("Reading the radio."), first_showing("Error 330"));
    EXPECT_FALSE(pictures().back().find("Reading the radio.") != std::string::npos);
    EXPECT_TRUE(no_window_left());
}

// With the package's own error file: the 330 box holds the reason and the
// advice once, with no empty line, whatever went wrong.
TEST_F(FramesTest, NoAnswerBoxSaysWhatWentWrong) {
    fs::remove(dir.file("zafkor/error/zafkor.e"));
    struct Case {
        const char* name;
        std::vector<std::string> args;  // empty: a device that does not exist
        std::string prog_port;          // set instead of the simulator when not empty
        const char* says;
    };
    const std::string missing = dir.file("no-such-tty");
    const Case cases[] = {
        {"silent", {"--fault", "no-answer"}, "", "The radio does not answer."},
        {"hang-up", {"--fault", "hangup=100"}, "", "after 100 of 512 bytes had arrived"},
        {"missing device", {}, missing, "There is no serial device"},
        {"missing device points to the list", {}, missing, "zaftool ports lists the serial ports of this computer."},
        {"no port", {}, "COM4", "\"COM4\" is not a programming port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures().clear();
        if (c.prog_port.empty()) {
            start(sample_image(), c.args);
        } else {
            prog_port_reset();
            platform::set_env("PROG_PORT", c.prog_port);
        }
        EXPECT_EQ(upload_handler(event::SAVE), 1);
        const int at = first_showing("Radio link failed");
        ASSERT_GE(at, 0);
        // The box's text: the lines between its header rule and its bottom.
        const std::string picture = pictures()[static_cast<std::size_t>(at)];
        std::vector<std::string> lines;
        std::stringstream rows(picture);
        bool inside = false;
        for (std::string row; std::getline(rows, row);) {
            if (row.find("\u251c") != std::string::npos) inside = true;        // ├
            else if (row.find("\u2514") != std::string::npos) inside = false;  // └
            else if (inside)
                lines.push_back(row.substr(row.find("\u2502") + 3, row.rfind("\u2502") - row.find("\u2502") - 3));
        }
        std::string text;
        for (const std::string& line : lines) {
            const auto first = line.find_first_not_of(' ');
            ASSERT_NE(first, std::string::npos) << "an empty line in\n" << picture;
            text += line.substr(first, line.find_last_not_of(' ') + 1 - first) + " ";
        }
        EXPECT_NE(text.find(c.says), std::string::npos) << picture;
        if (!c.prog_port.empty() && c.prog_port[0] == '/') {
            EXPECT_EQ(text.find(missing), text.rfind(missing)) << "the device named more than once\n" << picture;
        }
        EXPECT_EQ(text.find("try again"), text.rfind("try again")) << picture;
        sim.stop();
        prog_port_reset();
    }
}

// Every link frame names the programming port on BEFORE.
TEST_F(FramesTest, LinkFramesNameThePort) {
    using Handler = int (*)(int);
    const std::pair<const char*, Handler> frames[] = {{"zafkor\\upload", upload_handler},
                                                      {"zafkor\\download", download_handler},
                                                      {"zafkor\\squelch", squelch_handler},
                                                      {"zafkor\\mask", mask_handler}};
    platform::set_env("ZAF_COM2", "ttyUSB3");
    for (const auto& [frame, handler] : frames) {
        SCOPED_TRACE(frame);
        platform::set_env("PROG_PORT", "com2");
        ASSERT_EQ(mmi_parse_frame(frame), 0);
        EXPECT_EQ(handler(event::BEFORE), 0);
        int bullets = 0;
        mmi_get_page_number_bullets(0, bullets);
        std::string text;
        mmi_get_bullet_prompt(0, bullets - 1, text);
        EXPECT_EQ(text, "Port: COM2 (/dev/ttyUSB3)");
        mmi_free_form();
    }
    platform::unset_env("ZAF_COM2");
}

// ---- Writing the radio -----------------------------------------------------

TEST_F(FramesTest, DownloadWritesTheEncodedImageByteForByte) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    const RadioImage expected = encoded();
    start(erased_image());
    load_download_frame();
    EXPECT_EQ(download_handler(event::BEFORE), 0);
    EXPECT_EQ(download_handler(event::SAVE), 0);

    EXPECT_EQ(file_image(), expected);
    EXPECT_FALSE(shown("Error "));
    // Verified by default; the wait box says which half runs.
    EXPECT_EQ(mmi_get_status_notice(), "Radio written and verified: 6 channels, 146-174 MHz");
    EXPECT_LT(first_showing("First half of two: writing"), first_showing("Second half of two: reading it back"));
    EXPECT_LT(first_showing("  0 of 512 bytes"), first_showing("512 of 512 bytes"));
    EXPECT_TRUE(no_window_left());
}

TEST_F(FramesTest, AWriteNotVerifiedOrNotAsWrittenSaysSo) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    {
        start(erased_image());
        load_download_frame();
        ASSERT_EQ(download_handler(event::BEFORE), 0);
        mmi_put_field_option(0, 3, 1);  // Verify after writing: No
        EXPECT_EQ(download_handler(event::SAVE), 0);
        EXPECT_EQ(mmi_get_status_notice(), "Radio written: 6 channels, 146-174 MHz");
        EXPECT_FALSE(shown("Second half of two"));
        sim.stop();
        prog_port_reset();
    }
    // The choice stays for the run; Yes again, and a radio that stores byte 77 wrongly.
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    int verify = -1;
    mmi_get_field_option(0, 3, verify);
    EXPECT_EQ(verify, 1);
    mmi_put_field_option(0, 3, 0);
    start(erased_image(), {"--fault", "bad-cell=77"});
    pictures().clear();
    EXPECT_EQ(download_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Not as written at byte 77: ")) << (pictures().empty() ? "" : pictures().back());
    EXPECT_TRUE(no_window_left());
}

TEST_F(FramesTest, AWriteListsWhatItChangesAgainstTheRadioReadLast) {
    // Nothing read yet: the screen says so, and F10 writes without a list.
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    // A notice that stays on the title line when the frame is painted.
    EXPECT_EQ(mmi_get_status_notice(), "No radio was read in this run: what a write changes cannot be listed.");

    start(sample_image());
    ASSERT_EQ(upload_handler(event::SAVE), 0);
    RadioData& d = radio_data();
    d.channels[1].steps = static_cast<std::uint16_t>(d.channels[1].steps + 2);
    const std::string rx_after = "channel " + std::to_string(d.channels[1].number) + ": Rx ";
    d.decoder_ids[0].digits = {4, 4, 4, 4, 4};
    const RadioImage before = file_image();
    // Answered No: nothing goes to the radio.
    keys_.clear();
    keys_.push_text("n");
    pictures().clear();
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    EXPECT_EQ(download_handler(event::SAVE), 1);
    EXPECT_TRUE(shown(rx_after)) << (pictures().empty() ? "" : pictures().back());
    EXPECT_TRUE(shown("Decoder identities, entry 0: 12312 -> 44444"));
    EXPECT_FALSE(shown("Writing the radio."));
    EXPECT_EQ(file_image(), before);
    EXPECT_TRUE(no_window_left());

    // More than a screenful: Rx and Tx of six channels, three parameters and
    // the identity are 16 lines; 11 are shown, so that the box does not
    // scroll the question out of sight.
    for (std::size_t c = 0; c < d.channel_count; ++c)
        d.channels[c].steps = static_cast<std::uint16_t>(d.channels[c].steps + 2);
    d.fp04_b7 ^= 1;
    d.fp06_b7 ^= 1;
    d.fp08_b6 ^= 1;
    keys_.clear();
    keys_.push_text("n");
    pictures().clear();
    EXPECT_EQ(download_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("and 5 more")) << (pictures().empty() ? "" : pictures().back());
    EXPECT_TRUE(shown("Write the radio?"));
    EXPECT_TRUE(shown("Y = yes"));
    EXPECT_FALSE(shown("Decoder identities, entry 0"));
}

TEST_F(FramesTest, AfterAWriteTheNextIdentityIsOfferedAndTheTitleCountsTheRadios) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    RadioData& d = radio_data();
    d.decoder_id_count = 3;
    for (std::size_t e = 0; e < 3; ++e) d.decoder_ids[e].digits = {static_cast<std::uint8_t>(e + 1), 2, 3, 4, 5};
    start(erased_image());
    for (const int written : {1, 2, 3}) {
        SCOPED_TRACE(written);
        load_download_frame();
        ASSERT_EQ(download_handler(event::BEFORE), 0);
        int entry = -1;
        mmi_get_field_option(0, 0, entry);
        // Entry 0, then 1 and 2; the last entry is offered again.
        EXPECT_EQ(entry, std::min(written - 1, 2));
        ASSERT_EQ(download_handler(event::SAVE), 0);
        std::string title;
        mmi_get_form_title(title);
        EXPECT_EQ(title,
                  written == 1 ? std::string("Radio link: 1 radio written")
                               : "Radio link: " + std::to_string(written) + " radios written");
    }
}

TEST_F(FramesTest, FailedWriteLeavesTheDataSetUnchanged) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    const RadioImage before = encoded();
    start(erased_image(), {"--fault", "wrong-echo=100"});
    load_download_frame();
    download_handler(event::BEFORE);
    EXPECT_EQ(download_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 331"));
    EXPECT_EQ(radio_data().channel_count, 6);
    // Encoding again compares everything that goes into an image, which the channel count alone
    // would not show.
    EXPECT_EQ(encoded(), before);
    EXPECT_TRUE(no_window_left());
}

TEST_F(FramesTest, DownloadRefusesAConfigurationTooLargeForTheMemory) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    RadioData& d = radio_data();
    // 100 channels with 100 offsets: 654 bytes.
    for (std::uint8_t i = 0; i < 100; ++i) {
        d.channels[i] = d.channels[0];
        d.channels[i].number = i;
        d.channels[i].tx_offset_index = i;
        d.tx_offsets[i] = i;
    }
    // The total is 54 bytes that are always needed, 100 x 4 for the channels and 100 x 2 for the
    // offsets: 654, against the 512 of the memory.
    d.channel_count = 100;
    d.tx_offset_count = 100;
    ASSERT_FALSE(memory_usage_current().fits());
    start(erased_image());
    load_download_frame();
    download_handler(event::BEFORE);
    EXPECT_EQ(download_handler(event::SAVE), 1);
    // The space after 33 matters: without it a link failure with box 330 would pass as this
    // refusal.
    EXPECT_TRUE(shown("Error 33 "));
    EXPECT_EQ(file_image(), erased_image());  // nothing was sent
}

TEST_F(FramesTest, DataSetThatFailsItsCheckIsNeverSent) {
    // The defaults hold no channel: the check refuses them with its own box,
    // the frame is left (result 0) and the radio keeps its image.
    start(erased_image());
    load_download_frame();
    download_handler(event::BEFORE);
    EXPECT_EQ(download_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("Error 30 "));
    // The wait box, up from F10 on, has gone before the check's box.
    EXPECT_LT(first_showing("Writing the radio."), first_showing("Error 30 "));
    // The order of first appearance would also hold if the error box opened on top of the wait
    // box, so each picture is checked for showing both at once.
    for (const std::string& p : pictures())
        EXPECT_FALSE(p.find("Error 30 ") != std::string::npos && p.find("Writing the radio.") != std::string::npos);
    EXPECT_EQ(file_image(), erased_image());
    EXPECT_TRUE(no_window_left());
}

TEST_F(FramesTest, DownloadShowsAndWritesTheChosenIdentity) {
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    RadioData& d = radio_data();
    d.decoder_id_count = 3;
    for (std::size_t e = 0; e < 3; ++e) {
        // The entries differ in the first digit and the name only: 12345, 22345 and 32345. A
        // mix-up of entries therefore shows in the code as well as in the name.
        d.decoder_ids[e].digits = {static_cast<std::uint8_t>(e + 1), 2, 3, 4, 5};
        std::snprintf(d.decoder_ids[e].name.data(), d.decoder_ids[e].name.size(), "Unit %zu", e);
    }
    start(erased_image());
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    int options = 0;
    std::string name, code;
    // Field 0 is the choice, field 1 shows the name and field 2 the code of the chosen entry.
    mmi_get_field_number_options(0, 0, options);
    mmi_get_field_content(0, 1, name);
    mmi_get_field_content(0, 2, code);
    EXPECT_EQ(options, 3);
    EXPECT_EQ(name, "Unit 0");
    EXPECT_EQ(code, "12345");

    // The user steps field 0 to entry 2.
    mmi_put_page_current_field(0, 0);
    mmi_put_field_option(0, 0, 2);
    // The test plays the part of the dialogue here: it sets the current field and its option
    // first, and the handler then brings the name and the code up to date.
    EXPECT_EQ(download_handler(event::FIELD_OPTION), 0);
    mmi_get_field_content(0, 1, name);
    mmi_get_field_content(0, 2, code);
    EXPECT_EQ(name, "Unit 2");
    EXPECT_EQ(code, "32345");

    EXPECT_EQ(download_handler(event::SAVE), 0);
    const RadioImage written = file_image();
    // The five digits are in bytes 2 to 6, in the low five bits; the mask leaves the upper three
    // bits out of the comparison. Entry 2 gives 3, 2, 3, 4, 5.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(written[2 + i] & 0x1F, d.decoder_ids[2].digits[i]) << i;
}

TEST_F(FramesTest, DownloadOptionCountFollowsTheIdentityTable) {
    load_download_frame();
    struct Case {
        int count;
        int options;
    };
    // An empty table still leaves one option, and 100 entries are cut to the 99 that the frame
    // file gives the field.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{100, 99}}) {
        SCOPED_TRACE(c.count);
        radio_data().decoder_id_count = static_cast<std::uint8_t>(c.count);
        // Put on 5 beforehand, so that the 0 expected below must come from BEFORE. The -1 values
        // serve the same end: they show up if a getter fills in nothing.
        mmi_put_field_option(0, 0, 5);
        EXPECT_EQ(download_handler(event::BEFORE), 0);
        int options = -1, option = -1;
        mmi_get_field_number_options(0, 0, options);
        mmi_get_field_option(0, 0, option);
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(option, 0);
    }
}

// ---- Squelch and query -----------------------------------------------------

// ---- Backups of the images -------------------------------------------------

// The files of the backup folder of the working directory.
std::vector<fs::path> backups_in(const std::string& working) {
    // With an error code a missing folder gives an empty list instead of an exception. The order
    // of the entries is not defined.
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(working + "/images", ec)) found.push_back(e.path());
    return found;
}

RadioImage image_in(const fs::path& path) {
    RadioImage image{};
    EXPECT_TRUE(test_support::read_image_file(path.string(), image));
    return image;
}

TEST_F(FramesTest, ReadAndWriteEachKeepOneBackupOfTheImage) {
    start(sample_image());
    ASSERT_EQ(upload_handler(event::SAVE), 0);
    auto kept = backups_in(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].filename().string().find("-read.bin"), std::string::npos);
    EXPECT_EQ(image_in(kept[0]), sample_image());
    sim.stop();
    prog_port_reset();

    radio_data().channels[0].steps = static_cast<std::uint16_t>(radio_data().channels[0].steps + 2);
    const RadioImage expected = encoded();
    start(erased_image());
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    mmi_put_field_option(0, 3, 1);  // not verified: the image written alone
    keys_.clear();
    keys_.push_text("y");  // the changes against the radio read are listed first
    ASSERT_EQ(download_handler(event::SAVE), 0);
    kept = backups_in(dir.path());
    ASSERT_EQ(kept.size(), 2u);
    const fs::path written = kept[0].filename().string().find("-write") != std::string::npos ? kept[0] : kept[1];
    EXPECT_EQ(image_in(written), expected);
    EXPECT_EQ(file_image(), expected);
    EXPECT_FALSE(shown("No backup"));
}

// A working directory the user may not write: the read goes through and the
// status line says that no backup was kept.
TEST_F(FramesTest, UnwritableWorkingDirectoryStillReadsTheRadioWithANote) {
    start(sample_image());  // the port is open before the user changes
    ::chmod(dir.path().c_str(), 0755);
    const int result = test_support::as_unprivileged_user([this] {
        const int read = upload_handler(event::SAVE);
        // The note stays on the title line in place of the routine confirmation.
        const bool noted = shown("No backup of this image was kept in the images folder (permission denied).") &&
                           mmi_get_status_notice().starts_with("No backup of this image was kept");
        return read * 100 + (noted ? 10 : 0) + (radio_data().channel_count == 6 ? 1 : 0);
    });
    EXPECT_EQ(result, 11);
    EXPECT_TRUE(backups_in(dir.path()).empty());
}

// "images" taken by a file: the write still reaches the radio, with the note.
TEST_F(FramesTest, WriteWithoutABackupFolderStillWritesTheRadio) {
    // A plain file with the folder's name stops the backup, while the data and the link stay in
    // order.
    std::ofstream(dir.file("images")) << "a file";
    ASSERT_EQ(radio_image_decode(1, sample_image()), 0);
    const RadioImage expected = encoded();
    start(erased_image());
    load_download_frame();
    ASSERT_EQ(download_handler(event::BEFORE), 0);
    EXPECT_EQ(download_handler(event::SAVE), 0);
    EXPECT_EQ(file_image(), expected);
    EXPECT_TRUE(shown("No backup of this image was kept"));
    EXPECT_FALSE(shown("Error "));
}

TEST_F(FramesTest, SquelchAndQueryShowTheirMessages) {
    // The check digit shown below is the 7 given here; the kind is not set, and the simulator
    // reports 1.
    start(sample_image(), {"--mask", "7"});
    EXPECT_EQ(squelch_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("The radio accepted the squelch command."));
    EXPECT_EQ(mask_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("Check digit: 7"));
    EXPECT_TRUE(shown("Radio kind:  1"));
    EXPECT_FALSE(shown("Error "));
    // No frame is loaded in this test, so this also shows that BEFORE returns 0 without a form.
    EXPECT_EQ(squelch_handler(event::BEFORE), 0);
    EXPECT_EQ(mask_handler(event::BEFORE), 0);
}

TEST_F(FramesTest, SquelchAndQueryReportARadioThatOnlyEchoes) {
    start(sample_image(), {"--fault", "echo-m"});
    EXPECT_EQ(squelch_handler(event::SAVE), 1);
    EXPECT_EQ(mask_handler(event::SAVE), 1);
    EXPECT_EQ(pictures_showing("Error 330") > 0, true);
    // The echo of a command must not be taken for the radio's answer: neither message of success
    // may have appeared, not even for a moment.
    EXPECT_FALSE(shown("squelch command."));
    EXPECT_FALSE(shown("Check digit:"));
}

// ---- The port between transfers --------------------------------------------

// Once a link frame is done with the radio, well or not, another program
// can open the line for itself (zaftool between two transfers), and the
// next frame still finds the radio.
TEST_F(FramesTest, EveryLinkFrameGivesThePortBackWhenItIsDone) {
    using Handler = int (*)(int);
    const std::pair<const char*, Handler> frames[] = {{"upload", upload_handler},
                                                      {"download", download_handler},
                                                      {"squelch", squelch_handler},
                                                      {"mask", mask_handler}};
    const auto opened_by_another = [&] {
        platform::SerialLine other;
        platform::SerialOpenError error;
        const bool opened = other.open(sim.slave_path(), error);
        EXPECT_TRUE(opened) << platform::serial_error_text(error);
        return opened;
    };
    start(sample_image());
    for (const auto& [name, handler] : frames) {
        SCOPED_TRACE(name);
        if (handler == download_handler) {
            load_download_frame();
            ASSERT_EQ(download_handler(event::BEFORE), 0);
            keys_.clear();
            keys_.push_text("y");  // the changes against the radio read are listed first
        }
        EXPECT_EQ(handler(event::SAVE), 0);
        EXPECT_FALSE(prog_port_is_open());
        EXPECT_TRUE(opened_by_another());
    }
    EXPECT_FALSE(shown("Error "));

    sim.stop();
    start(sample_image(), {"--fault", "silent-from=100"});
    EXPECT_EQ(upload_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 330"));
    EXPECT_TRUE(opened_by_another());
}

// ---- Frame files -----------------------------------------------------------

std::vector<std::string>& parser_reports() {
    // The report sink is a plain function with no state of its own, so it and the test meet in
    // this static list.
    static std::vector<std::string> reports;
    return reports;
}

void keep_report(FormsReport, std::string_view text) { parser_reports().emplace_back(text); }

TEST_F(FramesTest, FrameFilesParseWithoutReports) {
    struct Case {
        const char* frame;
        int fields;
    };
    FormsReportSink old = forms_set_report_sink(keep_report);
    for (const Case c :
         {Case{"zafkor\\upload", 1}, Case{"zafkor\\download", 4}, Case{"zafkor\\squelch", 1}, Case{"zafkor\\mask", 1}}) {
        SCOPED_TRACE(c.frame);
        parser_reports().clear();
        ASSERT_EQ(mmi_parse_frame(c.frame), 0);
        EXPECT_TRUE(parser_reports().empty()) << parser_reports().front();
        int kind = 0, fields = 0;
        mmi_get_frame_kind(kind);
        mmi_get_page_number_fields(0, fields);
        EXPECT_EQ(kind, FRAME_FORM);
        EXPECT_EQ(fields, c.fields);
        int first = -1;
        EXPECT_EQ(mmi_first_field(0, first), 0);
        EXPECT_EQ(first, 0);  // the only field the user enters
        mmi_free_form();
    }
    forms_set_report_sink(old);
    EXPECT_TRUE(mmi_parse_frame("zafkor\\download") == 0);
    int type = 0, options = 0, name_length = 0, code_length = 0, visibility = 0;
    mmi_get_field_type(0, 0, type);
    mmi_get_field_number_options(0, 0, options);
    mmi_get_field_length(0, 1, name_length);
    mmi_get_field_length(0, 2, code_length);
    mmi_get_field_visibility(0, 2, visibility);
    EXPECT_EQ(type, 'O');
    EXPECT_EQ(options, 99);
    EXPECT_EQ(name_length, 32);
    EXPECT_EQ(code_length, 5);
    EXPECT_EQ(visibility, 512);
}

// ---- Memory calculation ----------------------------------------------------

TEST(MemoryCalc, PlanTotalsAndPercentages) {
    struct Case {
        const char* name;
        MemoryPlan plan;
        int total;
        const char* percent;
    };
    MemoryPlan channels100{};
    channels100.channels = 100;
    MemoryPlan with_offsets = channels100;
    with_offsets.tx_offsets = 100;
    MemoryPlan mixed{};
    mixed.channels = 3;  // 12 -> 66
    mixed.modes = 3;     // 9 -> 10, 76
    mixed.ack_seqs = 1;  // (5 + 1) x 1 = 6, 82
    mixed.ack_length = 5;
    mixed.scan_lengths = {4, 0, 2};  // 5 + 0 + 3 = 8, 90
    mixed.selcall_tones = 3;         // 5
    mixed.subaudio_tones = 2;        // even(15) / 2 - 5 = 3
    MemoryPlan huge{};
    huge.ack_seqs = 40;
    huge.ack_length = 30;  // 1240 bytes: overflow
    const std::vector<Case> cases = {
        {"empty", MemoryPlan{}, 54, "10.5 %"},
        {"100 channels", channels100, 454, "88.7 %"},
        {"100 channels and offsets", with_offsets, 654, "127.7 %"},
        {"mixed", mixed, 98, "19.1 %"},
        {"overflow", huge, kUsageOverflow, "***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryUsage u = memory_usage_of_plan(c.plan);
        EXPECT_EQ(u.total(), c.total);
        EXPECT_EQ(memory_percent_text(u.total()), c.percent);
    }
    MemoryPlan tones{};
    tones.selcall_tones = 3;
    EXPECT_EQ(memory_usage_of_plan(tones).counts[usage::SELCALL_TONES], 5);
    EXPECT_EQ(memory_usage_of_plan(huge).counts[usage::ACK_SEQS], kUsageOverflow);
    EXPECT_EQ(memory_percent_text(1), ".2 %");
}

TEST(MemoryCalc, DataSetUsage) {
    RadioData d{};
    d.channel_count = 2;
    d.tx_offset_count = 1;
    // One mode takes 3 bytes, made even to 4, just as three modes take 9 and count as 10.
    d.mode_count = 1;
    d.selcall_tone_count = 16;
    d.subaudio_tone_count = 2;
    d.ack_seq_count = 1;
    d.ack_seqs[0].length = 5;
    d.fixed_call_count = 2;
    // A call counts its digits and one byte more. The empty call takes 1 + 1 = 2 and the other 3 +
    // 1 = 4, which makes the 6 expected below.
    d.fixed_calls[0].length = 0;  // still one digit byte
    d.fixed_calls[1].length = 3;
    d.scan_seq_count = 1;
    // A sequence that exists with length 0 still costs 3 bytes, whereas the second sequence, which
    // does not exist, costs none.
    d.scan_seqs[0].length = 0;
    MemoryUsage u = memory_usage_of_data(d);
    EXPECT_EQ(u.counts[usage::CHANNELS], 8);
    EXPECT_EQ(u.counts[usage::TX_OFFSETS], 2);
    EXPECT_EQ(u.counts[usage::MODES], 4);
    EXPECT_EQ(u.counts[usage::SELCALL_TONES], 24);
    EXPECT_EQ(u.counts[usage::SUBAUDIO_TONES], 3);
    EXPECT_EQ(u.counts[usage::ACK_SEQS], 6);
    EXPECT_EQ(u.counts[usage::FIXED_CALLS], 6);
    EXPECT_EQ(u.counts[usage::SCAN_1], 3);  // 2, and the priority byte
    EXPECT_EQ(u.counts[usage::SCAN_2], 0);
    // 54+8 = 62, +2 = 64, +4 = 68, +6 = 74, +6 = 80, +3 -> 84, + 24 + 3.
    EXPECT_EQ(u.total(), 111);

    // The special tone takes place 16: a short list reaches to place 17.
    RadioData special{};
    special.user_function[1] = kUserFunctionSpecialTone;
    special.selcall_tone_count = 4;
    // These two tones take places 16 and 17 after the 15 counted for the other list. Together that
    // is 17 x 3 = 51, made even 52, halved 26, of which 23 belong to the selcall tones.
    special.subaudio_tone_count = 2;
    u = memory_usage_of_data(special);
    EXPECT_EQ(u.counts[usage::SELCALL_TONES], 23);  // 15 places: 45 -> 46, halved
    EXPECT_EQ(u.counts[usage::SUBAUDIO_TONES], 26 - 23);

    RadioData many{};
    // At 4 bytes each this would be 1000 bytes. The count becomes the overflow mark, which passes
    // into the total, and fits() has to treat that mark as too large.
    many.channel_count = 250;
    u = memory_usage_of_data(many);
    EXPECT_EQ(u.counts[usage::CHANNELS], kUsageOverflow);
    EXPECT_EQ(u.total(), kUsageOverflow);
    EXPECT_FALSE(u.fits());
}

// ---- Program flags ---------------------------------------------------------

TEST(MenuState, FlagsAndReset) {
    menu_put_unsaved_data(5);
    menu_put_save_question(1);
    menu_put_go_to_write(1);
    menu_put_variant_index(7);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    EXPECT_EQ(menu_get_variant_index(), 7);
    menu_state_reset();
    EXPECT_EQ(menu_get_unsaved_data() + menu_get_save_question() + menu_get_go_to_write() + menu_get_variant_index(),
              0);
}

}  // namespace
