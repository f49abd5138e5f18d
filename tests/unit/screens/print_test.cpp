// The print frame on the headless screen: the report goes to the file or
// device that PRINTER names (or to the one typed for this print), or through
// the spooler for the DOS printer names; a printer that cannot be opened, one
// that takes nothing, a full device and Esc while printing or waiting. The
// error and message files are fixtures whose boxes are headed "Error N" and
// "Question N" and show their substitutions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/datafile.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "radio/radio_data.h"
#include "radio/state.h"
#include "screen/render.h"
#include "screens/print_device.h"
#include "screens/report.h"
#include "screen/kit.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"
#include "support/env_guard.h"
#include "support/handler_fixture.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

using test_support::kResources;
using test_support::slurp;

class PrintTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({500, 503});
        question_boxes({502});
        mmi_put_directory(DIR_SYSTEM, kResources);
        ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
        load("zafkor\\print");
        out_ = runner_.directory() + "/report.txt";
    }

    // The report as the engine prints it to a device, dated by the test's clock.
    static std::string expected() {
        report::StringSink sink(true);
        report::Hooks hooks;
        hooks.text = report::resource_texts();
        hooks.footnote = report::footnote_path();
        hooks.printed_on = report::date_text(platform::clock().wall());
        hooks.data_file = platform::path_last_part(menu_get_data_set_file());
        report::print_report(sink, hooks);
        return sink.text();
    }

    // Keys for a box that comes up while or after the report prints: the
    // cancel tests find no key waiting before them.
    void answer_after_printing(const char* script) {
        runner_.key_script().push_pause(10);
        keys(script);
    }

    // A stand-in spooler in a directory of its own at the front of PATH.
    std::string spooler(const std::string& script) {
        const std::string bin = runner_.directory() + "/bin";
        fs::create_directories(bin);
        std::ofstream(bin + "/lp") << "#!/bin/sh\n" << script;
        fs::permissions(bin + "/lp", fs::perms::owner_all);
        return bin;
    }

    std::string out_;
};

TEST_F(PrintTest, TheReportGoesToTheFileThatPrinterNames) {
    test_support::EnvGuard printer("PRINTER", out_);
    menu_put_data_set_file("C:\\RADIOS\\WORKS12.ZAF");
    std::ofstream(out_) << "an older report that is replaced";
    EXPECT_EQ(print_handler(event::BEFORE), 0);
    EXPECT_EQ(print_handler(event::SAVE), 0);
    const std::string text = slurp(out_);
    EXPECT_EQ(text, expected());
    EXPECT_NE(text.find("Northgate Water"), std::string::npos);
    const std::string dated = "Printed on " + report::date_text(platform::clock().wall());
    EXPECT_NE(text.find(dated + "    Data file: WORKS12.ZAF"), std::string::npos);
    const std::size_t notes = text.find("NOTES");
    ASSERT_NE(notes, std::string::npos) << "the footnote file of the system directory";
    EXPECT_LT(text.rfind("\f\n  RADIO DATA SET REPORT", notes), notes) << "the notes page carries the header";
    EXPECT_EQ(runner_.screen().find("Printing the data set"), std::string::npos) << "the wait message is gone";
    EXPECT_EQ(mmi_get_status_notice(), "Report printed: " + out_);

    menu_put_data_set_file("");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_NE(slurp(out_).find("Data file: not saved"), std::string::npos);
}

TEST_F(PrintTest, TheFrameSaysWhereTheReportGoesAndTakesAnotherDestination) {
    test_support::EnvGuard lpt2("ZAF_LPT2", std::string("office"));
    test_support::EnvGuard com2("ZAF_COM2", std::string("/dev/ttyUSB3"));
    const struct {
        std::optional<std::string> printer;
        std::string where;
    } cases[] = {
        {std::nullopt, "the print spooler"},
        {"LPT1:", "the print spooler"},
        {"lpt2", "the print spooler, destination office"},
        {"com2", "com2 (/dev/ttyUSB3)"},
        {"/var/spool/report.txt", "/var/spool/report.txt"},
        {"/a/very/long/directory/of/reports/for/the/bench/report.txt", ".../of/reports/for/the/bench/report.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer.value_or("unset"));
        test_support::EnvGuard printer("PRINTER", c.printer);
        load("zafkor\\print");
        EXPECT_EQ(print_handler(event::BEFORE), 0);
        std::string where;
        mmi_get_bullet_prompt(kit::kPage, 2, where);
        EXPECT_EQ(where, c.where);
    }

    // A file name typed into the frame takes this print; PRINTER stays.
    test_support::EnvGuard printer("PRINTER", runner_.directory() + "/usual.txt");
    kit::put_field_text(0, " " + out_ + "  ");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(out_), expected());
    EXPECT_FALSE(fs::exists(runner_.directory() + "/usual.txt"));
}

TEST_F(PrintTest, APipeWhoseReaderEndedGivesAFailedWriteNotTheEndOfTheProgram) {
    const std::string fifo = runner_.directory() + "/printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    printer::Device device;
    ASSERT_TRUE(device.open(fifo));
    ::close(reader);
    device.write("report");
    EXPECT_EQ(device.error(), EPIPE);
    device.close();
}

// A FIFO that nobody reads and one whose reader takes nothing: the programmer
// waits with the wait message up, answers Esc, and after the limit says 500
// naming the device. The scripted pauses are the user's waiting.
TEST_F(PrintTest, APrinterThatTakesNothingIsWaitedForAndThenError500) {
    const std::string fifo = runner_.directory() + "/printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test_support::EnvGuard printer("PRINTER", fifo);
    const std::string took_nothing = "[" + fifo + " (it took nothing for 5 seconds)]";

    runner_.key_script().push_pause(printer::kDeviceTimeoutMs + 1000);
    keys("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 1) << "the frame stays";
    EXPECT_TRUE(shown(took_nothing));
    EXPECT_TRUE(all_keys_used());

    // Esc while it waits, and yes: it stops at once.
    runner_.key_script().push_pause(1000);
    keys("{Esc}y");
    EXPECT_EQ(print_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 502"));
    EXPECT_TRUE(shown("Printing the data set")) << "the wait message is up while it waits";
    EXPECT_EQ(times_shown(took_nothing), 1);
    EXPECT_EQ(mmi_get_status_notice(), "Printing stopped: the report is not complete");

    // A reader that takes nothing: the pipe fills and the print fails.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    ASSERT_GT(expected().size(), 4096u);
    runner_.key_script().push_pause(printer::kDeviceTimeoutMs + 1000);
    keys("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_EQ(times_shown(took_nothing), 2);
    EXPECT_TRUE(all_keys_used());
    ::close(reader);
}

TEST_F(PrintTest, ComPortsAreTheSerialPortsOfTheProgrammingPortsMap) {
    // A pseudo-terminal stands for the serial port; nothing named COM1 is made here.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string port = ::ptsname(master);
    const int keep_open = ::open(port.c_str(), O_RDWR | O_NOCTTY);  // the port stays when the printer closes it
    test_support::EnvGuard com("ZAF_COM1", port);
    test_support::EnvGuard printer("PRINTER", std::string("com1:"));
    const fs::path here = fs::current_path();
    fs::current_path(runner_.directory());
    printer::Device device;
    EXPECT_TRUE(device.open("com1:")) << device.problem();
    device.write("report\n");
    device.close();
    fs::current_path(here);
    EXPECT_EQ(device.error(), 0);
    EXPECT_FALSE(fs::exists(runner_.directory() + "/com1:"));
    EXPECT_FALSE(fs::exists(runner_.directory() + "/COM1"));
    char got[64] = {};
    ASSERT_GT(::read(master, got, sizeof got - 1), 0);
    EXPECT_NE(std::string(got).find("report"), std::string::npos);
    ::close(keep_open);
    ::close(master);

    test_support::EnvGuard missing("ZAF_COM1", runner_.directory() + "/no-such-port");
    printer::Device absent;
    EXPECT_FALSE(absent.open("COM1"));
    EXPECT_EQ(absent.problem(), runner_.directory() + "/no-such-port: No such file or directory");
    EXPECT_FALSE(fs::exists(runner_.directory() + "/no-such-port")) << "a missing port is never made";
}

TEST_F(PrintTest, DosPrinterNamesGoThroughTheSpoolerWithoutPrinterInItsEnvironment) {
    // A spooler that keeps what it is given, its arguments and what it sees of PRINTER and LPDEST.
    const std::string bin = spooler(
        "echo \"[$*] ${PRINTER-unset} ${LPDEST-unset}\" > \"$LP_KEPT.call\"\ncat > \"$LP_KEPT\"\n");
    test_support::EnvGuard path("PATH", bin + ":/usr/bin:/bin");
    test_support::EnvGuard kept("LP_KEPT", out_);
    test_support::EnvGuard lpdest("LPDEST", std::string("elsewhere"));
    test_support::EnvGuard lpt2("ZAF_LPT2", std::string("office"));
    const struct {
        std::optional<std::string> printer;
        std::string call;
    } cases[] = {
        {"LPT2", "[-d office] unset unset\n"},
        {"lpt1:", "[] unset unset\n"},
        {"Prn", "[] unset unset\n"},
        {std::nullopt, "[] unset unset\n"},  // PRINTER not set: "prn", the spooler too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer.value_or("unset"));
        test_support::EnvGuard printer("PRINTER", c.printer);
        fs::remove(out_);
        EXPECT_EQ(print_handler(event::SAVE), 0);
        EXPECT_EQ(slurp(out_), expected());
        EXPECT_EQ(slurp(out_ + ".call"), c.call);
    }
    EXPECT_FALSE(shown("Error 500"));
}

TEST_F(PrintTest, ASpoolerThatCannotStartOrRefusesIsError500WithItsReason) {
    const std::string bin = runner_.directory() + "/bin";
    fs::create_directories(bin);
    test_support::EnvGuard path("PATH", bin);
    test_support::EnvGuard printer("PRINTER", std::string("LPT1"));
    keys("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("[LPT1 (the print spooler \"lp\" was not found)]"));

    test_support::EnvGuard path_with_tools("PATH", bin + ":/usr/bin:/bin");
    spooler("cat > /dev/null\nexit 1\n");
    answer_after_printing("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("[LPT1 (the print spooler \"lp\" did not take the report)]"));

    spooler(
        "cat > /dev/null\necho 'lp: some noise' >&2\necho 'lp: The printer or class does not exist.' >&2\n"
        "echo >&2\nexit 1\n");
    answer_after_printing("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("[LPT1 (lp: The printer or class does not exist.)]")) << "the spooler's own last word";
    EXPECT_TRUE(all_keys_used());
}

TEST_F(PrintTest, TheWaitMessageStaysUntilTheSpoolerHasTakenTheReportAndEscStopsIt) {
    // A spooler that reads the report and then does not end.
    spooler("cat > \"$LP_KEPT\"\nexec sleep 60\n");
    test_support::EnvGuard path("PATH", runner_.directory() + "/bin:/usr/bin:/bin");
    test_support::EnvGuard kept("LP_KEPT", out_);
    test_support::EnvGuard printer("PRINTER", std::string("PRN"));
    runner_.key_script().push_pause(500);
    keys("{Esc}y");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    const int question = times_shown("Question 502");
    EXPECT_EQ(question, 1);
    EXPECT_TRUE(shown("Printing the data set")) << "the wait message under the question";
    EXPECT_EQ(mmi_get_status_notice(), "Printing stopped: the report is not complete");
}

TEST_F(PrintTest, AFullDeviceCancelsWith503AndTheFrameEndsCleanly) {
    test_support::EnvGuard printer("PRINTER", std::string("/dev/full"));
    answer_after_printing("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_EQ(times_shown("Error 503"), 1);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(runner_.screen().find("Printing the data set"), std::string::npos);
}

TEST_F(PrintTest, APrinterThatCannotBeOpenedIsError500WithItsName) {
    const std::string closed = runner_.directory() + "/closed";
    fs::create_directories(closed);
    ::chmod(runner_.directory().c_str(), 0755);
    ::chmod(closed.c_str(), 0755);
    test_support::EnvGuard printer("PRINTER", closed + "/report.txt");
    keys("{Esc}");
    const int outcome = test_support::as_unprivileged_user([&] {
        const int result = print_handler(event::SAVE);
        return result * 10 + (shown("[" + closed + "/report.txt (Permission denied)]") ? 1 : 0);
    });
    EXPECT_EQ(outcome, 11) << "result 1 and the box with the device name";
    EXPECT_FALSE(fs::exists(closed + "/report.txt"));
}

TEST_F(PrintTest, EscWhilePrintingAsksAndYesStopsTheReport) {
    test_support::EnvGuard printer("PRINTER", out_);
    keys("{Esc}n");  // go on printing
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("Question 502"));
    EXPECT_EQ(slurp(out_), expected());

    keys("x{Esc}y");  // another key is dropped; Esc and yes cancel
    EXPECT_EQ(print_handler(event::SAVE), 0);
    const std::string text = slurp(out_);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(text.find("ADMINISTRATION"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\f\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
    EXPECT_EQ(mmi_get_status_notice(), "Printing stopped: the report is not complete");
}

}  // namespace
