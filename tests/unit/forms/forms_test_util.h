// Test helpers for the forms engine: reports captured instead of shown, and
// frame fixtures parsed from memory.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/parser.h"

namespace forms_test {

inline std::vector<std::pair<FormsReport, std::string>>& report_log() {
    static std::vector<std::pair<FormsReport, std::string>> log;
    return log;
}

inline void capture(FormsReport kind, std::string_view text) { report_log().emplace_back(kind, std::string(text)); }

// Diverts the engine's reports into a list for the lifetime of the object.
class Reports {
public:
    Reports() {
        report_log().clear();
        old_ = forms_set_report_sink(&capture);
    }
    ~Reports() { forms_set_report_sink(old_); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    void clear() { report_log().clear(); }
    std::vector<std::string> texts(FormsReport kind = FormsReport::Internal) const {
        std::vector<std::string> out;
        for (const auto& [k, t] : report_log())
            if (k == kind) out.push_back(t);
        return out;
    }
    bool has(std::string_view text, FormsReport kind = FormsReport::Internal) const {
        auto all = texts(kind);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::size_t count() const { return report_log().size(); }

private:
    FormsReportSink old_ = nullptr;
};

inline std::string read_fixture(std::string_view name) {
    std::ifstream in(std::string(ZAF_FIXTURES) + "/frames/" + std::string(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the text as a frame block (the terminator appended).
inline int parse_text(std::string_view frame_name, std::string_view text) {
    std::vector<unsigned char> block(text.begin(), text.end());
    block.push_back(0xFF);
    return mmi_parse_frame_block(frame_name, block);
}

inline int parse_fixture(std::string_view file) {
    std::string text = read_fixture(file);
    if (text.empty()) return -1;
    return parse_text("test\\frame", text);
}

}  // namespace forms_test
