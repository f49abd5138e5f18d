// The print frame on the headless screen: the report goes to the file or
// device that PRINTER names, or through the spooler for the DOS printer
// names; a printer that cannot be opened, a full device and Esc while
// printing. The error and message files are fixtures whose boxes are headed
// "Error N" and "Question N" and show their substitutions.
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
#include "radio/radio_data.h"
#include "screen/render.h"
#include "screens/print_device.h"
#include "screens/report.h"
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

    // The report as the engine prints it to a device.
    static std::string expected() {
        report::StringSink sink(true);
        report::Hooks hooks;
        hooks.text = report::resource_texts();
        hooks.footnote = report::footnote_path();
        report::print_report(sink, hooks);
        return sink.text();
    }

    // Keys for a box that comes up while or after the report prints: the
    // cancel tests find no key waiting before them.
    void answer_after_printing(const char* script) {
        runner_.key_script().push_pause(10);
        keys(script);
    }

    std::string out_;
};

TEST_F(PrintTest, TheReportGoesToTheFileThatPrinterNames) {
    test_support::EnvGuard printer("PRINTER", out_);
    std::ofstream(out_) << "an older report that is replaced";
    EXPECT_EQ(print_handler(event::BEFORE), 0);
    EXPECT_EQ(print_handler(event::SAVE), 0);
    const std::string text = slurp(out_);
    EXPECT_EQ(text, expected());
    EXPECT_NE(text.find("Northgate Water"), std::string::npos);
    EXPECT_NE(text.find("NOTES"), std::string::npos) << "the footnote file of the system directory";
    EXPECT_EQ(runner_.screen().find("Printing the data set"), std::string::npos) << "the wait message is gone";
    EXPECT_EQ(mmi_get_status_notice(), "Report printed: " + out_);
}

TEST_F(PrintTest, APipeWhoseReaderEndedGivesAFailedWriteNotTheEndOfTheProgram) {
    const std::string fifo = runner_.directory() + "/printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    printer::Device device;
    ASSERT_TRUE(device.open(fifo));
    ::close(reader);
    std::fputs("report", device.stream());
    errno = 0;
    EXPECT_NE(std::fflush(device.stream()), 0);
    EXPECT_EQ(errno, EPIPE);
    device.close();
}

TEST_F(PrintTest, DosPrinterNamesGoThroughTheSpooler) {
    // A spooler that keeps what it is given.
    const std::string bin = runner_.directory() + "/bin";
    fs::create_directories(bin);
    std::ofstream(bin + "/lp") << "#!/bin/sh\ncat > \"$LP_KEPT\"\n";
    fs::permissions(bin + "/lp", fs::perms::owner_all);
    test_support::EnvGuard path("PATH", bin + ":/usr/bin:/bin");
    test_support::EnvGuard kept("LP_KEPT", out_);
    for (const char* name : {"LPT2", "lpt1:", "Prn"}) {
        SCOPED_TRACE(name);
        test_support::EnvGuard printer("PRINTER", std::string(name));
        fs::remove(out_);
        EXPECT_EQ(print_handler(event::SAVE), 0);
        EXPECT_EQ(slurp(out_), expected());
    }
    // PRINTER not set: "prn", the spooler too.
    test_support::EnvGuard unset("PRINTER", std::nullopt);
    fs::remove(out_);
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_EQ(slurp(out_), expected());
    EXPECT_FALSE(shown("Error 500"));
}

TEST_F(PrintTest, ASpoolerThatCannotStartOrRefusesIsError500NamingIt) {
    const std::string bin = runner_.directory() + "/bin";
    fs::create_directories(bin);
    test_support::EnvGuard path("PATH", bin);
    test_support::EnvGuard printer("PRINTER", std::string("LPT1"));
    keys("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("[LPT1 (the print spooler \"lp\" was not found)]"));

    std::ofstream(bin + "/lp") << "#!/bin/sh\nexit 1\n";
    fs::permissions(bin + "/lp", fs::perms::owner_all);
    answer_after_printing("{Esc}");
    EXPECT_EQ(print_handler(event::SAVE), 0);
    EXPECT_TRUE(shown("[LPT1 (the print spooler \"lp\" did not take the report)]"));
    EXPECT_TRUE(all_keys_used());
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
        return result * 10 + (shown("[" + closed + "/report.txt]") ? 1 : 0);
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
