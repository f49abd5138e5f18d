// report: the printed report of a data file or an image, as the print frame
// of the programmer prints it (UTF-8, pages of 65 lines with form feeds),
// to a file or to standard output: `zaftool report radio.ZAF | lp`.
#include <cstdio>
#include <string>

#include "screens/report.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// Message of a full output device.
constexpr int kErrOutputFull = 503;

report::Hooks hooks(bool& full) {
    report::Hooks h;
    h.text = report::resource_texts();
    h.device_full = [&full] { full = true; };
    h.footnote = report::footnote_path();
    return h;
}

int run_report(Args args) {
    std::string in, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--output") {
            if (i + 1 >= args.size()) return usage_error("report", "--output needs a file name");
            out = args[++i];
        } else if (in.empty()) {
            in = args[i];
        } else {
            return usage_error("report", "too many arguments");
        }
    }
    if (in.empty()) return usage_error("report", "report needs one data file or image");
    if (!out.empty()) {
        if (int err = refuse_output_onto_input(in, out)) return fail(err);
    }
    Image image{};
    const int err = read_image_file(in, image);
    if (err == 0) {
        if (int e = load_image(image)) return fail(e);
    } else if (err == kErrImageForm) {
        if (int e = load_data_file(in)) return fail(e);
    } else {
        return fail(err);
    }

    bool full = false;
    if (out.empty()) {
        report::StreamSink sink(stdout);
        report::print_report(sink, hooks(full));
        if (full) return fail(kErrOutputFull);
        return 0;
    }
    report::StringSink sink(true);
    report::print_report(sink, hooks(full));
    if (int e = write_file(out, sink.text())) return fail(e);
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(report, "report", "IN.ZAF|IMAGE [--output FILE]",
                   "print the report of a data file or an image (to standard output unless --output)",
                   run_report);

}  // namespace zaftool
