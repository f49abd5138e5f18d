// The print frame ("zafkor\\print"): on SAVE the whole report of the radio
// data set goes to the printer device (report.h has the report itself,
// print_device.h the device). The frame shows where the report goes, the
// file or device that PRINTER names or the print spooler, and takes another
// destination for this one print. A wait message stays up from the opening
// of the device until the device (or the spooler) has taken the whole
// report; Esc asks whether to stop, while the report prints and while the
// device is waited for.
#include <cerrno>
#include <optional>
#include <string>

#include "diag/memory.h"
#include "link/port.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "radio/state.h"
#include "screen/keywait.h"
#include "screen/kit.h"
#include "screen/message.h"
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
constexpr int kTextSpooler = 506;             // where the report goes: the spooler
constexpr int kTextSpoolerDestination = 507;  // %0 its destination

// The frame: one field, another destination for this print; bullet 2 says
// where the report goes without one.
enum Field : int { DESTINATION = 0 };
constexpr int kWhereBullet = 2;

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

// The stop test of a wait for the device: a moment's wait for a key, then
// the cancel test. A key script that runs dry (tests) lets the time pass.
bool stop_waiting(int wait_ms) {
    platform::KeySource& keys = platform::key_source();
    if (wait_ms > 0 && !keys.key_waiting()) {
        try {
            keys.wait_key(wait_ms);
        } catch (const platform::KeyScriptExhausted&) {
            platform::clock().sleep_ms(wait_ms);
        }
    }
    return cancel_asked();
}

// The device as the error box names it, with the reason when there is one.
std::string device_text(const std::string& name, const printer::Device& device) {
    if (device.problem().empty()) return name;
    return name + " (" + device.problem() + ")";
}

// Where the report goes, for the frame: a file or device as PRINTER names
// it, the serial port behind COM1..COM3, or the print spooler; cut on the
// left to what a bullet holds.
std::string where_text(const std::string& name) {
    std::string where = name;
    if (printer::is_spooler_name(name)) {
        const std::string destination = printer::spooler_destination(name);
        where = destination.empty() ? kit::misc_text(kTextSpooler)
                                    : kit::misc_text(kTextSpoolerDestination, {destination});
    } else if (const int com = printer::com_number(name); com >= 0) {
        where = name + " (" + com_port_device(com) + ")";
    }
    if (where.size() > PROMPT_MAX - 1) where = "..." + where.substr(where.size() - (PROMPT_MAX - 4));
    return where;
}

int before() {
    mmi_put_bullet_prompt(kit::kPage, kWhereBullet, where_text(printer::device_name()));
    return 0;
}

// The destination of this print: the one typed into the frame, else PRINTER's.
std::string destination() {
    std::string typed = kit::field_text(DESTINATION);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
    return typed.empty() ? printer::device_name() : typed;
}

// The hooks of the report as the programmer prints it.
report::Hooks report_hooks() {
    report::Hooks hooks;
    hooks.text = report::resource_texts();
    hooks.device_full = [] { kit::show_error(kErrorPrinterFull); };
    hooks.footnote = report::footnote_path();
    hooks.printed_on = report::date_text(platform::clock().wall());
    hooks.data_file = platform::path_last_part(menu_get_data_set_file());
    return hooks;
}

int print_data_set(const std::string& name) {
    std::optional<PrintingMessage> message(std::in_place);
    printer::Device device(stop_waiting);
    if (!device.open(name)) {
        message.reset();
        if (device.stopped()) {
            kit::notice(kNoticeStopped);
        } else {
            kit::show_error(kErrorNoPrinter, {device_text(name, device)});
        }
        return 1;
    }
    report::Hooks hooks = report_hooks();
    hooks.cancel = [&device] { return device.stopped() || cancel_asked(); };
    const report::Outcome outcome = report::print_report(device, hooks);
    // The wait message stays until the spooler has taken the report.
    const bool taken = device.close();
    message.reset();
    if (device.error() == ENOSPC) return 0;  // error 503 has said it
    if (device.stopped() || (taken && outcome.cancelled)) {
        kit::notice(kNoticeStopped);
    } else if (!taken || device.error() != 0) {
        // A device that stopped taking the report (a printer gone off line,
        // the reader of a pipe that ended) or a spooler that refused it: the
        // report is not on paper.
        kit::show_error(kErrorNoPrinter, {device_text(name, device)});
    } else {
        kit::notice(kNoticePrinted, {name});
    }
    return 0;
}

}  // namespace

int print_handler(int event) {
    switch (event) {
        case event::BEFORE: return before();
        case event::SAVE: return print_data_set(destination());
        default: return 0;
    }
}
