/*
 * Checks that the radio's data set survives the way to a data file and back, and that damaged
 * files and failed writes are refused with the right number. Data passes through the global
 * radio_data(): a test fills it, formats it to text, clears or changes it, parses the text and
 * often compares by formatting again. Because that state outlives a test, each one begins by
 * filling, defaulting or clearing it. Parsing with a band loader also needs the system directory,
 * which the fixture points at the source tree's resources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "diag/write_message.h"
#include "files/datafile.h"
#include "radio/band.h"
#include "radio/radio_data.h"
#include "shell/directory.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every CR LF as it is in the file. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies at most size - 1 characters and pads with zeros up to there. The last byte is not
// written, so a text of full length relies on a zero already being in place.
void put_text(std::array<char, kAdminLongMax + 1>& dst, const char* s) { std::strncpy(dst.data(), s, dst.size() - 1); }

// A configuration that touches every section.
void fill_sample() {
    // Starting from the defaults gives the fields not set below known values, whatever the
    // previous test left.
    radio_data_defaults();
    RadioData& d = radio_data();
    put_text(d.admin_text[0], "Fleet 7");
    put_text(d.admin_text[3], "Depot \x9C 12");  // CP437 pound sign stays one byte
    put_text(d.admin_text[20], "Serviced after the antenna was replaced");
    d.decoder_id_count = 2;
    d.decoder_ids[0].digits = {1, 2, 3, 4, 5};
    std::strcpy(d.decoder_ids[0].name.data(), "Dispatcher");
    d.decoder_ids[1].digits = {1, 2, 3, 4, 15};
    std::strcpy(d.decoder_ids[1].name.data(), "Car 15");
    d.channel_count = 3;
    d.channels[0] = {1, 1, 1, 2642, 1, 0, 1, 0, 0, 0};
    d.channels[1] = {2, 0, 1, 3300, 1, 1, 0, 1, 0, 0};
    d.channels[2] = {9, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    d.tx_offset_count = 2;
    d.tx_offsets[0] = 0;
    // Negative offsets are stored in 16 bits as two's complement: -920 becomes 65536 - 920 =
    // 64616, or FC68 in hexadecimal.
    d.tx_offsets[1] = static_cast<std::uint16_t>(-920);
    d.mode_count = 2;
    d.signalling_modes[0] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.signalling_modes[1] = {1, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    d.scan_seq_count = 1;
    d.scan_seqs[0].length = 2;
    d.scan_seqs[0].priority_channel = 1;
    d.scan_seqs[0].members[0] = 1;
    d.scan_seqs[0].members[1] = 2;
    d.ack_seq_count = 1;
    d.ack_seqs[0].length = 5;
    d.ack_seqs[0].digits = {1, 2, 3, 32, 5};
    d.fixed_call_count = 1;
    d.fixed_calls[0].length = 0;
    d.fixed_calls[0].digits[0] = 7;
    d.selcall_tone_count = 16;
    const std::uint16_t tones[] = {
        1060, 1160, 1270, 1400, 1530, 1670, 1830, 2000, 2200, 2400, 930, 2600, 2800, 810, 970, 886};
    std::copy(std::begin(tones), std::end(tones), d.selcall_tones.begin());
    d.subaudio_tone_count = 2;
    d.subaudio_tones[0] = 0;
    // The product is 826.4 and is kept as the whole number 826.
    d.subaudio_tones[1] = 826;  // 103.3 Hz x 8
    d.sum_ack_on = 2;
    d.sum_m16 = 2;
    d.sum_fixed_call_on = 2;
    d.signalling_used = 1;
    d.subaudio_used = 1;
    d.code_b = {1, 2, 3, 4, 5};
    d.code_c = {1, 255, 3, 255, 5};
    d.fp24 = 34;
    d.special_tone = 1750;
    d.speaker_mode = 16;
    d.user_function = {1, 7, 0, 0};
    d.id_wildcard = {0, 0, 0, 0, 1};
    d.level_index = 2;
    d.pair_index = 0;
    d.first_tone = 0x85;
    d.first_sub = 0x21;
}

// Gives each test an empty directory named after it, so that the tests can count directory entries
// to find leftover temporary files.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mmi_put_directory(DIR_SYSTEM, std::string(ZAF_SOURCE_DIR) + "/resources/");
        dir_ = fs::temp_directory_path() /
               ("zaf_datafile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left the directory behind, and old files in it would
        // upset those counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(DataFileTest, WrittenAndReadBackEqual) {
    fill_sample();
    const fs::path file = dir_ / "FLEET.ZAF";
    ASSERT_EQ(data_file_write(file.string()), 0);
    const std::string written = slurp(file);
    ASSERT_EQ(written, data_file_format());

    // Cleared first, so that whatever the second formatting shows must have come from the file.
    radio_data_clear();
    ASSERT_EQ(data_file_read(file.string()), 0);
    EXPECT_EQ(data_file_format(), written);
    const RadioData& d = radio_data();
    // Equal texts would not reveal a value that is lost in the same way on both passes, so some
    // fields are also compared with what fill_sample() set.
    EXPECT_STREQ(d.admin_text[3].data(), "Depot \x9C 12");
    EXPECT_EQ(d.level_index, 2);
    EXPECT_EQ(d.pair_index, 0);
    EXPECT_EQ(d.speaker_mode, 16);
    EXPECT_EQ(d.tx_offsets[1], static_cast<std::uint16_t>(-920));
    EXPECT_EQ(d.code_c[1], 255);
    EXPECT_EQ(d.channels[0].steps, 2642);
    // Only the new file is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(DataFileTest, InstalledSampleReadsBackByteForByte) {
    const std::string sample = slurp(fs::path(ZAF_SOURCE_DIR) / "resources/samples/WORKS12.ZAF");
    // Without this check an unreadable sample would only show up as a confusing failure further
    // down.
    ASSERT_FALSE(sample.empty());
    radio_data_clear();
    ASSERT_EQ(data_file_read(std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF"), 0);
    EXPECT_EQ(data_file_format(), sample);
}

TEST_F(DataFileTest, FileCutAnywhereIsReadWithinItsBytes) {
    const std::string sample = slurp(fs::path(ZAF_SOURCE_DIR) / "resources/samples/WORKS12.ZAF");
    // Cutting at every eleventh length, beginning with an empty file, lets the end fall inside
    // headings, counts and values without parsing the sample once per byte.
    for (std::size_t cut = 0; cut < sample.size(); cut += 11) {
        // A buffer of exactly the cut size, so that reading past it is caught.
        std::vector<unsigned char> bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(cut));
        // The previous cut may have filled part of the data before it failed.
        radio_data_defaults();
        int result = data_file_parse(bytes, nullptr);
        // With no band loader the band file plays no part, so a cut file either still parses or
        // fails with the number of one of the ten sections.
        EXPECT_TRUE(result == 0 || (result >= 310 && result <= 319)) << cut << ": " << result;
    }
}

TEST_F(DataFileTest, LayoutOfTheFile) {
    radio_data_defaults();
    ASSERT_EQ(band_file_load(), 0);  // the @V and @N values come from the band file
    std::string text = data_file_format();
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // text begins.
    EXPECT_EQ(text.rfind("\r\n -- Administration data block :\r\n\r\n@R\r\n\r\n", 0), 0u);
    // Defaults: band 1, class_summary 2; the @V value of level 1 of group 0 is 5.
    EXPECT_NE(text.find("\r\n@B\r\n01 02 00 01 00 00 00 00 00 00 00 00 00 00 00 00\r\n"
                        "05 01 00 00 00 00 01 01 01 01 01 01 00 00 00 00\r\n"
                        "00 00 00 00 00 01 01 02 00 00 00 00 00 00 00 01\r\n"
                        "00 01 00 00 0000 00 00 00 00 00 00 00 0000 0000\r\n"
                        "A4 30 00 00\r\n"),
              std::string::npos);
    // A count of 00 does not leave the section empty: entries not in use are still written, filled
    // with zeros.
    EXPECT_NE(text.find("\r\n -- Decoder-ID block :\r\n\r\n@I\r\n00\r\n00 00 00 00 00 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n@C\r\n00\r\n00 00 00 0000 00 00 00 00 00 00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n@O\r\n00\r\n0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 \r\n0000"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n@M\r\n00\r\n00 00 00 00 00 00 00 00 00 00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n@S\r\n00\r\n00 00 00 00 00 00 00 00 00 00 00 00 \r\n"), std::string::npos);
    // One acknowledge sequence is its length followed by 30 digits, on two lines of 15. Doubling
    // the string checks that the next entry follows directly.
    std::string seq = "00 ";
    for (int i = 0; i < 15; ++i) seq += "00 ";
    seq += "\r\n";
    for (int i = 0; i < 15; ++i) seq += "00 ";
    seq += "\r\n";
    EXPECT_NE(text.find("\r\n@A\r\n00\r\n" + seq + seq), std::string::npos);
    EXPECT_NE(text.find("\r\n -- Tone frequency block :\r\n\r\n@T\r\n00\r\n0000 "), std::string::npos);
    EXPECT_NE(text.find("0000 \r\n00\r\n0000 "), std::string::npos);
    const std::string tail = "0000 \r\n\r\n\r\n ** END OF QW-MAV DATA **\r\n\r\n";
    EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
}

TEST_F(DataFileTest, FailedWriteLeavesTheOldFile) {
    fill_sample();
    const fs::path file = dir_ / "KEEP.ZAF";
    ASSERT_EQ(data_file_write(file.string()), 0);
    const std::string before = slurp(file);

    radio_data().band = 7;  // no band file for it
    // The data must differ from what was saved, or a file overwritten by mistake could look
    // unchanged.
    radio_data().channel_count = 1;
    EXPECT_EQ(data_file_write(file.string()), 309);
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // With a valid band again, the refusals that follow can come only from the path.
    radio_data().band = 1;
    EXPECT_EQ(data_file_write((dir_ / "missing" / "X.ZAF").string()), write_msg::kNoDirectory);
    fs::create_directories(dir_ / "D.ZAF");
    EXPECT_EQ(data_file_write((dir_ / "D.ZAF").string()), write_msg::kIsDirectory);
}

// Written as an ordinary user (nobody, when the tests run as root): a
// write-protected file is kept even in a directory the user may write, where
// a rename over it would succeed; nothing is made in a write-protected
// directory.
TEST_F(DataFileTest, WriteProtectedFileIsNotReplaced) {
    fill_sample();
    const fs::path file = dir_ / "LOCKED.ZAF";
    std::ofstream(file, std::ios::binary) << "kept";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The directory is open to everyone, which leaves the file's own mode as the only reason to
    // refuse.
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_write(file.string()); }),
              write_msg::kNotPermitted);
    EXPECT_EQ(slurp(file), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    const fs::path locked_dir = dir_ / "ro";
    fs::create_directories(locked_dir);
    // Read and execute rights let the user enter and list the directory but not create an entry in
    // it.
    fs::permissions(locked_dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_write((locked_dir / "NEW.ZAF").string()); }),
              write_msg::kNotPermitted);
    EXPECT_TRUE(fs::is_empty(locked_dir));
}

TEST_F(DataFileTest, NameMatchedWithoutRegardToCase) {
    fill_sample();
    ASSERT_EQ(data_file_write((dir_ / "Fleet.zaf").string()), 0);
    // The defaults replace the sample's data, so the three channels found afterwards must have
    // come from the file, which was saved under a different spelling.
    radio_data_defaults();
    EXPECT_EQ(data_file_read((dir_ / "FLEET.ZAF").string()), 0);
    EXPECT_EQ(radio_data().channel_count, 3);
    // Writing by another spelling replaces the same file.
    EXPECT_EQ(data_file_write((dir_ / "FLEET.ZAF").string()), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_EQ(data_file_read((dir_ / "NONE.ZAF").string()), 302);
}

// Hands the characters to the parser as bytes. Without a loader the band file is left alone, so
// tests about the text itself do not depend on it.
int parse(const std::string& text, BandLoader load = nullptr) {
    return data_file_parse(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), load);
}

TEST_F(DataFileTest, SectionsAloneReadTheSameAndMissingSectionsKeepData) {
    fill_sample();
    // Loading the band file now puts its values into the expected text as well; otherwise the two
    // texts could differ in them.
    ASSERT_EQ(band_file_load(), 0);  // as reading the file will
    std::string full = data_file_format();
    // Only the ten sections: header lines and trailer dropped, section T left out.
    std::string bare;
    for (char letter : std::string("RBICOMSAF")) {
        // Each piece runs from its @ line up to the line break before the next heading, so the
        // headings themselves are dropped.
        auto start = full.find(std::string("@") + letter + "\r\n");
        auto end = full.find("\r\n -- ", start);
        bare += full.substr(start, end - start);
    }
    // Sets tone values that fill_sample() does not use. They are set before the expected text is
    // made and again after the clearing, so the texts agree only if parsing without section T
    // leaves the tones alone.
    auto other_tones = [] {
        RadioData& d = radio_data();
        d.selcall_tones.fill(1234);
        d.selcall_tone_count = 3;
        d.subaudio_tones.fill(800);
        d.subaudio_tone_count = 4;
    };
    other_tones();
    const std::string expected = data_file_format();
    radio_data_clear();
    other_tones();
    ASSERT_EQ(parse(bare, band_file_load), 0);
    EXPECT_EQ(data_file_format(), expected);
}

TEST_F(DataFileTest, LongNameCutAndByteValues) {
    fill_sample();
    std::string text = data_file_format();
    auto at = text.find("Dispatcher");
    // The ten letters give way to forty, of which the name keeps the first 32.
    text.replace(at, 10, std::string(40, 'N'));
    radio_data_clear();
    ASSERT_EQ(parse(text, band_file_load), 0);
    EXPECT_EQ(std::string(radio_data().decoder_ids[0].name.data()), std::string(32, 'N'));
    EXPECT_EQ(radio_data().code_c[3], 255);
    // Entry 2 lies beyond the two decoder IDs in use and reads back as zero.
    EXPECT_EQ(radio_data().decoder_ids[2].digits[0], 0);
}

TEST_F(DataFileTest, SpeakerMode2ReadsAs0) {
    radio_data_defaults();
    radio_data().speaker_mode = 2;
    std::string text = data_file_format();
    // A value that is neither the 2 in the text nor the expected 0 shows that the parser really
    // stored the result.
    radio_data().speaker_mode = 1;
    ASSERT_EQ(parse(text), 0);
    EXPECT_EQ(radio_data().speaker_mode, 0);
}

TEST_F(DataFileTest, ShortSectionsGiveTheirNumbers) {
    fill_sample();
    const std::string full = data_file_format();
    struct Case {
        char letter;
        int error;
    } cases[] = {{'R', 310},
                 {'B', 311},
                 {'I', 312},
                 {'C', 313},
                 {'O', 314},
                 {'M', 315},
                 {'S', 316},
                 {'A', 317},
                 {'F', 318},
                 {'T', 319}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        auto start = full.find(std::string("@") + c.letter + "\r\n");
        auto end = full.find(" -- ", start);
        // Section T is the last and has no heading after it, so its end is found by the closing
        // line instead.
        if (end == std::string::npos) end = full.find(" ** END", start);
        // The section cut short: its last values are missing.
        std::string cut = full.substr(0, start) + full.substr(start, (end - start) / 2) + "\r\n";
        // The sections before this one are whole, so the number returned must belong to the
        // section that was cut.
        EXPECT_EQ(parse(cut), c.error);
        // A value that is not a number.
        std::string bad = full.substr(0, start + 4) + "zz " + full.substr(start + 4);
        // The text goes in at start + 4, just past "@B" and its line break, where the first value
        // is expected. Section R holds free text, in which "zz" is as good as anything else.
        if (c.letter != 'R') {
            EXPECT_EQ(parse(bad), c.error);
        }
    }
}

TEST_F(DataFileTest, CountsBeyondTheTablesAreRefused) {
    struct Case {
        const char* text;
        int error;
    } cases[] = {
        {"@C\r\n65\r\n", 313},  // 101 channels
        {"@M\r\n41\r\n", 315},  // 65 modes
        {"@S\r\n04\r\n", 316},
        {"@A\r\n09\r\n", 317},
        {"@F\r\n21\r\n", 318},
        {"@T\r\n21\r\n", 319},
        {"@I\r\n65\r\n", 312},
        {"@O\r\n65\r\n", 314},
    };
    // Counts in the file are hexadecimal, so 21 means 33 and 65 means 101.
    for (const Case& c : cases) {
        radio_data_defaults();
        EXPECT_EQ(parse(c.text), c.error) << c.text;
    }
    // A scan sequence or acknowledge sequence longer than its table.
    radio_data_defaults();
    radio_data().scan_seq_count = 1;
    radio_data().scan_seqs[0].length = 11;
    EXPECT_EQ(parse(data_file_format()), 316);
    radio_data_defaults();
    // The default count of acknowledge sequences is 0, yet entry 2 is refused: lengths are checked
    // for unused entries too. A sequence holds 30 digits, so 31 is the first length that is too
    // long.
    radio_data().ack_seqs[2].length = 31;
    EXPECT_EQ(parse(data_file_format()), 317);
    radio_data_defaults();
    // For fixed calls 255 is a mark and not a length, so it passes although no table is that long.
    radio_data().fixed_calls[2].length = 255;  // call not set
    EXPECT_EQ(parse(data_file_format()), 0);
    // A tone set beyond the six the radio has.
    radio_data_defaults();
    radio_data().fp15_mode = 6;
    EXPECT_EQ(parse(data_file_format()), 311);
    radio_data_defaults();
    // Numbering starts at 0, so 5 is the highest value accepted and 6 the first refused.
    radio_data().fp15_mode = 5;
    EXPECT_EQ(parse(data_file_format()), 0);
}

TEST_F(DataFileTest, BandFileErrorIsReturned) {
    radio_data_defaults();
    radio_data().band = 2;
    std::string text = data_file_format();
    // The text is made while the band files can still be found. The system directory then moves to
    // the empty test directory, so loading fails during the parse and its 309 is passed on in
    // place of a section number. SetUp sets the directory again for the next test.
    mmi_put_directory(DIR_SYSTEM, dir_.string() + "/");
    EXPECT_EQ(parse(text, band_file_load), 309);
}

}  // namespace
