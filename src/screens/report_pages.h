// The pages of one report, shared by the writers of its sections
// (report_sections.cpp): the page header and footer, page breaks, the
// sections of one template and the multi-line ones across pages, the notes
// page, the cancel test and a full device. print_report (report.cpp) runs
// them: begin, the sections, finish.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "radio/radio_data.h"
#include "screens/report.h"

namespace report {

class Pages {
public:
    Pages(Sink& sink, const Hooks& hooks) : sink_(sink), hooks_(hooks) {}

    // Text `number` of a text module; empty when it is missing.
    std::string text(std::string_view module, int number) const;
    // v(x): the value text of `value` for a placeholder of the module.
    std::string value_text(std::string_view module, int placeholder, int value) const {
        return text(module, value_text_number(placeholder, value));
    }

    // The cancel test: a clear flag asks the hook, whose answer sets it.
    bool cancelled();

    // Reads the header and footer and starts the first page.
    void begin();
    // A section of template `number` of `module`, on a new page unless it fits.
    void single_section(std::string_view module, int number, const std::function<std::string(int)>& value);
    struct ListTexts {
        int header, trailer, continued;
    };
    // A multi-line section over `entries` entries; `line_text(i)` is the
    // template number of entry i, `tallest` the lines of its tallest line
    // template, `total` the lines of the whole section. A page break between
    // entries closes the page with the trailer and opens the next with the
    // continuation header.
    void list_section(std::string_view module, const ListTexts& texts, int entries,
                      const std::function<int(int)>& line_text, int total, int tallest,
                      const std::function<std::string(int entry, int placeholder)>& value);
    // Ends the last page, copies the notes page and tells how the report ended.
    Outcome finish();

private:
    void print(std::string_view text) {
        if (cancelled()) return;
        sink_.write(text);
    }
    bool fits(int lines) const { return kPageLines - line_ >= lines + footer_lines_; }
    // True when the device has no space left; the hook is told the first time.
    bool device_full();
    void start_page();
    void end_page();
    // The page header filled in.
    std::string header() const;
    void form_feed() { sink_.write(std::string{kFormFeed, '\n'}); }
    // The footnote file on a page of its own under the page header.
    void notes_page();

    Sink& sink_;
    const Hooks& hooks_;
    int page_ = 0;
    int line_ = 0;
    std::string header_;
    std::string footer_;
    int header_lines_ = 0;
    int footer_lines_ = 0;
    bool cancelled_ = false;
    bool full_reported_ = false;
};

// What the page header and the sections both print.
std::string format_number(const char* format, int value);
// A text of at most `capacity` characters, ended early by a NUL.
std::string bounded(const char* text, std::size_t capacity);
// Administration text `n` of the data set (0: the customer), empty beyond the texts.
std::string admin_string(const RadioData& d, std::size_t n);

}  // namespace report
