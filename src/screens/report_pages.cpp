// The page logic of the report: every page starts with a line feed (the
// first) or a form feed and carries the page header; the footer ends on
// line 65; the notes page follows the last. The cancel test is asked before
// every print.
#include "screens/report_pages.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/cp437.h"

namespace report {

namespace {

// Texts of the header and footer module.
constexpr int kHeaderText = 1;
constexpr int kFooterText = 2;
constexpr int kNotSavedText = 3;  // the data file of a data set not saved in one
// Placeholders of the header.
constexpr int kHeaderCustomer = 0;
constexpr int kHeaderDate = 1;
constexpr int kHeaderFile = 2;
// The room the header template leaves for the data file's name, to the end of its line.
constexpr std::size_t kHeaderFileMax = 39;

// The system error number of a device with no space left.
constexpr int kDeviceFull = ENOSPC;
static_assert(ENOSPC == 28);

}  // namespace

std::string format_number(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string bounded(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

std::string admin_string(const RadioData& d, std::size_t n) {
    if (n >= kAdminTextCount) return {};
    return bounded(d.admin_text[n].data(), n < kAdminShortCount ? kAdminShortMax : kAdminLongMax);
}

std::string Pages::text(std::string_view module, int number) const {
    if (!hooks_.text) return {};
    return hooks_.text(module, number).value_or(std::string());
}

bool Pages::cancelled() {
    if (!cancelled_ && hooks_.cancel && hooks_.cancel()) cancelled_ = true;
    return cancelled_;
}

bool Pages::device_full() {
    if (sink_.error() != kDeviceFull) return false;
    if (!full_reported_ && hooks_.device_full) hooks_.device_full();
    full_reported_ = true;
    return true;
}

void Pages::begin() {
    header_ = text(kHeaderFooter, kHeaderText);
    footer_ = text(kHeaderFooter, kFooterText);
    header_lines_ = count_lines(header_);
    footer_lines_ = count_lines(footer_);
    start_page();
}

void Pages::start_page() {
    if (page_ > 0) end_page();
    if (!cancelled()) {
        if (page_ > 0) form_feed();
        else sink_.write("\n");
        sink_.flush();
        if (device_full()) cancelled_ = true;
    }
    print(header());
    ++page_;
    line_ = header_lines_ + 1;
}

std::string Pages::header() const {
    const RadioData& d = radio_data();
    return fill_template(header_, [&](int p) {
        switch (p) {
            case kHeaderCustomer: return admin_string(d, 0);
            case kHeaderDate: return hooks_.printed_on;
            case kHeaderFile:
                return hooks_.data_file.empty() ? text(kHeaderFooter, kNotSavedText)
                                                : platform::utf8_to_cp437(hooks_.data_file).substr(0, kHeaderFileMax);
            default: return std::string();
        }
    });
}

void Pages::end_page() {
    const std::string footer = fill_template(
        footer_, [&](int p) { return p == 0 ? format_number("%2d", page_) : std::string(); });
    if (cancelled()) return;
    // Blank lines up to the footer, which then ends on line 65.
    for (int l = line_; l <= kPageLines - footer_lines_ - 1; ++l) print("\n");
    print(footer);
    line_ = kPageLines;
}

void Pages::single_section(std::string_view module, int number, const std::function<std::string(int)>& value) {
    const std::string templ = text(module, number);
    const int n = count_lines(templ);
    if (!fits(n)) start_page();
    line_ += n;
    print(fill_template(templ, value));
}

void Pages::list_section(std::string_view module, const ListTexts& texts, int entries,
                         const std::function<int(int)>& line_text, int total, int tallest,
                         const std::function<std::string(int, int)>& value) {
    const std::string header = text(module, texts.header);
    const std::string trailer = text(module, texts.trailer);
    const int trailer_lines = count_lines(trailer);
    if (!fits(total)) start_page();
    print(header);
    line_ += count_lines(header);
    std::map<int, std::string> templates;
    for (int i = 0; i < entries; ++i) {
        const int number = line_text(i);
        if (!templates.count(number)) templates[number] = text(module, number);
        const std::string& templ = templates[number];
        if (tallest + trailer_lines + line_ + footer_lines_ > kPageLines) {
            print(trailer);
            line_ += trailer_lines;
            start_page();
            const std::string continued = text(module, texts.continued);
            print(continued);
            line_ += count_lines(continued);
        }
        print(fill_template(templ, [&](int p) { return value(i, p); }));
        line_ += count_lines(templ);
        if (cancelled()) break;
    }
    print(trailer);
    line_ += trailer_lines;
}

void Pages::notes_page() {
    if (hooks_.footnote.empty() || cancelled_) return;
    std::FILE* file = std::fopen(hooks_.footnote.c_str(), "r");
    if (!file) return;
    // The notes page, after the form feed of the last page, carries the header too.
    print(header());
    std::array<char, kFootnoteBlock> block;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0 || cancelled()) break;
        sink_.write_bytes(std::string_view(block.data(), got));
        sink_.flush();
    }
    if (!cancelled_) form_feed();
    std::fclose(file);
}

Outcome Pages::finish() {
    end_page();
    if (!cancelled_) form_feed();
    notes_page();
    if (cancelled_) form_feed();
    sink_.flush();
    // The device may fill up after the last page started: the report is not
    // whole then, and says so.
    if (device_full()) cancelled_ = true;
    return Outcome{cancelled_, page_};
}

}  // namespace report
