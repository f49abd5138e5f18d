// The report engine: template filling, page breaks with header and footer,
// the multi-line sections across pages, the conditions of the sections, the
// cancel test and a full device, first on small templates of the test's own,
// then on the shipped templates with the sample data set and with a data set
// that prints every section.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "platform/cp437.h"
#include "radio/radio_data.h"
#include "radio/values.h"
#include "screens/report.h"
#include "shell/directory.h"
#include "support/handler_fixture.h"

namespace {

using test_support::kResources;
using test_support::slurp;

// The pages of a report: the text between form feeds. Each begins with the
// line feed that follows its form feed (the first with its own); the piece
// after the last form feed is its line feed alone and is no page.
std::vector<std::string> pages_of(const std::string& text) {
    // Each pass keeps the text up to the next form feed and goes on one character after it.
    // "\nA\f\nB\f\n" is cut into "\nA", "\nB" and the tail "\n", and the tail is dropped, so the
    // number of pages equals the number of form feeds.
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t ff = text.find('\f', start);
        if (ff == std::string::npos) {
            pages.push_back(text.substr(start));
            break;
        }
        pages.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    // EXPECT is used because gtest allows ASSERT only in functions that return void. A wrong
    // ending is reported and the tail is dropped all the same.
    EXPECT_EQ(pages.back(), "\n") << "the report ends with a form feed";
    pages.pop_back();
    return pages;
}

std::vector<std::string> lines_of(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line feed ends a line and does not open another: "\nH\n" gives two lines, "" and "H". Text
    // after the last line feed still counts as a line, so the count is the same with or without a
    // final line feed.
    for (std::size_t nl; (nl = page.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(page.substr(start, nl - start));
    if (start < page.size()) lines.push_back(page.substr(start));
    return lines;
}

// ---- Templates ------------------------------------------------------------------

TEST(FillTemplate, ValuesArePaddedOverwriteWhatFollowsAndStopAtTheEnd) {
    // The expected texts show that a value is padded to three characters even when its placeholder
    // has only two. In "%7%8" the value "%9" gets a blank after it, which lands on the second "%",
    // so the "8" stays as plain text. The written "%9" is not filled again. A one-digit
    // placeholder therefore needs a spare character behind it, as the templates below have.
    struct Case {
        const char* templ;
        const char* value;
        const char* filled;
    } cases[] = {
        {"[%12]", "A", "[A  ]"},                        // one character, two blanks after it
        {"[%12......|]", "ABCDEFGHI", "[ABCDEFGHI|]"},  // nine characters cover the six after "%12"
        {"a %1", "LONGVALUE", "a LO"},                  // cut at the end of the template
        {"a %1\n", "LONGVALUE", "a LON"},               // the line feed is the last character
        {"100% sure %", "X", "100% sure %"},            // "%" without a digit stays
        {"%7%8", "%9", "%9 8"},                         // the walk goes on after the written text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        const std::string filled = report::fill_template(c.templ, [&](int) { return std::string(c.value); });
        EXPECT_EQ(filled, c.filled);
        // The length of the template must never change, because the columns and line ends of a
        // report rest on it.
        EXPECT_EQ(filled.size(), std::strlen(c.templ));
    }
    // An empty value blanks the placeholder; a two-character template keeps its two.
    EXPECT_EQ(report::fill_template("%1", [](int) { return std::string(); }), "  ");
    // Each value lands on its own number. "%3" and the blank after it become "3  ", while "%14"
    // fills its three characters as "14 ".
    EXPECT_EQ(report::fill_template("<%3 %14 >", [](int p) { return std::to_string(p); }), "<3  14  >");
}

// ---- Pages and sections on small templates ------------------------------------------

class ReportTest : public test_support::HandlerTest {
protected:
    // Text 1 is the header and text 2 the footer. The header's %0 is the first administration text
    // and has room for four characters; the footer's %0 is the page number, so page 1 ends in "F
    // 1 |".
    void SetUp() override {
        HandlerTest::SetUp();
        texts_[{std::string(report::kHeaderFooter), 1}] = "H %0  |\n";
        texts_[{std::string(report::kHeaderFooter), 2}] = "F %0 |\n";
    }

    // A second call for the same module and number replaces the text, which lets a test print
    // again with another section length.
    void put(std::string_view module, int number, std::string text) {
        texts_[{std::string(module), number}] = std::move(text);
    }

    // Prints the current radio data with the templates put so far. A template that was not put is
    // answered with nullopt, and the report then goes without that section, so a test only sets up
    // the sections it looks at. Each call has a sink of its own and can be repeated after the data
    // is changed; the result is left in outcome_.
    std::string print() {
        report::StringSink sink;
        report::Hooks hooks;
        hooks.text = [this](std::string_view module, int number) -> std::optional<std::string> {
            auto found = texts_.find({std::string(module), number});
            if (found == texts_.end()) return std::nullopt;
            return found->second;
        };
        hooks.cancel = cancel_;
        hooks.device_full = [this] { ++full_; };
        hooks.footnote = footnote_;
        outcome_ = report::print_report(sink, hooks);
        return sink.text();
    }

    // The lines are numbered from 0, so block(40, "a") runs from "a0" to "a39" and a line found on
    // a page tells its place in the section.
    static std::string block(int lines, const std::string& name) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += name + std::to_string(i) + "\n";
        return text;
    }

    // Channels 0 to count-1 on frequencies, without signalling.
    static void channels(int count) {
        // Only the fields written here change: a scan flag set earlier stays, and the mode count
        // goes back to 1. Tests therefore set scan positions and further modes after this call.
        RadioData& d = radio_data();
        d.channel_count = static_cast<std::uint8_t>(count);
        d.mode_count = 1;
        for (int i = 0; i < count; ++i) {
            d.channels[static_cast<std::size_t>(i)].number = static_cast<std::uint8_t>(i);
            d.channels[static_cast<std::size_t>(i)].steps = static_cast<std::uint16_t>(i * 4);
        }
    }

    // Text 1 heads the list, 2 is the line of a plain channel, 3 that of a scan position, 4 the
    // trailer under each part of the list and 5 the heading on a continuation page. In text 3, %21
    // is the priority channel and %22 to %31 are the ten members, three columns each.
    void channel_templates() {
        put(report::kChannels, 1, "CH\n");
        put(report::kChannels, 2, "L%0 \n");
        put(report::kChannels, 3, "S%0 |%21 |%22%23%24%25%26%27%28%29%30%31|\n");
        put(report::kChannels, 4, "T\n");
        put(report::kChannels, 5, "C\n");
    }

    std::map<std::pair<std::string, int>, std::string> texts_;
    // Empty unless a test sets it; the report then runs to its end without being cancelled.
    std::function<bool()> cancel_;
    std::string footnote_;
    report::Outcome outcome_;
    int full_ = 0;
};

TEST_F(ReportTest, PagesAreSixtyFiveLinesAndASectionThatDoesNotFitStartsANewPage) {
    std::strcpy(radio_data().admin_text[0].data(), "ACME");
    put(report::kAdmin, 1, block(40, "a"));
    put(report::kPrimary, 1, block(30, "p"));
    const std::string text = print();

    ASSERT_EQ(text.substr(0, 9), "\nH ACME|\n") << "the first page starts with one line feed";
    const std::vector<std::string> pages = pages_of(text);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(outcome_.pages, 2);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const std::vector<std::string> lines = lines_of(pages[p]);
        ASSERT_EQ(lines.size(), 65u);
        EXPECT_EQ(lines[0], "") << "line 1 of every page is blank";
        EXPECT_EQ(lines[1], "H ACME|");
        EXPECT_EQ(lines[64], p == 0 ? "F  1 |" : "F  2 |") << "the footer is on line 65";
    }
    const std::vector<std::string> first = lines_of(pages[0]);
    EXPECT_EQ(first[2], "a0");
    EXPECT_EQ(first[41], "a39");
    for (int l = 42; l < 64; ++l) EXPECT_EQ(first[static_cast<std::size_t>(l)], "") << l;
    EXPECT_EQ(lines_of(pages[1])[2], "p0") << "the primary section moved to the second page whole";
}

TEST_F(ReportTest, ASectionThatExactlyFillsThePageStaysOnIt) {
    // Line 1 blank, line 2 the header, line 3 the admin section, line 65 the
    // footer: 61 lines left between.
    put(report::kAdmin, 1, "admin\n");
    // With 61 lines the section takes indexes 3 to 63, just above the footer at 64. With 62 it
    // moves to the second page and takes indexes 2 to 63, which is all the room between a header
    // and a footer.
    const struct {
        int lines;
        std::size_t page;   // the page the section is on
        std::size_t first;  // its first line there (0-based)
    } cases[] = {{61, 0, 3}, {62, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        put(report::kPrimary, 1, block(c.lines, "p"));
        const std::vector<std::string> pages = pages_of(print());
        ASSERT_EQ(pages.size(), c.page + 1);
        for (const std::string& page : pages) EXPECT_EQ(lines_of(page).size(), 65u);
        const std::vector<std::string> lines = lines_of(pages[c.page]);
        EXPECT_EQ(lines[c.first], "p0");
        EXPECT_EQ(lines[c.first + static_cast<std::size_t>(c.lines) - 1], "p" + std::to_string(c.lines - 1));
    }
}

TEST_F(ReportTest, AChannelListLongerThanAPageCarriesItsTrailerAndContinuationHeader) {
    channels(80);
    channel_templates();
    put(report::kAdmin, 1, "admin\n");
    const std::vector<std::string> pages = pages_of(print());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(lines_of(pages[0])[2], "admin");
    EXPECT_EQ(lines_of(pages[0])[3], "") << "the list does not fit below it: it starts a page";
    const std::vector<std::string> one = lines_of(pages[1]);
    const std::vector<std::string> two = lines_of(pages[2]);
    ASSERT_EQ(one.size(), 65u);
    ASSERT_EQ(two.size(), 65u);
    // Blank, header, "CH", channels until the trailer and the footer fill
    // the page exactly.
    EXPECT_EQ(one[2], "CH");
    // On this page channel n stands at index 3 + n. L59 is therefore at 62, the trailer at 63 and
    // the footer at 64, which makes 60 channels.
    EXPECT_EQ(one[3], "L 0 ");
    EXPECT_EQ(one[63], "T");
    EXPECT_EQ(one[62], "L59 ");
    EXPECT_EQ(two[2], "C");
    // The numbering goes on where the first part stopped. The other 20 channels take indexes 3 to
    // 22, and the trailer follows directly at 23 although the page is not full.
    EXPECT_EQ(two[3], "L60 ");
    EXPECT_EQ(two[22], "L79 ");
    EXPECT_EQ(two[23], "T");
}

TEST_F(ReportTest, AScanPositionShowsItsMembersAndBlanksTheRest) {
    channels(4);
    RadioData& d = radio_data();
    d.channels[3].is_scan = 1;
    // Position 3 finds its members through this index into scan_seqs, not through its own number.
    d.channels[3].scan_index = 0;
    d.scan_seq_count = 1;
    d.scan_seqs[0].length = 3;
    d.scan_seqs[0].members = {1, 2, 12};
    // With no priority channel the four columns between the first two bars stay blank.
    d.scan_seqs[0].priority_channel = kNoChannel;
    channel_templates();
    std::string text = print();
    // The three members fill nine columns, " 1 ", " 2 " and "12 ". The seven unused ones must
    // blank their placeholders, 7 times 3 or 21 columns, or "%25" and its followers would show in
    // the report.
    EXPECT_NE(text.find("\nS 3 |    |" + std::string(" 1  2 12 ") + std::string(21, ' ') + "|\n"), std::string::npos)
        << text;

    d.scan_seqs[0].priority_channel = 2;
    text = print();
    EXPECT_NE(text.find("\nS 3 |( 2)|"), std::string::npos);
}

TEST_F(ReportTest, SectionsAppearUnderTheirConditions) {
    // The tag is the module name without its first eight characters, "adprt" for kAdmin, so each
    // section can be recognised in the printed text. A shorter module name would make substr
    // throw.
    for (auto module : {report::kAdmin,
                        report::kPrimary,
                        report::kUser,
                        report::kSpeaker,
                        report::kTones,
                        report::kDecoder,
                        report::kEncoder,
                        report::kScanning,
                        report::kEmergency})
        put(module, 1, "<" + std::string(module.substr(8)) + ">\n");
    put(report::kTones, 2, "<toneprt short>\n");
    put(report::kSignalling, 1, "<sgprt>\n");
    put(report::kSignalling, 2, "sg%0 \n");
    put(report::kIdentities, 1, "<varprt>\n");
    put(report::kIdentities, 2, "id%0 |%1   |%2   |\n");
    channel_templates();

    // A new data set: only the four sections printed always.
    std::string text = print();
    for (const char* s : {"<adprt>", "<priprt>", "<userprt>", "<spprt>"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    // "<toneprt" is left open so that it matches both the long and the short tone table. "CH"
    // stands for the channel list, which has templates of its own.
    for (const char* s : {"<toneprt", "<decprt>", "<enprt>", "CH\n", "<sgprt>", "<scanprt>", "<emprt>", "<varprt>"})
        EXPECT_EQ(text.find(s), std::string::npos) << s;
    EXPECT_LT(text.find("<adprt>"), text.find("<priprt>"));

    // Only the own identity: still no list of further identities.
    RadioData& d = radio_data();
    // Entry 0 is the own identity. Further identities start at entry 1, which is why "Depot" is
    // printed below with the number 1.
    d.decoder_id_count = 1;
    EXPECT_EQ(print().find("<varprt>"), std::string::npos);

    d.decoder_id_count = 2;
    std::strcpy(d.decoder_ids[1].name.data(), "Depot");
    d.decoder_ids[1].digits = {1, 2, 3, 4, 5};
    d.selcall_tone_count = 16;
    d.fp15_mode = 4;
    d.signalling_used = 1;
    d.sum_ack_on = 2;
    channels(2);
    // This must follow channels(), which sets the mode count back to 1.
    d.mode_count = 2;
    d.channels[1].mode_index = 1;
    d.signalling_modes[1].ack_on = 1;
    d.user_function[3] = 2;  // another function: no emergency settings
    EXPECT_EQ(print().find("<emprt>"), std::string::npos);
    d.user_function[3] = kUserFunctionSpecialTone;
    d.channels[1].is_scan = 1;
    d.scan_seq_count = 1;
    d.scan_seqs[0].length = 1;
    text = print();
    const char* order[] = {"<adprt>",
                           "<priprt>",
                           "<userprt>",
                           "<spprt>",
                           "<toneprt>",
                           "<decprt>",
                           "<enprt>",
                           "CH\n",
                           "<sgprt>",
                           "<scanprt>",
                           "<emprt>",
                           "<varprt>"};
    // Each search starts where the previous tag was found, so a section that is printed too early
    // is not found and fails the test.
    std::size_t at = 0;
    for (const char* s : order) {
        const std::size_t found = text.find(s, at);
        ASSERT_NE(found, std::string::npos) << s << " in order";
        at = found;
    }
    // The name and the five digits are both exactly as wide as "%1   " and "%2   ", so the bars
    // keep their places.
    EXPECT_NE(text.find("id 1 |Depot|12345|\n"), std::string::npos);
    d.fp15_mode = 2;
    EXPECT_NE(print().find("<toneprt short>"), std::string::npos) << "the fixed tone sets print the short table";
}

TEST_F(ReportTest, CancellingStopsAtTheNextTestAndEndsWithAFormFeed) {
    channels(80);
    channel_templates();
    put(report::kAdmin, 1, "admin\n");
    footnote_ = runner_.directory() + "/footnote.txt";
    // The footnote file has to exist here; otherwise its absence from the report would prove
    // nothing about the cancel.
    std::ofstream(footnote_) << "NOTE\n";
    int tests = 0;
    // True on the 30th call only. If the engine asked again it would be told to go on and the
    // count would pass 30, so the check on the count also shows that the first yes is remembered.
    cancel_ = [&] { return ++tests == 30; };
    const std::string text = print();
    EXPECT_TRUE(outcome_.cancelled);
    EXPECT_EQ(tests, 30) << "no test is asked once cancelled";
    EXPECT_NE(text.find("admin\n"), std::string::npos);
    EXPECT_EQ(text.find("L79"), std::string::npos);
    EXPECT_EQ(text.find("F "), std::string::npos) << "no footer after the cancel";
    EXPECT_EQ(text.find("NOTE"), std::string::npos) << "no footnote after the cancel";
    EXPECT_EQ(text.substr(text.size() - 2), "\f\n");
    // The page that was being printed is the only one, and the closing form feed ejects it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

TEST_F(ReportTest, TheFootnoteFollowsTheLastPageAndAFullDeviceCancels) {
    footnote_ = runner_.directory() + "/footnote.txt";
    const std::string note(1300, 'n');  // three blocks
    std::ofstream(footnote_) << note;
    std::string text = print();
    // The administration text is empty in this test, so the header's four columns are blank. The
    // notes page has no footer and is not filled up to 65 lines; the closing form feed follows the
    // note directly.
    const std::string notes_page = "\f\nH     |\n" + note + "\f\n";  // under the page header
    EXPECT_EQ(text.substr(text.size() - notes_page.size()), notes_page);

    footnote_ = runner_.directory() + "/none.txt";
    text = print();
    // With no section templates at all the report is still one page of header, blank lines and
    // footer.
    EXPECT_EQ(pages_of(text).size(), 1u) << "a missing footnote file is passed over";

    report::StringSink sink;
    // The sink has failed before anything is printed. Every template is available, so the short
    // output can only come from the device error.
    sink.fail_with(ENOSPC);
    report::Hooks hooks;
    hooks.text = [](std::string_view, int) { return std::optional<std::string>("x\n"); };
    int full = 0;
    hooks.device_full = [&] { ++full; };
    const report::Outcome outcome = report::print_report(sink, hooks);
    EXPECT_TRUE(outcome.cancelled);
    // The sink keeps its error until the end, yet the user must be told once and not for each
    // later write.
    EXPECT_EQ(full, 1);
    EXPECT_EQ(sink.text(), "\n\f\n") << "after the first line only the final form feed";
}

// A device that has room for `room` bytes: its flushes fail once more was written.
class FillingSink : public report::StringSink {
public:
    explicit FillingSink(std::size_t room) : room_(room) {}
    void flush() override {
        // A write is always taken and the lack of room shows only at a flush, so the engine must
        // look at the error after flushing too. Exactly room_ bytes still fit.
        if (text().size() > room_) fail_with(ENOSPC);
    }

private:
    std::size_t room_;
};

TEST_F(ReportTest, ADeviceThatFillsOnTheLastPageIsToldAsFull) {
    footnote_ = runner_.directory() + "/footnote.txt";
    std::ofstream(footnote_) << std::string(1300, 'n');
    // A first print without a limit measures the report; the second one has the same data and
    // templates and so the same length.
    const std::size_t whole = print().size();

    // The report ends with the 1300 bytes of the note and the two of "\f\n". A limit 600 bytes
    // before the end is reached 702 bytes into the note, when all the numbered pages are already
    // out.
    FillingSink sink(whole - 600);  // full while the footnote is copied
    report::Hooks hooks;
    hooks.text = [this](std::string_view module, int number) -> std::optional<std::string> {
        auto found = texts_.find({std::string(module), number});
        return found == texts_.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    int full = 0;
    hooks.device_full = [&] { ++full; };
    hooks.footnote = footnote_;
    EXPECT_TRUE(report::print_report(sink, hooks).cancelled) << "the report is not whole";
    EXPECT_EQ(full, 1);
}

// ---- The shipped templates -----------------------------------------------------------

// A data set that prints every section, with the longest texts it holds.
void every_section() {
    // Starts from the defaults so that nothing from an earlier data set decides which sections
    // appear.
    radio_data_defaults();
    RadioData& d = radio_data();
    for (std::size_t i = 0; i < kAdminTextCount; ++i) {
        const std::size_t max = i < kAdminShortCount ? kAdminShortMax : kAdminLongMax;
        // The number in front makes each text different, so finding one in the report cannot be
        // mistaken for finding another. Letters then fill it to its limit, "T0-def" and so on, to
        // test the widest line.
        std::string t = "T" + std::to_string(i) + "-";
        while (t.size() < max) t += static_cast<char>('a' + t.size() % 26);
        // Exactly max characters are copied and no terminator is written, so readers of these
        // fields must limit the length themselves.
        std::memcpy(d.admin_text[i].data(), t.data(), max);
    }
    d.band = 1;
    d.signalling_used = 1;
    d.sum_ack_on = d.sum_m15 = d.sum_m16 = d.sum_fixed_call_on = d.sum_m05 = d.sum_m07 = 2;
    d.subaudio_used = 1;
    d.fp09_b67 = 3;
    d.code_b = {1, 2, 3, 4, 5};
    d.code_c = {1, 2, 255, 4, 5};
    d.fp15_mode = 4;
    d.selcall_tone_count = 31;
    for (std::size_t t = 0; t < 31; ++t) d.selcall_tones[t] = static_cast<std::uint16_t>(400 + 60 * t);
    d.subaudio_tone_count = 2;
    d.subaudio_tones = {0, 2003};
    d.user_function = {1, 4, 2, 7};
    d.special_tone = 2800;
    d.fp12_low = 5;
    d.first_tone = 0x80 | 10;
    d.first_sub = 7;
    d.tx_offset_count = 1;
    // A negative offset is kept as its 16-bit complement: -736 becomes 65536 - 736 = 64800.
    d.tx_offsets[0] = static_cast<std::uint16_t>(-736);
    d.ack_seq_count = 1;
    d.ack_seqs[0].length = 30;
    d.ack_seqs[0].digits.fill(7);
    d.fixed_call_count = 1;
    d.fixed_calls[0].length = 30;
    d.fixed_calls[0].digits.fill(9);
    d.mode_count = 2;
    d.signalling_modes[1] = SignallingMode{1, 1, 0, 0, 1, 1, 1, 1, 1, 1};
    d.channel_count = 70;
    // The remainders by 2 and by 3 give all six combinations within six channels, so each raster
    // is printed with and without a separate transmit frequency and with each channel class.
    for (std::size_t i = 0; i < 70; ++i) {
        Channel& c = d.channels[i];
        c.number = static_cast<std::uint8_t>(i + 1);
        c.steps = static_cast<std::uint16_t>(100 + 37 * i);
        c.raster_6k25 = i % 2;
        c.flag_c6 = i % 3 != 0;
        c.flag_c5 = i % 2;
        c.channel_class = static_cast<std::uint8_t>(i % 3);
        c.mode_index = i % 2;
    }
    d.scan_seq_count = 3;
    for (std::size_t s = 0; s < 3; ++s) {
        // The last three positions, numbered 68 to 70, become scan positions with ten members
        // each. Their priority channels are 1, 2 and 3, so the three lines differ.
        Channel& c = d.channels[67 + s];
        c.is_scan = 1;
        c.scan_index = static_cast<std::uint8_t>(s);
        d.scan_seqs[s].length = 10;
        d.scan_seqs[s].priority_channel = static_cast<std::uint8_t>(s + 1);
        for (std::size_t m = 0; m < 10; ++m) d.scan_seqs[s].members[m] = static_cast<std::uint8_t>(m + 1);
    }
    d.decoder_id_count = 40;
    for (std::size_t i = 0; i < 40; ++i) {
        std::string name = "Identity " + std::to_string(i);
        // Every name has the full length, with "x" as filler, to test the widest identity line.
        name.resize(kDecoderNameMax, 'x');
        std::memcpy(d.decoder_ids[i].name.data(), name.data(), kDecoderNameMax);
        d.decoder_ids[i].digits = {1, 2, 3, 4, static_cast<std::uint8_t>(i % 10)};
    }
}

class ShippedReportTest : public test_support::HandlerTest {
protected:
    // The print date of the fixture.
    static constexpr const char* kPrintedOn = "2027-01-04";

    std::string print() {
        report::StringSink sink(true);
        report::Hooks hooks;
        hooks.text = report::resource_texts();
        hooks.footnote = kResources + "zafkor/text/footnote.txt";
        // A fixed date; with the day's date the comparison with the fixture would hold on one day
        // only.
        hooks.printed_on = kPrintedOn;
        hooks.data_file = "WORKS12.ZAF";
        report::print_report(sink, hooks);
        return sink.text();
    }

    // Every page 65 lines within 80 columns, no placeholder left.
    static void check_layout(const std::string& text) {
        const std::vector<std::string> pages = pages_of(text);
        // A failed ASSERT leaves only this function, so the caller still goes on to
        // check_contents.
        ASSERT_GE(pages.size(), 2u);
        // The footnote page has no footer with a page number and no fixed length, so these checks
        // would fail on it.
        for (std::size_t p = 0; p + 1 < pages.size(); ++p) {  // the last is the footnote
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const std::vector<std::string> lines = lines_of(pages[p]);
            EXPECT_EQ(lines.size(), 65u);
            char page[32];
            std::snprintf(page, sizeof page, "Page %2zu", p + 1);
            EXPECT_NE(lines.back().find(page), std::string::npos) << lines.back();
            for (const std::string& line : lines) {
                std::size_t columns = 0;
                // The text is UTF-8, and bytes of the form 10xxxxxx continue a character. Leaving
                // them out counts characters: a line-drawing character of three bytes is one
                // column.
                for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
                EXPECT_LE(columns, 80u) << line;
                // Only a "%" with a digit behind it is a placeholder that was not filled; a
                // percent sign in the wording is allowed.
                for (std::size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 1))
                    EXPECT_FALSE(at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1])))
                        << line;
            }
        }
    }

    static void check_contents(const std::string& text) {
        const RadioData& d = radio_data();
        for (std::size_t i = 0; i < kAdminTextCount; ++i) {
            // strnlen stops at the limit because a text of full length need not have a terminator.
            const std::string admin(d.admin_text[i].data(), strnlen(d.admin_text[i].data(), kAdminLongMax));
            if (!admin.empty()) {
                EXPECT_NE(text.find(platform::cp437_to_utf8(admin)), std::string::npos) << admin;
            }
        }
        for (std::size_t i = 0; i < d.channel_count; ++i) {
            const Channel& c = d.channels[i];
            char number[8];
            // The line feed and two blanks tie the number to the start of a line, so it is not
            // found inside a frequency. Even three digits just fit: seven characters and the
            // terminator.
            std::snprintf(number, sizeof number, "\n  %2d ", c.number);
            EXPECT_NE(text.find(number), std::string::npos) << number;
            // A scan position shows members instead of frequencies, so there is nothing more to
            // look for.
            if (c.is_scan) continue;
            EXPECT_NE(text.find(channel_freq_text(c.steps, c.raster_6k25)), std::string::npos);
            if (c.flag_c6) {
                // The cast back to 16 bits makes the stored negative offset work: 803 + 64800 =
                // 65603, which wraps to 67, the same as 803 - 736.
                const auto tx = static_cast<std::uint16_t>(c.steps + d.tx_offsets[c.tx_offset_index]);
                EXPECT_NE(text.find(channel_freq_text(tx, c.raster_6k25)), std::string::npos);
            }
        }
    }
};

TEST_F(ShippedReportTest, TheSampleDataSetPrintsAsTheFixtureShows) {
    mmi_put_directory(DIR_SYSTEM, kResources);
    ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
    const std::string text = print();
    check_layout(text);
    check_contents(text);
    // The layout as a reviewer sees it; rewrite the fixture with
    // `zaftool report resources/samples/WORKS12.ZAF --output tests/fixtures/report/WORKS12.txt`
    // and put kPrintedOn in place of the day's date in its headers.
    EXPECT_EQ(text, slurp(std::string(ZAF_FIXTURES) + "/report/WORKS12.txt"));
}

TEST_F(ShippedReportTest, ADataSetWithEverySectionFitsItsPages) {
    every_section();
    const std::string text = print();
    check_layout(text);
    check_contents(text);
    for (const char* title : {"ADMINISTRATION",
                              "PRIMARY PARAMETERS",
                              "USER FUNCTIONS",
                              "LOUDSPEAKER",
                              "SELECTIVE-CALL TONES",
                              "DECODER",
                              "ENCODER",
                              "CHANNELS",
                              "CHANNELS (continued)",
                              "SIGNALLING SEQUENCES",
                              "SIGNALLING SEQUENCES (continued)",
                              "SCANNING",
                              "EMERGENCY",
                              "FURTHER IDENTITIES"})
        EXPECT_NE(text.find("  " + std::string(title) + "\n"), std::string::npos) << title;
    // Thirty digits in a row are found only if the sequence is neither cut nor broken over two
    // lines.
    EXPECT_NE(text.find(std::string(30, '9')), std::string::npos) << "the fixed call whole";
    EXPECT_NE(text.find(std::string(30, '7')), std::string::npos) << "the acknowledge sequence whole";
    EXPECT_NE(text.find("Identity 39" + std::string(21, 'x')), std::string::npos);
    // This is the third scan position: ten members in three columns each, then its priority
    // channel 3.
    EXPECT_NE(text.find(" 1  2  3  4  5  6  7  8  9 10  ( 3)"), std::string::npos);
    EXPECT_NE(text.find("Open after a call   :  20 s"), std::string::npos);
    EXPECT_NE(text.find("First tone (ms)     :  100"), std::string::npos);
}

}  // namespace
