// zaftool's fleet commands run as a program: channels to CSV and back, and
// the differences between two data sets.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "screens/channel_rules.h"
#include "shell/directory.h"
#include "support/radiosim_process.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

channel::Values values(int number, int kind, const char* rx, const char* tx, const char* tone_a, const char* tone_b) {
    channel::Values v;
    v.number = number;
    v.kind = kind;
    v.rx = rx;
    v.tx = tx;
    v.tone_a = tone_a;
    v.tone_b = tone_b;
    return v;
}

class ZaftoolFleetTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = std::string(ZAF_BIN_DIR) + "/zaftool";
        ASSERT_TRUE(fs::exists(tool_)) << "build the zaftool target first";
        ASSERT_FALSE(dir_.path().empty());
        sample_ = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";
        mmi_put_directory(DIR_SYSTEM, std::string(ZAF_SOURCE_DIR) + "/resources/");
    }

    // Standard output goes to `output`, or is kept in out_.
    int run(const std::string& args, const std::string& output = {}) {
        const std::string env = "SYSTEM='" + std::string(ZAF_SOURCE_DIR) + "/resources/' WORKING='" + dir_.path() +
                                "/' DATAFILE='" + dir_.path() + "/' ";
        const std::string out = output.empty() ? file("stdout") : output;
        const std::string cmd = env + "'" + tool_ + "' " + args + " >'" + out + "' 2>'" + file("stderr") + "'";
        const int status = std::system(cmd.c_str());
        out_ = output.empty() ? slurp(file("stdout")) : std::string();
        err_ = slurp(file("stderr"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string q(const std::string& s) const { return "'" + s + "'"; }

    // The sample with its channels deleted, as the channel screen deletes them.
    void write_without_channels(const std::string& from, const std::string& to) {
        radio_data_defaults();
        ASSERT_EQ(data_file_read(from), 0);
        while (radio_data().channel_count > 0) ASSERT_EQ(channel_delete(radio_data().channels[0].number), 0);
        ASSERT_EQ(data_file_write(to), 0);
    }

    // The sample's settings with six channels that use every field: both
    // kinds, both rasters, mixed classes, the option off, two different
    // tones, every signalling flag this model has (each on some channels, as
    // the primary parameters then allow), acknowledge sequences and fixed calls.
    void write_full_data_set(const std::string& to) {
        radio_data_defaults();
        ASSERT_EQ(data_file_read(sample_), 0);
        while (radio_data().channel_count > 0) ASSERT_EQ(channel_delete(radio_data().channels[0].number), 0);
        RadioData& d = radio_data();
        d.class_summary = 3;
        d.sum_m16 = d.sum_ack_on = d.sum_m15 = d.sum_fixed_call_on = 2;
        std::vector<channel::Values> rows;
        channel::Values v = values(1, channel::kWithTx, "156.0125", "160.6125", "67.0", "250.3");
        v.c5 = 0;
        v.channel_class = 2;
        v.m16 = v.ack_on = v.m15 = v.fixed_on = 1;
        v.ack = "12312";
        v.call = "12399";
        rows.push_back(v);
        v = values(4, channel::kWithTx, "148.015", "152.615", "103.5", "71.9");
        v.channel_class = 1;
        v.m16 = v.ack_on = 1;
        v.ack = "1*2";
        v.fixed_on = 1;
        v.call = "!5";
        rows.push_back(v);
        v = values(7, channel::kRxOnly, "169.0", "", "0.0", "0.0");
        v.channel_class = 1;
        v.m15 = 1;
        rows.push_back(v);
        v = values(12, channel::kWithTx, "150.5", "150.5", "123.0", "123.0");
        v.channel_class = 2;
        v.ack_on = v.m16 = 1;
        v.ack = "12312";
        rows.push_back(v);
        v = values(30, channel::kWithTx, "173.99375", "170.0", "250.3", "67.0");
        v.channel_class = 1;
        rows.push_back(v);
        v = values(99, channel::kRxOnly, "146.0", "", "88.5", "0.0");
        v.channel_class = 2;
        rows.push_back(v);
        for (channel::Values& row : rows) {
            SCOPED_TRACE(row.number);
            ASSERT_EQ(channel::check_channel(row).message, 0);
            ASSERT_EQ(channel::store_channel(row).message, 0);
        }
        ASSERT_EQ(data_file_write(to), 0);
    }

    // The sample with 31 selective-call tones: its channels, stored again
    // without sub-audio tones, keep the one place left in the image tone
    // table for their tone 0.0.
    void write_full_tone_table(const std::string& to) {
        radio_data_defaults();
        ASSERT_EQ(data_file_read(sample_), 0);
        RadioData& d = radio_data();
        std::vector<channel::Values> rows;
        for (int i = 0; i < d.channel_count; ++i) {
            rows.push_back(channel::show_values(d.channels[i].number, channel::Values{}));
            rows.back().tone_a = rows.back().tone_b = "0.0";
        }
        while (d.channel_count > 0) ASSERT_EQ(channel_delete(d.channels[0].number), 0);
        d.selcall_tone_count = 31;
        for (int i = 16; i < 31; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(300 + 20 * i);
        for (const channel::Values& row : rows) ASSERT_EQ(channel::store_channel(row).message, 0);
        ASSERT_EQ(d.subaudio_tone_count, 1);
        ASSERT_EQ(data_file_write(to), 0);
    }

    test_support::TempDir dir_;
    std::string tool_, sample_;
    std::string out_, err_;
};

// Exported, then imported into the same data set or into one without
// channels: the same data file byte for byte.
TEST_F(ZaftoolFleetTest, CsvRoundTripGivesTheSameDataFile) {
    write_full_tone_table(file("TONES31.ZAF"));
    write_full_data_set(file("FULL.ZAF"));
    for (const std::string& original : {sample_, file("TONES31.ZAF"), file("FULL.ZAF")}) {
        SCOPED_TRACE(original);
        write_without_channels(original, file("EMPTY.ZAF"));
        ASSERT_EQ(run("export-csv " + q(original) + " " + q(file("ch.csv"))), 0) << err_;
        ASSERT_EQ(run("import-csv " + q(original) + " " + q(file("ch.csv")) + " " + q(file("SAME.ZAF"))), 0) << err_;
        EXPECT_EQ(slurp(file("SAME.ZAF")), slurp(original));
        ASSERT_EQ(run("import-csv " + q(file("EMPTY.ZAF")) + " " + q(file("ch.csv")) + " " + q(file("NEW.ZAF"))), 0)
            << err_;
        EXPECT_EQ(slurp(file("NEW.ZAF")), slurp(original));
    }
    const std::string csv = slurp(file("ch.csv"));
    EXPECT_NE(csv.find("1,Rx and Tx,156.01250,160.61250,Off,2,67.0,250.2,On,On,12312,On,On,12399,Off,Off\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("99,Rx only,146.00000,"), std::string::npos) << csv;

    // Without OUT.csv the table goes to standard output.
    ASSERT_EQ(run("export-csv " + q(file("FULL.ZAF"))), 0) << err_;
    EXPECT_EQ(out_, csv);
}

// What spreadsheets write: a byte order mark, LF or CRLF line ends, quoted
// fields with commas and doubled quotes, the columns in another order and
// case, semicolons between the fields, rows of empty fields and unnamed
// columns right of the table. Each form gives the same channels.
TEST_F(ZaftoolFleetTest, SpreadsheetFormsOfTheTableAreRead) {
    write_without_channels(sample_, file("EMPTY.ZAF"));
    const std::vector<std::pair<const char*, std::string>> sheets = {
        {"commas, LF",
         "\xEF\xBB\xBF\"Rx MHz\",channel,KIND,\"Tx MHz\",Channel option,Channel class,Tone A Hz,Tone B Hz,"
         "Call decoder,Acknowledge,Ack sequence,Call encoder,Fixed call,Call digits,Group call,Status call\n"
         "\"156.0125\",1,Rx and Tx,160.6125,on,1,103.5,103.5,On,On,\"12312\",Off,Off,,Off,Off\n"
         "\n"
         "169.0,2,\"Rx only\",,1,1,0,0,0,0,,0,0,,0,0\n"},
        {"semicolons, CRLF, every field quoted, empty rows and columns",
         "\xEF\xBB\xBF\"Channel\";\"Kind\";\"Rx MHz\";\"Tx MHz\";\"Channel option\";\"Channel class\";\"Tone A Hz\";"
         "\"Tone B Hz\";\"Call decoder\";\"Acknowledge\";\"Ack sequence\";\"Call encoder\";\"Fixed call\";"
         "\"Call digits\";\"Group call\";\"Status call\";;\r\n"
         "\"1\";\"Rx and Tx\";\"156.0125\";\"160.6125\";\"On\";\"1\";\"103.5\";\"103.5\";\"On\";\"On\";\"12312\";"
         "\"Off\";\"Off\";\"\";\"Off\";\"Off\";;\r\n"
         ";;;;;;;;;;;;;;;;;\r\n"
         "2;Rx only;169;;On;1;0;0;Off;Off;;Off;Off;;Off;Off;;\r\n"},
    };
    for (const auto& [name, sheet] : sheets) {
        SCOPED_TRACE(name);
        spill(file("sheet.csv"), sheet);
        ASSERT_EQ(run("import-csv " + q(file("EMPTY.ZAF")) + " " + q(file("sheet.csv")) + " " + q(file("OUT.ZAF"))), 0)
            << err_;
        ASSERT_EQ(run("export-csv " + q(file("OUT.ZAF"))), 0) << err_;
        const auto rows = lines_of(out_);
        ASSERT_EQ(rows.size(), 3u) << out_;
        EXPECT_EQ(rows[1], "1,Rx and Tx,156.01250,160.61250,On,1,103.5,103.5,On,On,12312,Off,Off,,Off,Off\r");
        EXPECT_EQ(rows[2], "2,Rx only,169.00000,169.00000,On,1,0.0,0.0,Off,Off,,Off,Off,,Off,Off\r");
    }
}

// One bad row refuses the whole file: nothing is written (an existing output
// stays as it was) and the message names the row and the column.
TEST_F(ZaftoolFleetTest, ABadRowRefusesTheImportAndNamesIt) {
    ASSERT_EQ(run("export-csv " + q(sample_) + " " + q(file("good.csv"))), 0) << err_;
    const std::string good = slurp(file("good.csv"));
    struct Case {
        const char* name;
        std::string from, to;  // the replacement in the good table
        const char* where;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"outside the band",
         "2,Rx and Tx,156.02500",
         "2,Rx and Tx,190.025",
         "row 3, column Rx MHz: error 173",
         "inside the band. (\"190.025\" read; the band of the data set is 146 to 174 MHz)\n"},
        {"Tx outside the band",
         "156.02500,160.62500",
         "156.02500,145.9",
         "row 3, column Tx MHz: error 173",
         "\"145.9\" read"},
        // The screen offers the acknowledge only with the call decoder on.
        {"acknowledge without the decoder",
         "103.5,103.5,On,On,12312",
         "103.5,103.5,Off,On,12312",
         "row 2, column Acknowledge",
         "Acknowledge is On while Call decoder is Off"},
        {"tone of 250.4 Hz",
         "4,Rx and Tx,163.80000,168.40000,On,1,123.0",
         "4,Rx and Tx,163.80000,168.40000,On,1,250.4",
         "row 5, column Tone A Hz",
         "error 177"},
        {"duplicate number", "5,Rx and Tx", "3,Rx and Tx", "row 6, column Channel", "in the file already, in row 4"},
        {"seventh channel",
         "6,Rx only,169.00000,169.00000,On,1,0.0,0.0,Off,Off,,Off,Off,,Off,Off\r\n",
         "6,Rx only,169.00000,169.00000,On,1,0.0,0.0,Off,Off,,Off,Off,,Off,Off\r\n"
         "8,Rx only,150.00000,,On,1,0.0,0.0,Off,Off,,Off,Off,,Off,Off\r\n",
         "row 8, column Channel",
         "error 183"},
        {"decimal comma", "156.03750,156.03750", "\"156,03750\",156.03750", "row 4, column Rx MHz", "decimal comma"},
        {"comma without quotes", "156.03750,156.03750", "156,03750,156.03750", "row 4", "decimal comma"},
        {"a quote out of place", "12312", "12\"312", "row 2, column Ack sequence", "quote"},
        {"a character no sequence takes", "12312", "12Q12", "row 2, column Ack sequence", "error 175"},
        // The primary parameters give the call encoder to no channel, and
        // this model has no group call: the screen sets neither per channel.
        {"call encoder while it is on none",
         "4,Rx and Tx,163.80000,168.40000,On,1,123.0,123.0,Off,Off,,Off",
         "4,Rx and Tx,163.80000,168.40000,On,1,123.0,123.0,Off,Off,,On",
         "row 5, column Call encoder",
         "\"None\""},
        {"group call",
         "123.0,Off,Off,,Off,Off,,Off,Off",
         "123.0,Off,Off,,Off,Off,,On,Off",
         "row 5, column Group call",
         "no group call"},
        {"the start channel left out",
         "1,Rx and Tx,156.01250,160.61250,On,1,103.5,103.5,On,On,12312,Off,Off,,Off,Off\r\n",
         "",
         ": column Channel: ",
         "error 031"},
        {"a value under an unnamed column",
         "Status call\r\n1,Rx and Tx,156.01250,160.61250,On,1,103.5,103.5,On,On,12312,Off,Off,,Off,Off\r\n",
         "Status call,\r\n1,Rx and Tx,156.01250,160.61250,On,1,103.5,103.5,On,On,12312,Off,Off,,Off,Off,x\r\n",
         "row 2: \"x\" stands in column 17",
         "no name in the header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        const auto at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, c.from.size(), c.to);
        spill(file("bad.csv"), bad);
        spill(file("OUT.ZAF"), "before");
        EXPECT_EQ(run("import-csv " + q(sample_) + " " + q(file("bad.csv")) + " " + q(file("OUT.ZAF"))), 1);
        EXPECT_NE(err_.find(c.where), std::string::npos) << err_;
        EXPECT_NE(err_.find(c.why), std::string::npos) << err_;
        EXPECT_EQ(slurp(file("OUT.ZAF")), "before");
    }

    // With semicolons between the fields a decimal comma needs no quotes,
    // and is refused all the same.
    std::string semicolons = good;
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    semicolons.replace(semicolons.find("156.01250"), 9, "156,01250");
    spill(file("bad.csv"), semicolons);
    EXPECT_EQ(run("import-csv " + q(sample_) + " " + q(file("bad.csv")) + " " + q(file("OUT.ZAF"))), 1);
    EXPECT_NE(err_.find("row 2, column Rx MHz: \"156,01250\" has a decimal comma"), std::string::npos) << err_;

    EXPECT_EQ(run("import-csv " + q(sample_) + " " + q(file("none.csv")) + " " + q(file("OUT.ZAF"))), 1);
    EXPECT_NE(err_.find("error 301: " + file("none.csv") + ": no such file"), std::string::npos) << err_;
    EXPECT_EQ(slurp(file("OUT.ZAF")), "before");
}

TEST_F(ZaftoolFleetTest, DiffListsWhatChangedWithTheStatusOfDiff) {
    EXPECT_EQ(run("diff " + q(sample_) + " " + q(sample_)), 0) << err_;
    EXPECT_EQ(out_, "");

    // One channel's Rx and one tone changed.
    ASSERT_EQ(run("export-csv " + q(sample_) + " " + q(file("ch.csv"))), 0) << err_;
    std::string csv = slurp(file("ch.csv"));
    const std::string from = "3,Rx and Tx,156.03750,156.03750,On,1,0.0";
    ASSERT_NE(csv.find(from), std::string::npos);
    csv.replace(csv.find(from), from.size(), "3,Rx and Tx,156.05000,156.03750,On,1,103.5");
    spill(file("ch.csv"), csv);
    ASSERT_EQ(run("import-csv " + q(sample_) + " " + q(file("ch.csv")) + " " + q(file("B.ZAF"))), 0) << err_;
    EXPECT_EQ(run("diff " + q(sample_) + " " + q(file("B.ZAF"))), 1) << err_;
    EXPECT_EQ(out_,
              "channel 3: Rx 156.03750 MHz -> 156.05000 MHz\n"
              "channel 3: tone A 0.0 Hz -> 103.5 Hz\n");

    // Channels added and removed, then parameters, then tables.
    radio_data_defaults();
    ASSERT_EQ(data_file_read(sample_), 0);
    ASSERT_EQ(channel_delete(6), 0);
    channel::Values v = values(9, channel::kRxOnly, "150.0", "", "0.0", "0.0");
    v.channel_class = 1;
    ASSERT_EQ(channel::check_channel(v).message, 0);
    ASSERT_EQ(channel::store_channel(v).message, 0);
    const int option = radio_data().fp06_b6;
    radio_data().fp06_b6 = static_cast<std::uint8_t>(option ^ 1);
    radio_data().selcall_tones[5] = 1540;
    ASSERT_EQ(data_file_write(file("C.ZAF")), 0);
    EXPECT_EQ(run("diff " + q(sample_) + " " + q(file("C.ZAF"))), 1) << err_;
    EXPECT_EQ(out_,
              "channel 6 removed: Rx only, Rx 169.00000 MHz, tone A 0.0 Hz, tone B 0.0 Hz\n"
              "channel 9 added: Rx only, Rx 150.00000 MHz, tone A 0.0 Hz, tone B 0.0 Hz\n"
              "Encoder: encoder option 1: " +
                  std::to_string(option) + " -> " + std::to_string(option ^ 1) + "\n" +
                  "Selective-call tones, tone 5: 1530 Hz -> 1540 Hz\n");

    // A data file and the image it encodes to hold the same channels and parameters.
    EXPECT_EQ(run("encode " + q(sample_) + " " + q(file("S.BIN"))), 0) << err_;
    EXPECT_EQ(run("diff " + q(sample_) + " " + q(file("S.BIN"))), 1);  // the texts stay behind
    // Each text is named as the administration screen labels it.
    EXPECT_NE(out_.find("Administration, Customer: \"Northgate Water\" -> \"\"\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Administration, Notes line 2: \"Channel 6 receives"), std::string::npos) << out_;
    for (const std::string& line : lines_of(out_)) {
        EXPECT_NE(line.rfind("channel ", 0), 0u) << line;
        EXPECT_NE(line.rfind("Primary", 0), 0u) << line;
    }

    EXPECT_EQ(run("diff " + q(sample_) + " " + q(file("none.ZAF"))), 2);
    EXPECT_NE(err_.find("error 301: " + file("none.ZAF") + ": no such file"), std::string::npos) << err_;
    EXPECT_EQ(run("diff " + q(sample_)), 2);
}

// A table or a list that does not reach its reader is a failure, never a
// short table with status 0.
TEST_F(ZaftoolFleetTest, StandardOutputThatCannotBeWrittenFails) {
    ASSERT_EQ(run("encode " + q(sample_) + " " + q(file("S.BIN"))), 0) << err_;
    EXPECT_EQ(run("export-csv " + q(sample_), "/dev/full"), 1);
    EXPECT_NE(err_.find("error 302: standard output: cannot be written"), std::string::npos) << err_;
    EXPECT_EQ(run("diff " + q(sample_) + " " + q(file("S.BIN")), "/dev/full"), 2);
    EXPECT_NE(err_.find("error 302: standard output: cannot be written"), std::string::npos) << err_;
    EXPECT_EQ(run("show " + q(sample_), "/dev/full"), 1);
    EXPECT_NE(err_.find("error 302: standard output: cannot be written"), std::string::npos) << err_;
    EXPECT_EQ(run("report " + q(sample_), "/dev/full"), 1);  // the report's own 503: the device is full
    EXPECT_NE(err_.find("error 503"), std::string::npos) << err_;
}

}  // namespace
