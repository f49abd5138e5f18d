// report: the printed report of a data file or an image, as the print frame
// of the programmer prints it (UTF-8, pages of 65 lines with form feeds),
// to a file or to standard output: `zaftool report radio.ZAF | lp`. The page
// header names the input file and today's date, as the programmer's names
// the data file in use and the day it prints.
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/paths.h"
#include "screens/report.h"
#include "fleet.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// Message of a full output device.
constexpr int kErrOutputFull = 503;

report::Hooks hooks(bool& full, const std::string& in) {
    report::Hooks h;
    h.printed_on = report::date_text(std::time(nullptr));
    h.data_file = platform::path_last_part(in);
    h.text = report::resource_texts();
    h.device_full = [&full] { full = true; };
    h.footnote = report::footnote_path();
    return h;
}

constexpr OptionDef kReportOptions[] = {{"--output", true}};

int run_report(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, kReportOptions, line); !message.empty())
        return usage_error("report", message);
    if (line.operands.size() > 1) return usage_error("report", "too many arguments");
    if (line.operands.empty()) return usage_error("report", "report needs one data file or image");
    const std::string& in = line.operands[0];
    const std::string out = line.value("--output").value_or("");
    if (!out.empty()) {
        if (int err = refuse_output_onto_input(in, out)) return fail_file(err, out);
    }
    std::string detail;
    if (int err = load_data_set(in, detail)) return fail_file(err, in, detail);

    bool full = false;
    if (out.empty()) {
        report::StreamSink sink(stdout);
        report::print_report(sink, hooks(full, in));
        if (full) return fail(kErrOutputFull);
        return 0;
    }
    report::StringSink sink(true);
    report::print_report(sink, hooks(full, in));
    if (int e = write_file(out, sink.text())) return fail_file(e, out);
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(report, "report", "IN.ZAF|IMAGE [--output FILE]",
                   "print the report of a data file or an image (to standard output unless --output)", run_report);

}  // namespace zaftool
