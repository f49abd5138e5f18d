// The print frame in the real programmer on a real (pseudo-)terminal: with
// the sample data file read, the data menu's print option with PRINTER naming
// a file writes the same bytes as `zaftool report` of that data file; a FIFO
// that nobody reads leaves Esc alive and ends in error 500 naming it; and
// through a real print spooler, a private CUPS daemon of the test's own, PRN
// and LPT2 come out of their queues as `zaftool report` gives the report,
// and a stopped queue is error 500 with lp's own reason.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "platform/spawn.h"

namespace fs = std::filesystem;

namespace {

using namespace e2e;

// The workshop with the sample data file in its data directory, read into
// the programmer, which is then in the data menu.
void start_with_sample(Workshop& shop, VtermHarness& term, const std::vector<std::string>& env) {
    fs::copy_file(shop.system + "samples/WORKS12.ZAF", shop.data + "WORKS12.ZAF");
    ASSERT_TRUE(shop.start(term, env));
    read_data_file(term, "WORKS12");
}

// From the data menu into the print frame, and Enter to print.
void print_from_frame(VtermHarness& term, const std::string& where) {
    ASSERT_TRUE(choose(term, "Print the data set"));
    ASSERT_TRUE(term.wait_for_text("While it prints, Esc stops it.")) << term.screen_text();
    ASSERT_GE(row_of(term, where), 0) << "where the report goes\n" << term.screen_text();
    term.send_key("Enter");
}

TEST(PrintE2e, ThePrintFrameWritesTheSameBytesAsZaftoolReport) {
    Workshop shop;
    const std::string printed = shop.root.file("printed.txt");
    VtermHarness term;
    start_with_sample(shop, term, {"PRINTER=" + printed});
    if (HasFatalFailure()) return;
    print_from_frame(term, "printed.txt");
    if (HasFatalFailure()) return;
    // Back in the data menu once the report is out.
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Report printed") >= 0; }, 15000)) << term.screen_text();

    const std::string tool = shop.root.file("tool.txt");
    ASSERT_EQ(zaftool({"report", shop.data + "WORKS12.ZAF", "--output", tool}, shop.system).status, 0);
    const std::string expected = read_file(tool);
    ASSERT_NE(expected.find("Data file: WORKS12.ZAF"), std::string::npos);
    EXPECT_EQ(read_file(printed), expected);
}

TEST(PrintE2e, AFifoNobodyReadsLeavesEscAliveAndEndsInError500) {
    Workshop shop;
    const std::string fifo = shop.root.file("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    VtermHarness term;
    start_with_sample(shop, term, {"PRINTER=" + fifo});
    if (HasFatalFailure()) return;
    print_from_frame(term, "printer.fifo");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("Press Esc to stop printing.")) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Stop printing the report now?")) << term.screen_text();
    term.send("n");
    ASSERT_TRUE(term.wait_for_text("it took nothing for 5 seconds", 15000)) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("printer.fifo")) << term.screen_text();
    term.send_key("Esc");
    // The frame stays, for another destination.
    EXPECT_TRUE(term.wait_until([&] {
        return row_of(term, "Printer not available") < 0 && row_of(term, "While it prints, Esc stops it.") >= 0;
    })) << term.screen_text();
}

// ---- A real print spooler ---------------------------------------------------

constexpr const char* kCupsd = "/usr/sbin/cupsd";
// The queues' backend: each job appended to the file its device URI names.
constexpr const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct zaffile "Unknown" "A file of the print test"'; exit 0; fi
out="${DEVICE_URI#zaffile:}"
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
)";

// A CUPS daemon in a temporary directory, reached through its own socket
// (CUPS_SERVER), with a backend of its own that writes each job to a file.
// It runs its jobs as the lp user (it refuses root); the backend, private to
// root (0700), runs as root. Stopped, and waited for, when the object goes.
class PrivateSpooler {
public:
    PrivateSpooler() {
        const std::string d = dir_.path();
        for (const char* sub : {"bin/backend", "spool", "tmp", "cache", "state", "log"})
            fs::create_directories(d + "/" + sub);
        fs::create_directory_symlink("/usr/lib/cups/daemon", d + "/bin/daemon");
        fs::create_directory_symlink("/usr/lib/cups/filter", d + "/bin/filter");
        std::ofstream(d + "/bin/backend/zaffile") << kBackend;
        fs::permissions(d + "/bin/backend/zaffile", fs::perms::owner_all);
        // The daemon runs as a copy of its own: a distribution's AppArmor
        // profile for /usr/sbin/cupsd keeps it to /etc/cups, /var/spool/cups
        // and the system's backends, so the installed one could not run this
        // backend nor use this directory.
        fs::copy_file(kCupsd, daemon());
        fs::permissions(daemon(), fs::perms::owner_all);
        ::chmod(d.c_str(), 0755);  // the lp user passes through to its spool
        std::ofstream(d + "/cups-files.conf")
            << "User lp\nGroup lp\nSystemGroup root\nServerRoot " << d << "\nServerBin " << d
            << "/bin\nDataDir /usr/share/cups\nRequestRoot " << d << "/spool\nTempDir " << d << "/tmp\nCacheDir " << d
            << "/cache\nStateDir " << d << "/state\nAccessLog " << d << "/log/access_log\nErrorLog " << d
            << "/log/error_log\nPageLog " << d
            << "/log/page_log\n"
            // Its own printcap, not the machine spooler's /run/cups/printcap.
            << "Printcap " << d << "/printcap\n";
        std::ofstream(d + "/cupsd.conf")
            << "LogLevel info\nListen " << socket() << "\nBrowsing No\nWebInterface No\n"
            << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    }
    ~PrivateSpooler() { stop(); }
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    ::testing::AssertionResult start() {
        const std::string d = dir_.path();
        const int log = ::open((d + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        platform::SpawnOptions options;
        options.stdout_fd = log;
        options.stderr_fd = log;
        const platform::SpawnError error = platform::spawn_program(
            daemon(), {daemon(), "-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"}, pid_, options);
        if (log >= 0) ::close(log);
        if (error != platform::SpawnError::none) return ::testing::AssertionFailure() << "cupsd did not start";
        for (int i = 0; i < 100; ++i) {
            // lpstat -r ends with status 0 either way: its words tell (the C locale: no LANG).
            if (run("lpstat", {"-r"}).out == "scheduler is running\n") return ::testing::AssertionSuccess();
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::testing::AssertionFailure() << "cupsd did not answer:\n" << log_text();
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) != pid_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    std::string socket() const { return dir_.file("cups.sock"); }
    std::string daemon() const { return dir_.file("cupsd"); }
    // The clients (lp, lpstat, lpadmin) reach this daemon, and read their
    // client.conf and lpoptions from its directory: a default destination
    // or a server left in /etc/cups by the machine's own spooler is not used.
    std::vector<std::string> environment() const {
        return {"CUPS_SERVER=" + socket(), "CUPS_SERVERROOT=" + dir_.path()};
    }
    // The file that the queue's jobs go to.
    std::string output(const std::string& queue) const { return dir_.file(queue + ".out"); }

    // A CUPS command (lpstat, lpadmin, cupsdisable, ...) against this daemon.
    test_support::ProgramResult run(const std::string& program, const std::vector<std::string>& args) const {
        test_support::ProgramCall call;
        for (const char* place : {"/usr/sbin/", "/usr/bin/"})
            if (fs::exists(place + program)) call.program = place + program;
        call.args = args;
        call.env = environment();
        call.env.insert(call.env.end(), {"PATH=/usr/sbin:/usr/bin:/bin", "HOME=" + dir_.path()});
        return test_support::run_program(call);
    }
    ::testing::AssertionResult add_queue(const std::string& queue) const {
        const auto added = run("lpadmin", {"-p", queue, "-E", "-v", "zaffile:" + output(queue)});
        if (added.status != 0) return ::testing::AssertionFailure() << "lpadmin: " << added.err << log_text();
        return ::testing::AssertionSuccess();
    }

    std::string log_text() const {
        return read_file(dir_.file("log/cupsd.out")) + read_file(dir_.file("log/error_log"));
    }

private:
    test_support::TempDir dir_;
    pid_t pid_ = 0;
};

TEST(PrintCupsE2e, PrnAndLptComeOutOfTheSpoolersQueuesAsZaftoolReportGivesThem) {
    ASSERT_TRUE(fs::exists(kCupsd)) << kCupsd
                                    << " is missing: the print tests need the Debian packages cups "
                                       "and cups-client (script/bootstrap installs them)";
    PrivateSpooler spooler;
    ASSERT_TRUE(spooler.start());
    ASSERT_TRUE(spooler.add_queue("bench"));
    ASSERT_TRUE(spooler.add_queue("office"));
    ASSERT_EQ(spooler.run("lpadmin", {"-d", "bench"}).status, 0);

    Workshop shop;
    VtermHarness term;
    // PRINTER=PRN as the batch files set it, and an LPDEST: neither may reach lp.
    std::vector<std::string> env = spooler.environment();
    env.insert(env.end(), {"PRINTER=PRN", "LPDEST=nowhere", "ZAF_LPT2=office"});
    start_with_sample(shop, term, env);
    if (HasFatalFailure()) return;
    const std::string tool = shop.root.file("tool.txt");
    ASSERT_EQ(zaftool({"report", shop.data + "WORKS12.ZAF", "--output", tool}, shop.system).status, 0);
    const std::string expected = read_file(tool);
    ASSERT_FALSE(expected.empty());

    // PRN: the default destination.
    print_from_frame(term, "the print spooler");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("Report printed: PRN", 10000)) << term.screen_text();
    EXPECT_TRUE(term.wait_until([&] { return read_file(spooler.output("bench")) == expected; }, 10000))
        << "the job holds " << read_file(spooler.output("bench")).size() << " bytes, zaftool " << expected.size()
        << "\n"
        << spooler.log_text();

    // LPT2 typed for this print: the destination ZAF_LPT2 names.
    ASSERT_TRUE(choose(term, "Print the data set"));
    ASSERT_TRUE(term.wait_for_text("While it prints, Esc stops it.")) << term.screen_text();
    term.send("LPT2");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Report printed: LPT2", 10000)) << term.screen_text();
    EXPECT_TRUE(term.wait_until([&] { return read_file(spooler.output("office")) == expected; }, 10000))
        << spooler.log_text();

    // A stopped queue that takes no jobs: 500 with lp's own words.
    ASSERT_EQ(spooler.run("cupsdisable", {"bench"}).status, 0);
    ASSERT_EQ(spooler.run("cupsreject", {"bench"}).status, 0);
    print_from_frame(term, "the print spooler");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(term.wait_for_text("not accepting jobs", 10000)) << term.screen_text();
    EXPECT_GE(row_of(term, "Printer not available"), 0) << term.screen_text();
    term.send_key("Esc");
}

}  // namespace
