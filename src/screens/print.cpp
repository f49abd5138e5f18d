// The print frame ("zafkor\\print"): on SAVE the whole report of the radio
// data set goes to the printer device that PRINTER names (report.h has the
// report itself, print_device.h the device). A wait message stays up while
// it prints; Esc asks whether to cancel.
#include <cerrno>
#include <cstring>
#include <string>

#include "diag/memory.h"
#include "screen/message.h"
#include "screen/keywait.h"
#include "screen/kit.h"
#include "screen/render.h"
#include "screen/window.h"
#include "screens/print_device.h"
#include "screens/report.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

// Messages of "zafkor\\\\zafkor".
constexpr int kErrorNoPrinter = 500;
constexpr int kQuestionCancel = 502;
constexpr int kErrorPrinterFull = 503;
// Texts of "zafkor\\\\misc": the wait message while printing and the
// notices on the title line when it is over.
constexpr int kTextPrinting = 501;
constexpr int kNoticePrinted = 504;  // %0 the device
constexpr int kNoticeStopped = 505;

// The wait message, up while the report prints, gone with the object.
class PrintingMessage {
public:
    PrintingMessage() {
        TrackedString text;
        mmi_get_text(kit::kMisc, kTextPrinting, text);
        const std::string body(text.data(), text.size());
        if (mmi_message_text(&window_, 0, "", "%s", body.c_str()) != 0) window_ = -1;
        mmi_screen_refresh();
    }
    ~PrintingMessage() {
        if (window_ < 0) return;
        mmi_window_remove(window_);
        mmi_screen_refresh();
    }
    PrintingMessage(const PrintingMessage&) = delete;
    PrintingMessage& operator=(const PrintingMessage&) = delete;

private:
    int window_ = -1;
};

// The cancel test: a waiting key is read; Esc asks whether to cancel, any
// other key is dropped.
bool cancel_asked() {
    if (!mmi_key_pressed()) return false;
    if (mmi_get_key(0, 0) != key::ESCAPE) return false;
    return kit::ask(kQuestionCancel);
}

// The device as the error box names it, with the reason when the spooler was the trouble.
std::string device_text(const std::string& name, const printer::Device& device) {
    if (device.problem().empty()) return name;
    return name + " (" + device.problem() + ")";
}

int print_data_set() {
    const std::string name = printer::device_name();
    printer::Device device;
    if (!device.open(name)) {
        kit::show_error(kErrorNoPrinter, {device_text(name, device)});
        return 1;
    }
    report::Outcome outcome;
    int failure = 0;
    {
        PrintingMessage message;
        report::StreamSink sink(device.stream());
        report::Hooks hooks;
        hooks.text = report::resource_texts();
        hooks.cancel = cancel_asked;
        hooks.device_full = [] { kit::show_error(kErrorPrinterFull); };
        hooks.footnote = report::footnote_path();
        outcome = report::print_report(sink, hooks);
        failure = sink.error();
    }
    const bool taken = device.close();
    if (failure == ENOSPC) return 0;  // error 503 has said it
    if (!taken) {
        kit::show_error(kErrorNoPrinter, {device_text(name, device)});
    } else if (failure != 0) {
        // A device that stopped taking the report (a printer gone off line,
        // the reader of a pipe that ended): the report is not on paper.
        kit::show_error(kErrorNoPrinter, {name + " (" + std::strerror(failure) + ")"});
    } else if (outcome.cancelled) {
        kit::notice(kNoticeStopped);
    } else {
        kit::notice(kNoticePrinted, {name});
    }
    return 0;
}

}  // namespace

int print_handler(int event) {
    if (event != event::SAVE) return 0;
    return print_data_set();
}
