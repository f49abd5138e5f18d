// The report of the radio data set, written to a sink: the twelve sections
// over radio_data(), a writer each (report_sections.h), on the pages of the
// report (report_pages.h), and the filling of the text templates. The print
// frame ("zafkor\\print") and `zaftool report` both print through
// print_report; tests give it a sink in memory, their own texts and their
// own cancel test.
//
// Pages are 65 lines. The first page starts with one line feed, every later
// one with a form feed on a line of its own; each page ends with its footer
// on line 65. A block of n lines fits when 65 - line number >= n + footer lines.
//
// Templates are texts of the report's text modules. A placeholder is "%" and
// a decimal number; its value is written over the template from the "%" on,
// padded with blanks to 3 characters, and never past the template's end.
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace report {

inline constexpr int kPageLines = 65;
inline constexpr char kFormFeed = 12;
// The footnote file is copied in blocks of this size.
inline constexpr std::size_t kFootnoteBlock = 512;

// Text modules of the report.
inline constexpr std::string_view kHeaderFooter = "zafkor\\\\hfprt";
inline constexpr std::string_view kAdmin = "zafkor\\\\adprt";
inline constexpr std::string_view kPrimary = "zafkor\\\\priprt";
inline constexpr std::string_view kUser = "zafkor\\\\userprt";
inline constexpr std::string_view kSpeaker = "zafkor\\\\spprt";
inline constexpr std::string_view kTones = "zafkor\\\\toneprt";
inline constexpr std::string_view kDecoder = "zafkor\\\\decprt";
inline constexpr std::string_view kEncoder = "zafkor\\\\enprt";
inline constexpr std::string_view kChannels = "zafkor\\\\chprt";
inline constexpr std::string_view kSignalling = "zafkor\\\\sgprt";
inline constexpr std::string_view kScanning = "zafkor\\\\scanprt";
inline constexpr std::string_view kEmergency = "zafkor\\\\emprt";
inline constexpr std::string_view kIdentities = "zafkor\\\\varprt";

// Where the report goes. The engine hands over CP437 text (the program's own
// character set); the sink writes it in the form its device wants.
class Sink {
public:
    virtual ~Sink() = default;
    // Report text in CP437.
    virtual void write(std::string_view text) = 0;
    // Bytes that go out as they are (the footnote file, UTF-8 on disk).
    virtual void write_bytes(std::string_view bytes) = 0;
    virtual void flush() = 0;
    // The system error number (errno) of the last output that failed, or 0.
    virtual int error() const = 0;
};

// A sink over a stdio stream: the text goes out in UTF-8, form feeds and
// line feeds as they are. The stream stays the caller's.
class StreamSink : public Sink {
public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void write(std::string_view text) override;
    void write_bytes(std::string_view bytes) override;
    void flush() override;
    int error() const override { return error_; }

private:
    std::FILE* stream_;
    int error_ = 0;
};

// A sink that keeps the report in memory: in CP437 as the engine gives it
// (tests), or in UTF-8 as a device gets it.
class StringSink : public Sink {
public:
    explicit StringSink(bool utf8 = false) : utf8_(utf8) {}
    void write(std::string_view text) override;
    void write_bytes(std::string_view bytes) override { text_.append(bytes); }
    void flush() override {}
    int error() const override { return error_; }
    const std::string& text() const { return text_; }
    // Makes every later flush report this error (a full device).
    void fail_with(int error) { error_ = error; }

private:
    bool utf8_;
    std::string text_;
    int error_ = 0;
};

// Text `number` of a text module, or nullopt when the module or the text is missing.
using TextSource = std::function<std::optional<std::string>(std::string_view module, int number)>;

struct Hooks {
    TextSource text;
    // The cancel test, asked while the report is not cancelled: true cancels it.
    std::function<bool()> cancel;
    // Told once when the device is full while a page starts (the report is
    // cancelled then) or when the report ends.
    std::function<void()> device_full;
    // The footnote file copied after the last page, on a page of its own
    // under the page header; empty or missing: none.
    std::string footnote;
    // What the page header says of the report (placeholders 1 and 2 of its
    // template): the print date (date_text), and the data file's name as
    // the file system spells it (UTF-8), empty for a data set not saved in
    // one (text 3 of the header module then).
    std::string printed_on;
    std::string data_file;
};

struct Outcome {
    bool cancelled = false;
    int pages = 0;
};

// The whole report of radio_data().
Outcome print_report(Sink& sink, const Hooks& hooks);

// ---- Templates ----------------------------------------------------------------
// Fills the placeholders of `templ`: at each "%" followed by a digit the
// decimal number is read and value(number) is written over the template from
// the "%" on, followed by blanks up to 3 characters; the walk goes on after
// the written text. A "%" without a digit after it stays. The result has the
// length of the template: a value that would run past its end is cut there.
std::string fill_template(std::string_view templ, const std::function<std::string(int)>& value);
// Number of line feeds in a text.
int count_lines(std::string_view text);
// Text number of the value text of `value` for placeholder `placeholder`.
inline constexpr int value_text_number(int placeholder, int value) { return 10000 + 100 * placeholder + value; }

// ---- The program's texts ------------------------------------------------------
// The texts of the resource modules (mmi_get_text), each read once for the
// life of the returned source.
TextSource resource_texts();
// The footnote file under the system directory: "zafkor\\text\\footnote.txt".
std::string footnote_path();
// The print date as the page header gives it: "2027-01-04", in local time.
std::string date_text(std::time_t when);

}  // namespace report
