// The disk screens on the headless screen, on a temporary data directory.
// The handlers are called with their events on the parsed frame files; the
// boxes they open wait for scripted keys, and the screen at every key is kept.
// The error and message files of the programmer's module are fixtures whose
// boxes are headed "Error N" and "Question N" and show their substitutions.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "diag/write_message.h"
#include "files/datafile.h"
#include "files/disk.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "platform/env.h"
#include "platform/screen.h"
#include "screen/render.h"
#include "radio/radio_data.h"
#include "radio/state.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const std::string kSample = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";

class DiskFramesTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({25, 301, 302, 303, 304, 306, 307, 308, 310, 313, 326, 345, 346, 420, 421, 423, 430}, 2);
        question_boxes({5, 300, 305, 424, 425, 426}, 2);
        data_ = runner_.directory() + "/data/";
        other_ = runner_.directory() + "/other/";
        fs::create_directories(other_);
    }

    static std::string field(int number) {
        std::string text;
        mmi_get_field_content(0, number, text);
        return text;
    }
    static int visibility(int number) {
        int v = 0;
        mmi_get_field_visibility(0, number, v);
        return v;
    }
    static std::vector<std::string> list() {
        int count = 0;
        mmi_get_menu_number_options(count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            std::string text;
            mmi_get_menu_option_text(i, text);
            names.push_back(text);
        }
        return names;
    }
    static void type_into(int number, const std::string& text) {
        mmi_put_field_content(0, number, text);
        mmi_put_page_current_field(0, number);
    }
    std::string data_directory() const {
        std::string d;
        mmi_get_directory(DIR_DATAFILE, d);
        return d;
    }

    std::string data_;
    std::string other_;
};

// ---- Reading ---------------------------------------------------------------

TEST_F(DiskFramesTest, AFileThatIsNoDataFileIsRefusedAndChangesNothing) {
    for (const char* content : {"", "just some text\n@\n", "@C\n0\n"}) {
        SCOPED_TRACE(content);
        spill(data_ + "NOTDATA.ZAF", content);
        put_current_data_file("/elsewhere/LAST.ZAF");
        radio_data_defaults();
        radio_data().channel_count = 3;
        const RadioData before = radio_data();
        menu_put_unsaved_data(1);
        load("zafkor\\rdisk");
        ASSERT_EQ(rdisk_handler(event::BEFORE), 0);
        type_into(0, "NOTDATA");
        keys("{Esc}");
        EXPECT_EQ(rdisk_handler(event::SAVE), 1);
        EXPECT_TRUE(shown("Error 346"));
        EXPECT_EQ(std::memcmp(&before, &radio_data(), sizeof before), 0);
        EXPECT_EQ(menu_get_unsaved_data(), 1);
        EXPECT_EQ(current_data_file(), "/elsewhere/LAST.ZAF");
    }
}

TEST_F(DiskFramesTest, APickedNameWithDotsIsTheFileRead) {
    fs::copy_file(kSample, data_ + "x.y.ZAF");
    spill(data_ + "x.ZAF", "not a data file");
    load("zafkor\\rdisk");
    EXPECT_EQ(rdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(list(), (std::vector<std::string>{"x.y.ZAF", "x.ZAF"}));
    mmi_put_menu_current_option(0);
    EXPECT_EQ(rdisk_handler(event::SELECT_ITEM), 0);
    EXPECT_EQ(field(0), "x.y.ZAF");
    EXPECT_EQ(rdisk_handler(event::SAVE), 0);
    EXPECT_EQ(radio_data().channel_count, 6);
    EXPECT_EQ(current_data_file(), data_ + "x.y.ZAF");

    // A name longer than the field is refused, not cut into another name.
    const std::string longer(30, 'n');
    spill(data_ + longer + ".ZAF", "");
    load("zafkor\\rdisk");
    EXPECT_EQ(rdisk_handler(event::BEFORE), 0);
    mmi_put_menu_current_option(0);
    keys("{Esc}");
    EXPECT_EQ(rdisk_handler(event::SELECT_ITEM), 0);
    EXPECT_TRUE(shown("Error 345"));
    EXPECT_EQ(field(0), "x.y.ZAF");
}

TEST_F(DiskFramesTest, ReadListsTheDataFilesByNameAndReadsThePickedOne) {
    fs::copy_file(kSample, data_ + "Works.ZAF");
    spill(data_ + "alpha.zaf", "");
    spill(data_ + "notes.txt", "");
    fs::create_directories(data_ + "ZULU.ZAF");  // a directory is no data file
    put_current_data_file("/elsewhere/LAST.ZAF");

    load("zafkor\\rdisk");
    EXPECT_EQ(rdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), "LAST");
    EXPECT_EQ(list(), (std::vector<std::string>{"alpha.zaf", "Works.ZAF"}));

    mmi_put_menu_current_option(1);
    EXPECT_EQ(rdisk_handler(event::SELECT_ITEM), 0);
    EXPECT_EQ(field(0), "Works");

    menu_put_unsaved_data(1);
    EXPECT_EQ(rdisk_handler(event::SAVE), 0);
    EXPECT_EQ(radio_data().channel_count, 6);
    EXPECT_EQ(menu_get_unsaved_data(), 0);
    EXPECT_EQ(current_data_file(), data_ + "Works.ZAF");
    EXPECT_EQ(runner_.keys_read(), 0u);  // no box on the way
}

// Host names are UTF-8 (or any bytes): the list shows them in CP437 where
// CP437 has their characters and with '?' where it has not, and the name
// shown, picked or typed, opens the file it stands for.
TEST_F(DiskFramesTest, NamesOutsideCp437AreShownSafelyAndOpenTheirFile) {
    struct Case {
        std::string host;   // the name on the disk, without ".ZAF"
        std::string shown;  // in the list and the field, CP437
    };
    const Case cases[] = {
        {"M\u00fcller", "M\x81ller"},  // ü has its CP437 byte
        {"Pr\u20acs", "Pr?s"},         // the euro sign has none
        {"\xe9t\xe9", "?t?"},          // Latin-1 bytes are no UTF-8
        {"two\nlines", "two?lines"},   // no control character reaches the screen
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Each file tells which it is by its channel count.
        ASSERT_EQ(data_file_read(kSample), 0);
        radio_data().channel_count = static_cast<std::uint8_t>(1 + (&c - cases));
        ASSERT_EQ(data_file_write(data_ + "tmp.ZAF"), 0);
        fs::rename(data_ + "tmp.ZAF", data_ + c.host + ".ZAF");
        expected.push_back(c.shown + ".ZAF");
    }
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        std::string fa = a, fb = b;
        for (char& ch : fa) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : fb) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return fa < fb;
    });
    load("zafkor\\rdisk");
    ASSERT_EQ(rdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(list(), expected);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto at = std::find(expected.begin(), expected.end(), c.shown + ".ZAF");
        ASSERT_NE(at, expected.end());
        mmi_put_menu_current_option(static_cast<int>(at - expected.begin()));
        EXPECT_EQ(rdisk_handler(event::SELECT_ITEM), 0);
        EXPECT_EQ(field(0), c.shown);
        radio_data_defaults();
        EXPECT_EQ(rdisk_handler(event::SAVE), 0);
        EXPECT_EQ(radio_data().channel_count, 1 + (&c - cases));
        EXPECT_EQ(mmi_get_status_notice().rfind("Data file " + c.shown + ".ZAF read:", 0), 0u)
            << mmi_get_status_notice();
    }

    // A name typed with a CP437 letter becomes a UTF-8 file on the host.
    load("zafkor\\wdisk");
    ASSERT_EQ(wdisk_handler(event::BEFORE), 0);
    type_into(0,
              "Gr\x94\xe1"
              "e");  // Größe
    EXPECT_EQ(wdisk_handler(event::SAVE), 0);
    EXPECT_TRUE(fs::exists(data_ + "Gr\u00f6\u00dfe.ZAF"));
    EXPECT_EQ(mmi_get_status_notice(),
              "Saved as Gr\x94\xe1"
              "e.ZAF");
}

TEST_F(DiskFramesTest, ReadFailuresLeaveTheDefaults) {
    // The sample with a seventh channel: more than this model serves.
    ASSERT_EQ(data_file_read(kSample), 0);
    RadioData& d = radio_data();
    d.channels[6] = d.channels[5];
    d.channels[6].number = static_cast<std::uint8_t>(d.channels[5].number + 1);
    d.channel_count = 7;
    ASSERT_EQ(data_file_write(data_ + "SEVEN.ZAF"), 0);
    std::string broken = slurp(kSample);
    broken.erase(broken.find("@C"));  // the channel block and all after it are missing
    spill(data_ + "BROKEN.ZAF", broken + "@C\r\n06\r\n01 00\r\n");

    struct Case {
        const char* name;
        const char* error;
        int result;
    };
    for (const Case& c :
         {Case{"SEVEN", "Error 25", 0}, Case{"BROKEN", "Error 313", 1}, Case{"MISSING", "Error 301", 1}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(data_file_read(kSample), 0);
        put_current_data_file("");
        load("zafkor\\rdisk");
        ASSERT_EQ(rdisk_handler(event::BEFORE), 0);
        type_into(0, c.name);
        keys("{Esc}");
        EXPECT_EQ(rdisk_handler(event::SAVE), c.result);
        EXPECT_TRUE(shown(c.error));
        EXPECT_EQ(radio_data().channel_count, c.result == 1 && c.name[0] == 'M' ? 6 : 0);
        EXPECT_EQ(current_data_file(), "");
        EXPECT_EQ(mmi_get_status_notice(), "");  // nothing was read
        EXPECT_TRUE(all_keys_used());
    }
    EXPECT_TRUE(shown("[MISSING.ZAF]"));
}

TEST_F(DiskFramesTest, ReadingRefusesAnEmptyOrMissingDirectory) {
    load("zafkor\\rdisk");
    keys("{Esc}");
    EXPECT_EQ(rdisk_handler(event::BEFORE), 1);
    EXPECT_TRUE(shown("Error 304"));
    EXPECT_TRUE(shown("[" + data_ + "]"));

    // Writing is shown all the same: it makes the first file.
    load("zafkor\\wdisk");
    EXPECT_EQ(wdisk_handler(event::BEFORE), 0);

    mmi_put_directory(DIR_DATAFILE, runner_.directory() + "/gone/");
    for (const char* frame : {"zafkor\\rdisk", "zafkor\\wdisk", "zafkor\\ddisk", "zafkor\\dir"}) {
        SCOPED_TRACE(frame);
        load(frame);
        keys("{Esc}");
        EXPECT_EQ(mmi_find_frame_handler(frame)(event::BEFORE), 1);
        EXPECT_TRUE(all_keys_used());
    }
    EXPECT_TRUE(shown("Error 303"));
    EXPECT_TRUE(shown("/gone/]"));
}

// The list beside the name keeps its right border inside 80 columns with
// the longest names the name field takes (24 letters) and longer ones
// written by other programs, on every frame that shows it.
TEST_F(DiskFramesTest, TheFileListShowsTheLongestNamesWhole) {
    const std::string longest = "ABCDEFGHIJKLMNOPQRSTUVWX.ZAF";
    const std::string longer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.ZAF";
    for (int i = 0; i < 20; ++i) spill(data_ + "F" + std::to_string(i) + ".ZAF", "");  // the list scrolls
    for (const std::string& name : {longest, longer}) {
        spill(data_ + name, "");
        for (const char* frame : {"zafkor\\rdisk", "zafkor\\wdisk", "zafkor\\ddisk", "zafkor\\fdisk"}) {
            SCOPED_TRACE(name + " " + frame);
            keys("{Esc}");
            runner_.run(frame);
            const std::string screen = runner_.screen_at(runner_.keys_read() - 1);
            const std::size_t at = screen.find(name);
            ASSERT_NE(at, std::string::npos) << screen;
            const std::size_t end = screen.find('\n', at);
            std::string rest = screen.substr(at + name.size(), end - at - name.size());
            rest.erase(rest.find_last_not_of(' ') + 1);
            EXPECT_TRUE(rest.ends_with("│")) << screen;  // the right border (after the scroll bar)
        }
        fs::remove(data_ + name);
    }
}

// ---- Writing ---------------------------------------------------------------

TEST_F(DiskFramesTest, WritingOverAFileAsksFirstAndNoLeavesItUntouched) {
    ASSERT_EQ(data_file_read(kSample), 0);
    spill(data_ + "OLD.ZAF", "old contents");
    menu_put_unsaved_data(1);

    load("zafkor\\wdisk");
    ASSERT_EQ(wdisk_handler(event::BEFORE), 0);
    type_into(0, "old");
    keys("n");
    EXPECT_EQ(wdisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 300"));
    EXPECT_TRUE(shown("[OLD.ZAF]"));
    EXPECT_EQ(slurp(data_ + "OLD.ZAF"), "old contents");
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    EXPECT_EQ(mmi_get_status_notice(), "");

    keys("y");
    EXPECT_EQ(wdisk_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(data_ + "OLD.ZAF"), data_file_format());
    EXPECT_EQ(mmi_get_status_notice(), "Saved as OLD.ZAF");  // the file's own name
    EXPECT_EQ(menu_get_unsaved_data(), 0);
    EXPECT_EQ(current_data_file(), data_ + "old.ZAF");
    EXPECT_FALSE(fs::exists(data_ + "old.ZAF"));  // the file already there was replaced, not doubled

    // A new name asks nothing.
    type_into(0, "NEW");
    EXPECT_EQ(wdisk_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(data_ + "NEW.ZAF"), data_file_format());
    EXPECT_TRUE(all_keys_used());
}

// Whatever path the user types, the file lands in the data directory under
// its name part.
TEST_F(DiskFramesTest, TypedNamesKeepOnlyTheirNamePart) {
    for (const char* typed : {"../../ESCAPE.TXT", "C:\\TEMP\\ESCAPE", "/tmp/ESCAPE.ZAF", "  ESCAPE  "}) {
        SCOPED_TRACE(typed);
        fs::remove(data_ + "ESCAPE.ZAF");
        load("zafkor\\wdisk");
        ASSERT_EQ(wdisk_handler(event::BEFORE), 0);
        type_into(0, typed);
        EXPECT_EQ(wdisk_handler(event::SAVE), 0);
        EXPECT_TRUE(fs::exists(data_ + "ESCAPE.ZAF"));
        EXPECT_EQ(current_data_file(), data_ + "ESCAPE.ZAF");
    }
    EXPECT_FALSE(fs::exists(runner_.directory() + "/ESCAPE.ZAF"));
    EXPECT_EQ(file_name_part("A:\\DIR\\SUB\\NAME.zaf"), "NAME");
    EXPECT_EQ(file_name_part("x.y.ZAF"), "x.y");
    EXPECT_EQ(file_name_part("NAME.EXT"), "NAME");
    EXPECT_EQ(file_name_part(".."), ".");
    EXPECT_EQ(data_file_path("/d/", "x/../y.z"), "/d/y.ZAF");
    EXPECT_EQ(file_field_name("/d/WORKS.ZAF"), "WORKS");
    EXPECT_EQ(data_file_path("/d/", "x.y.ZAF"), "/d/x.y.ZAF");

    // A name that is only a path is refused before anything is written.
    type_into(0, "C:\\TEMP\\");
    keys("{Esc}");
    EXPECT_EQ(wdisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 302"));
    EXPECT_FALSE(fs::exists(data_ + ".ZAF"));
}

// A data directory deeper than the remembered path's 80 characters still
// offers the whole name of the file last written.
TEST_F(DiskFramesTest, LongDataDirectoryKeepsTheDefaultNameWhole) {
    ASSERT_EQ(data_file_read(kSample), 0);
    const std::string deep = data_ + std::string(90, 'd') + "/";
    fs::create_directories(deep);
    mmi_put_directory(DIR_DATAFILE, deep);
    load("zafkor\\wdisk");
    ASSERT_EQ(wdisk_handler(event::BEFORE), 0);
    type_into(0, "WORKSHOP");
    EXPECT_EQ(wdisk_handler(event::SAVE), 0);
    EXPECT_TRUE(fs::exists(deep + "WORKSHOP.ZAF"));
    EXPECT_EQ(file_name_part(current_data_file()), "WORKSHOP");
    load("zafkor\\rdisk");
    ASSERT_EQ(rdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), "WORKSHOP");
    mmi_put_directory(DIR_DATAFILE, data_);
}

// ---- Deleting --------------------------------------------------------------

// The footer names the file the data set came from or went to: reading and
// saving set it, deleting another file or copying leaves it, deleting the
// file itself or a failed read clears it.
TEST_F(DiskFramesTest, TheDataSetsFileFollowsReadsSavesAndDeletes) {
    fs::copy_file(kSample, data_ + "WORKS.ZAF");
    spill(data_ + "OTHER.ZAF", "x");
    load("zafkor\\rdisk");
    ASSERT_EQ(rdisk_handler(event::BEFORE), 0);
    type_into(0, "WORKS");
    ASSERT_EQ(rdisk_handler(event::SAVE), 0);
    EXPECT_EQ(menu_get_data_set_file(), data_ + "WORKS.ZAF");

    load("zafkor\\ddisk");
    ASSERT_EQ(ddisk_handler(event::BEFORE), 0);
    type_into(0, "OTHER");
    keys("y");
    ASSERT_EQ(ddisk_handler(event::SAVE), 0);
    EXPECT_EQ(menu_get_data_set_file(), data_ + "WORKS.ZAF");

    load("zafkor\\wdisk");
    ASSERT_EQ(wdisk_handler(event::BEFORE), 0);
    type_into(0, "SAVED");
    ASSERT_EQ(wdisk_handler(event::SAVE), 0);
    EXPECT_EQ(menu_get_data_set_file(), data_ + "SAVED.ZAF");

    load("zafkor\\ddisk");
    ASSERT_EQ(ddisk_handler(event::BEFORE), 0);
    type_into(0, "SAVED");
    keys("y");
    ASSERT_EQ(ddisk_handler(event::SAVE), 0);
    EXPECT_EQ(menu_get_data_set_file(), "");
    EXPECT_TRUE(all_keys_used());
}

TEST_F(DiskFramesTest, DeleteAsksQuestion305) {
    spill(data_ + "GONE.ZAF", "x");
    put_current_data_file(data_ + "GONE.ZAF");
    load("zafkor\\ddisk");
    ASSERT_EQ(ddisk_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), "GONE");

    keys("n");
    EXPECT_EQ(ddisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 305"));
    EXPECT_TRUE(fs::exists(data_ + "GONE.ZAF"));
    EXPECT_EQ(mmi_get_status_notice(), "");

    keys("y");
    EXPECT_EQ(ddisk_handler(event::SAVE), 0);
    EXPECT_FALSE(fs::exists(data_ + "GONE.ZAF"));
    EXPECT_EQ(current_data_file(), "");
    EXPECT_EQ(mmi_get_status_notice(), "Data file GONE.ZAF deleted");

    type_into(0, "GONE");
    keys("{Esc}");
    EXPECT_EQ(ddisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 301"));
    EXPECT_TRUE(all_keys_used());
}

// A data file Save would not replace is not deleted either: a write-protected
// file, or a file in a write-protected directory, is refused with 326 before
// the question. The delete runs as an ordinary user (nobody, when the tests
// run as root), whom the protection binds.
TEST_F(DiskFramesTest, DeleteRefusesAWriteProtectedFileAsSaveDoes) {
    struct Case {
        const char* name;
        mode_t file_mode;
        mode_t directory_mode;
    };
    const Case cases[] = {{"the file protected", 0444, 0777}, {"its directory protected", 0666, 0555}};
    ::chmod(runner_.directory().c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(data_.c_str(), 0777);
        spill(data_ + "KEEP.ZAF", "kept");
        ::chmod((data_ + "KEEP.ZAF").c_str(), c.file_mode);
        ::chmod(data_.c_str(), c.directory_mode);
        load("zafkor\\ddisk");
        ASSERT_EQ(ddisk_handler(event::BEFORE), 0);
        type_into(0, "KEEP");
        keys("{Esc}y");
        // What the child met, as digits: the SAVE result, box 326 shown,
        // question 305 asked, the save's own result refusing the same file.
        const int seen = test_support::as_unprivileged_user([&] {
            const int result = ddisk_handler(event::SAVE);
            const int saved = data_file_write(data_ + "KEEP.ZAF");
            return result * 1000 + (shown("Error 326") ? 100 : 0) + (shown("Question 305") ? 10 : 0) +
                   (saved == write_msg::kNotPermitted ? 1 : 0);
        });
        EXPECT_EQ(seen, 1101);
        EXPECT_EQ(slurp(data_ + "KEEP.ZAF"), "kept");
        ::chmod(data_.c_str(), 0777);
        ::chmod((data_ + "KEEP.ZAF").c_str(), 0666);
        fs::remove(data_ + "KEEP.ZAF");
    }
    // data_file_delete itself refuses it the same way.
    spill(data_ + "KEEP.ZAF", "kept");
    ::chmod((data_ + "KEEP.ZAF").c_str(), 0444);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_delete(data_ + "KEEP.ZAF"); }),
              write_msg::kNotPermitted);
    EXPECT_TRUE(fs::exists(data_ + "KEEP.ZAF"));
}

// ---- Copying ---------------------------------------------------------------

TEST_F(DiskFramesTest, CopyOutAndBackIn) {
    fs::copy_file(kSample, data_ + "WORKS.ZAF");
    put_current_data_file(data_ + "WORKS.ZAF");

    load("zafkor\\fdisk");
    ASSERT_EQ(fdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), data_);
    int access = 1;
    mmi_get_field_access(0, 0, access);
    EXPECT_EQ(access, 0);
    EXPECT_EQ(field(1), "");
    EXPECT_EQ(visibility(2), fstatus::HIDDEN);  // no other directory yet
    EXPECT_EQ(field(2), "WORKS");
    EXPECT_EQ(list(), std::vector<std::string>{"WORKS.ZAF"});

    // A directory that does not exist is refused with 303 and keeps the name hidden.
    type_into(1, runner_.directory() + "/nowhere");
    keys("{Esc}");
    EXPECT_EQ(fdisk_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Error 303"));
    EXPECT_EQ(visibility(2), fstatus::HIDDEN);

    type_into(1, other_);
    EXPECT_EQ(fdisk_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(visibility(2), fstatus::SHOWN);
    EXPECT_EQ(fdisk_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(other_ + "WORKS.ZAF"), slurp(kSample));
    EXPECT_EQ(other_directory(), other_);
    EXPECT_EQ(mmi_get_status_notice(), "Copied WORKS.ZAF to " + other_);

    // Copying out again over the copy asks first; no copies nothing.
    spill(other_ + "WORKS.ZAF", "changed");
    keys("n");
    EXPECT_EQ(fdisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 300"));
    EXPECT_EQ(slurp(other_ + "WORKS.ZAF"), "changed");

    // Copy in: the list shows the other directory, remembered from copying out.
    spill(other_ + "FIELD.ZAF", "from the field");
    spill(other_ + "README", "");
    put_current_data_file("");
    load("zafkor\\tdisk");
    ASSERT_EQ(tdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), other_);
    EXPECT_EQ(field(1), data_);
    EXPECT_EQ(visibility(2), fstatus::SHOWN);
    EXPECT_EQ(list(), (std::vector<std::string>{"FIELD.ZAF", "WORKS.ZAF"}));
    mmi_put_menu_current_option(0);
    EXPECT_EQ(tdisk_handler(event::SELECT_ITEM), 0);
    EXPECT_EQ(field(2), "FIELD");
    EXPECT_EQ(tdisk_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(data_ + "FIELD.ZAF"), "from the field");
    EXPECT_EQ(current_data_file(), other_ + "FIELD.ZAF");
    EXPECT_EQ(mmi_get_status_notice(), "Copied FIELD.ZAF to " + data_);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(DiskFramesTest, CopyOntoItselfIs308) {
    fs::copy_file(kSample, data_ + "WORKS.ZAF");
    load("zafkor\\fdisk");
    ASSERT_EQ(fdisk_handler(event::BEFORE), 0);
    type_into(2, "WORKS");
    type_into(1, data_);
    keys("{Esc}");  // refused before any question whether to replace the target
    EXPECT_EQ(fdisk_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 308"));
    int current = -1;
    mmi_get_page_current_field(0, current);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(slurp(data_ + "WORKS.ZAF"), slurp(kSample));
    EXPECT_TRUE(all_keys_used());

    // Other spellings of the same file are the same file.
    EXPECT_EQ(data_file_copy(data_ + "WORKS.ZAF", data_ + "works.zaf"), disk_msg::kSameFile);
    EXPECT_EQ(data_file_copy(data_ + "WORKS.ZAF", other_ + "../data/WORKS.ZAF"), disk_msg::kSameFile);
    fs::create_symlink(data_ + "WORKS.ZAF", other_ + "LINK.ZAF");
    EXPECT_EQ(data_file_copy(other_ + "LINK.ZAF", data_ + "WORKS.ZAF"), disk_msg::kSameFile);
    EXPECT_EQ(slurp(data_ + "WORKS.ZAF"), slurp(kSample));
}

TEST_F(DiskFramesTest, FailedCopyLeavesTheTargetAsItWas) {
    spill(other_ + "KEEP.ZAF", "kept");
    EXPECT_EQ(data_file_copy(data_ + "NONE.ZAF", other_ + "KEEP.ZAF"), disk_msg::kCopyFailed);
    EXPECT_EQ(data_file_copy(data_, other_ + "KEEP.ZAF"), disk_msg::kCopyFailed);  // a directory reads nothing
    EXPECT_EQ(slurp(other_ + "KEEP.ZAF"), "kept");
    EXPECT_EQ(data_file_copy(other_ + "KEEP.ZAF", runner_.directory() + "/nowhere/KEEP.ZAF"), write_msg::kNoDirectory);
    // A source larger than one block arrives whole.
    const std::string big(1500, 'z');
    spill(other_ + "BIG.ZAF", big);
    EXPECT_EQ(data_file_copy(other_ + "BIG.ZAF", data_ + "BIG.ZAF"), 0);
    EXPECT_EQ(slurp(data_ + "BIG.ZAF"), big);
    std::vector<std::string> names;
    ASSERT_TRUE(file_list(data_, FileList::All, names));
    EXPECT_EQ(names, std::vector<std::string>{"BIG.ZAF"});  // no temporary file left behind
}

// A copy replaces only a target that could be opened for writing: a
// write-protected file or a directory of that name stays as it was. The copy
// onto the write-protected file runs as an ordinary user (nobody, when the
// tests run as root) in a directory that user may write.
TEST_F(DiskFramesTest, CopyKeepsATargetThatMayNotBeWritten) {
    spill(other_ + "SRC.ZAF", "new");
    fs::create_directories(data_ + "DIR.ZAF");
    EXPECT_EQ(data_file_copy(other_ + "SRC.ZAF", data_ + "DIR.ZAF"), write_msg::kIsDirectory);
    EXPECT_TRUE(fs::is_directory(data_ + "DIR.ZAF"));
    spill(data_ + "RO.ZAF", "kept");
    ::chmod((data_ + "RO.ZAF").c_str(), 0444);
    ::chmod(runner_.directory().c_str(), 0755);
    ::chmod(data_.c_str(), 0777);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_copy(other_ + "SRC.ZAF", data_ + "RO.ZAF"); }),
              write_msg::kNotPermitted);
    EXPECT_EQ(slurp(data_ + "RO.ZAF"), "kept");
    std::vector<std::string> names;
    ASSERT_TRUE(file_list(data_, FileList::All, names));
    EXPECT_EQ(names, (std::vector<std::string>{"DIR.ZAF/", "RO.ZAF"}));
}

TEST_F(DiskFramesTest, CopyInFromADirectoryWithoutDataFiles) {
    load("zafkor\\tdisk");
    ASSERT_EQ(tdisk_handler(event::BEFORE), 0);
    EXPECT_EQ(visibility(2), fstatus::HIDDEN);
    EXPECT_TRUE(list().empty());

    type_into(0, other_);
    keys("{Esc}");
    EXPECT_EQ(tdisk_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Error 304"));
    EXPECT_EQ(visibility(2), fstatus::HIDDEN);

    spill(other_ + "ONE.ZAF", "1");
    EXPECT_EQ(tdisk_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(visibility(2), fstatus::SHOWN);
    EXPECT_EQ(list(), std::vector<std::string>{"ONE.ZAF"});
    EXPECT_TRUE(all_keys_used());
}

// ---- Directory list and change of directory ---------------------------------

TEST_F(DiskFramesTest, DirectoryListShowsFilesAndDirectoriesSortedByName) {
    spill(data_ + "b.ZAF", "");
    spill(data_ + "A.TXT", "");
    spill(data_ + ".hidden", "");
    fs::create_directories(data_ + "Cdir");
    load("zafkor\\dir");
    EXPECT_EQ(dir_handler(event::BEFORE), 0);
    EXPECT_EQ(list(), (std::vector<std::string>{"A.TXT", "b.ZAF", "Cdir/"}));
    std::string destination;
    mmi_get_menu_option_destination(0, destination);
    EXPECT_EQ(destination, "return");
    std::string title;
    mmi_get_menu_title(title);
    EXPECT_NE(title.find(data_), std::string::npos);
}

TEST_F(DiskFramesTest, ChangeOfDirectoryAsks425And426) {
    const std::string old = data_directory();
    load("zafkor\\chdir");
    ASSERT_EQ(chdir_handler(event::BEFORE), 0);
    EXPECT_EQ(field(0), old);

    // The directory in use again: nothing to ask.
    EXPECT_EQ(chdir_handler(event::SAVE), 0);
    EXPECT_EQ(data_directory(), old);
    EXPECT_EQ(mmi_get_status_notice(), "");

    // Another existing directory: question 425; no keeps the old one.
    type_into(0, other_ + "///");
    keys("n");
    EXPECT_EQ(chdir_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("Question 425"));
    EXPECT_TRUE(shown("[" + other_ + "]"));
    EXPECT_EQ(data_directory(), old);
    EXPECT_EQ(mmi_get_status_notice(), "");
    keys("y");
    EXPECT_EQ(chdir_handler(event::SAVE), 0);
    EXPECT_EQ(data_directory(), other_);
    // The title line confirms the change.
    EXPECT_EQ(mmi_get_status_notice(), "Data directory changed to " + other_);

    // A directory that does not exist: question 426; no restores the field.
    const std::string missing = runner_.directory() + "/new";
    type_into(0, missing);
    keys("n");
    EXPECT_EQ(chdir_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 426"));
    EXPECT_EQ(field(0), other_);
    EXPECT_EQ(data_directory(), other_);

    // Yes changes it without a second question.
    const std::size_t asked = runner_.keys_read();
    type_into(0, missing);
    keys("y");
    EXPECT_EQ(chdir_handler(event::SAVE), 0);
    EXPECT_EQ(runner_.keys_read(), asked + 1);
    EXPECT_EQ(data_directory(), missing + "/");
    EXPECT_EQ(mmi_get_status_notice(), "Data directory changed to " + missing + "/");
    EXPECT_TRUE(all_keys_used());
}

TEST_F(DiskFramesTest, DirectoryCheckCompletesAndRefuses) {
    std::string checked;
    EXPECT_EQ(directory_check(other_ + "/", checked), 0);
    EXPECT_EQ(checked, other_);
    EXPECT_EQ(directory_check(runner_.directory() + "/OTHER", checked), 0);  // any letter case
    EXPECT_EQ(checked, other_);
    EXPECT_EQ(directory_check("", checked), disk_msg::kNoDirectory);
    EXPECT_EQ(directory_check(data_ + "../nowhere", checked), disk_msg::kNoDirectory);
    spill(other_ + "FILE", "");
    EXPECT_EQ(directory_check(other_ + "FILE", checked), disk_msg::kNoDirectory);

    // A DOS path keeps its drive; a relative one is completed from the current directory.
    platform::set_env("ZAF_DRIVE_Q", runner_.directory());
    EXPECT_EQ(directory_check("q:\\other\\", checked), 0);
    EXPECT_EQ(checked, "Q:\\other\\");
    EXPECT_EQ(directory_check("Q:", checked), 0);
    EXPECT_EQ(checked, "Q:\\");
    platform::unset_env("ZAF_DRIVE_Q");
    const fs::path cwd = fs::current_path();
    fs::current_path(runner_.directory());
    EXPECT_EQ(directory_check("other", checked), 0);
    fs::current_path(cwd);
    EXPECT_EQ(fs::path(checked), fs::canonical(other_) / "");
}

// ---- Format ------------------------------------------------------------------

class FormatTest : public DiskFramesTest {
protected:
    void SetUp() override {
        DiskFramesTest::SetUp();
        drive_ = runner_.directory() + "/floppy";
        fs::create_directories(drive_);
        platform::set_env("ZAF_DRIVE_A", drive_);
        saved_path_ = platform::get_env("PATH").value_or("");
        bin_ = runner_.directory() + "/bin";
        fs::create_directories(bin_);
        platform::set_env("PATH", bin_);
    }
    void TearDown() override {
        platform::unset_env("ZAF_DRIVE_A");
        platform::set_env("PATH", saved_path_);
        DiskFramesTest::TearDown();
    }
    // A formatter that notes its arguments and ends with the status.
    void formatter(int status) {
        const std::string path = bin_ + "/format.com";
        spill(path,
              "#!/bin/sh\necho \"$@\" > \"" + runner_.directory() + "/args\"\nexit " + std::to_string(status) + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    std::string drive_, bin_, saved_path_;
};

TEST_F(FormatTest, RefusedUnlessTheDataDirectoryIsOnADisketteDrive) {
    load("zafkor\\format");
    keys("{Esc}");
    EXPECT_EQ(format_handler(event::BEFORE), 1);  // a native data directory has no drive
    EXPECT_TRUE(shown("Error 430"));

    // Drive A, but the program itself is on drive A too.
    mmi_put_directory(DIR_DATAFILE, "A:\\");
    std::string system;
    mmi_get_directory(DIR_SYSTEM, system);
    mmi_put_directory(DIR_SYSTEM, "A:\\ZAFKOR\\");
    keys("{Esc}");
    EXPECT_EQ(format_handler(event::BEFORE), 1);
    mmi_put_directory(DIR_SYSTEM, system);

    EXPECT_EQ(format_handler(event::BEFORE), 0);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(FormatTest, StartsTheFormatterWithTheDrive) {
    mmi_put_directory(DIR_DATAFILE, "a:\\data\\");
    load("zafkor\\format");
    ASSERT_EQ(format_handler(event::BEFORE), 0);

    keys("n");
    EXPECT_EQ(format_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 424"));
    EXPECT_TRUE(shown("[A:]"));
    EXPECT_FALSE(fs::exists(runner_.directory() + "/args"));

    // Not found, found and failing, found and done.
    keys("y{Esc}");
    EXPECT_EQ(format_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 420"));
    formatter(1);
    keys("y{Esc}");
    EXPECT_EQ(format_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 423"));
    formatter(0);
    keys("y");
    EXPECT_EQ(format_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(runner_.directory() + "/args"), "A:\n");
    EXPECT_TRUE(all_keys_used());
}

// The formatter borrows the terminal; whatever it did, the frame is on the
// screen again once its box is closed.
TEST_F(FormatTest, TheFrameIsPaintedAgainAfterTheFormatter) {
    mmi_put_directory(DIR_DATAFILE, "a:\\data\\");
    load("zafkor\\format");
    ASSERT_EQ(format_handler(event::BEFORE), 0);
    mmi_form_layer(1);
    mmi_screen_refresh();
    ASSERT_NE(platform::screen_dump_text().find("Put a diskette"), std::string::npos);

    keys("y{Esc}");
    EXPECT_EQ(format_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 420"));
    mmi_screen_refresh();
    EXPECT_NE(platform::screen_dump_text().find("Put a diskette"), std::string::npos) << platform::screen_dump_text();
}

// ---- The programmer's top menu --------------------------------------------------

TEST_F(DiskFramesTest, BackToTheMainMenuWithUnsavedDataAsksQuestion5) {
    load("zafkor\\qwkor");
    EXPECT_EQ(qwkor_handler(event::BEFORE), 0);
    mmi_put_menu_current_option(1);
    mmi_put_next_frame("zafkor\\main");
    EXPECT_EQ(qwkor_handler(event::SAVE), 0);  // nothing unsaved: no question
    EXPECT_EQ(runner_.next_frame(), "zafkor\\main");

    menu_put_unsaved_data(1);
    keys("n");
    EXPECT_EQ(qwkor_handler(event::SAVE), 0);
    EXPECT_EQ(runner_.next_frame(), "zafkor\\main");
    keys("y");
    EXPECT_EQ(qwkor_handler(event::SAVE), 0);
    EXPECT_EQ(runner_.next_frame(), "zafkor\\wdisk");
    EXPECT_TRUE(shown("Question 5 "));

    mmi_put_menu_current_option(0);
    mmi_put_next_frame("zafkor\\data");
    EXPECT_EQ(qwkor_handler(event::SAVE), 0);
    EXPECT_EQ(runner_.next_frame(), "zafkor\\data");
    EXPECT_TRUE(all_keys_used());
}

}  // namespace

namespace {

// Through the disk menu with the keys a user presses: pick a file from the
// list, read it, save it under a new name.
TEST_F(DiskFramesTest, ReadAndSaveThroughTheDiskMenu) {
    spill(data_ + "A.ZAF", "not a data file");
    fs::copy_file(kSample, data_ + "WORKS.ZAF");
    keys(
        "{Enter}"            // disk menu: read a data file
        "{PgDn}{F4}{Enter}"  // the second file of the list, read
        "{Down}{Enter}"      // disk menu: save in a data file
        "{F3}copy{Enter}"    // the offered name replaced
        "{Esc}");            // the disk menu stays and says how to go back
    runner_.run("zafkor\\mainm");
    EXPECT_EQ(runner_.frames_entered(),
              (std::vector<std::string>{
                  "zafkor\\mainm", "zafkor\\rdisk", "zafkor\\mainm", "zafkor\\wdisk", "zafkor\\mainm"}));
    EXPECT_EQ(radio_data().channel_count, 6);
    EXPECT_EQ(slurp(data_ + "copy.ZAF"), data_file_format());
    EXPECT_EQ(current_data_file(), data_ + "copy.ZAF");
    EXPECT_TRUE(runner_.reports().empty());
    // Back in the disk menu, the title line says what was done until the
    // next key; then the menu's title is back.
    ASSERT_EQ(runner_.keys_read(), 14u);  // the last screen is the wait after Esc
    const auto top = [&](std::size_t key) { return runner_.screen_at(key).substr(0, 80); };
    EXPECT_NE(top(4).find("Data file WORKS.ZAF read: 6 channels, 146-174 MHz"), std::string::npos) << top(4);
    EXPECT_NE(top(5).find("Disk menu"), std::string::npos) << top(5);
    EXPECT_NE(top(12).find("Saved as copy.ZAF"), std::string::npos) << top(12);
    EXPECT_NE(top(13).find("To go back choose Back to the programmer menu"), std::string::npos) << top(13);
}

}  // namespace
