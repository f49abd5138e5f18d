// The real ZAF__KOR: the option texts it prints, its exit status, and a bare
// start that finds its resources and logs into the per-user directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../shell/shell_test_util.h"

extern char** environ;

namespace {

const std::string kProgram = std::string(ZAF_BIN_DIR) + "/ZAF__KOR";

const std::string kUsage =
    "\t/DUMP           Dump EEPROM data\n"
    "\t/DEBUG          Debug output\n"
    "\t/LOG            Debug logging\n"
    "\t/MEMORY_CHECK   Check memory freeing\n"
    "\t/VERSION        Write ZAF version\n";

const std::string kVersion = "\n ZAFKOR\n version  : 1\n revision : 0\n date     : 1.6.1992\n";

// The defaults also describe a program that could not be started. After a death by signal exited
// is false and status stays -1. With run_on_pty() err remains empty, because both output streams
// share the terminal.
struct Result {
    bool exited = false;
    int status = -1;
    std::string out;
    std::string err;
};

// Reads from the current file position, so the caller has to rewind first. A read error ends the
// text just as the end of the file does.
std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs the program in a session of its own (no controlling terminal, so it
// cannot take over the terminal of the test run), stdin from /dev/null, with
// the environment given. A run that does not end within the time limit is
// stopped with SIGTERM.
Result run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
           const std::string& program = kProgram, int limit_ms = 10000) {
    std::vector<std::string> storage;
    for (const auto& [k, v] : env) storage.push_back(k + "=" + v);
    // The pointers lead into the strings of storage, so that vector is filled completely first:
    // growing it later could move the strings and leave the pointers dangling. The same holds for
    // argv below.
    std::vector<char*> envp;
    for (auto& s : storage) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_storage = {program};
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argv_storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    // Output goes to files so that a full pipe can never stall the program.
    char out_name[] = "/tmp/zaf-out-XXXXXX";
    // mkstemp() writes the final name into the array, which is why it is a modifiable array and
    // can be used for unlink() at the end.
    char err_name[] = "/tmp/zaf-err-XXXXXX";
    const int out_fd = ::mkstemp(out_name);
    const int err_fd = ::mkstemp(err_name);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // posix_spawn() returns the error number itself. If it is not zero there is no child to wait
    // for, and the result keeps its defaults with empty output.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    Result result;
    if (spawned == 0) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        pid_t done = 0;
        // waitpid() returns 0 while the program still runs, so done is 0 after the loop only when
        // the time limit was reached.
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
        result.exited = WIFEXITED(status);
        result.status = result.exited ? WEXITSTATUS(status) : -1;
    }
    ::lseek(out_fd, 0, SEEK_SET);
    ::lseek(err_fd, 0, SEEK_SET);
    // The program wrote through duplicates of these descriptors, which share one file position
    // with them. Without the rewind just above, reading would start at the end and find nothing.
    result.out = read_all(out_fd);
    result.err = read_all(err_fd);
    ::close(out_fd);
    ::close(err_fd);
    ::unlink(out_name);
    ::unlink(err_name);
    return result;
}

// Runs the program on a pseudo-terminal of 80x25 (its own session, the pty as
// its terminal), reading everything it writes there.
Result run_on_pty(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                  const std::string& program = kProgram, int limit_ms = 10000) {
    std::vector<std::string> storage;
    for (const auto& [k, v] : env) storage.push_back(k + "=" + v);
    std::vector<std::string> argv_storage = {program};
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> envp, argv;
    for (auto& e : storage) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The size is handed to forkpty() so that the terminal has its 80x25 before the program can
    // ask for it.
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    // The child gets the terminal as stdin, stdout and stderr. Its line discipline turns "\n" into
    // "\r\n", which is why the tests on a terminal expect "\r\n" in the output.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    Result result;
    if (pid < 0) return result;
    if (pid == 0) {
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    int status = 0;
    bool ended = false;
    // As long as data arrives, the loop goes straight back to poll(); the exit and the time limit
    // are looked at only when a round brought nothing. Reading during the run is needed, since a
    // program facing a full terminal buffer would block and never end.
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char buffer[4096];
            // On Linux this read fails once the last descriptor of the terminal's other side is
            // closed. That is no error here: control falls through to the waitpid() below.
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                result.out.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) ended = true;
        if (ended) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            break;
        }
    }
    ::close(master);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

// The search resumes one character after each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// The terminal is given back: every switch to the alternate screen is undone.
void expect_terminal_restored(const std::string& out) {
    // At least one switch is demanded, because a run that never drew its screen would otherwise
    // pass the comparison below with 0 and 0.
    EXPECT_GE(count(out, "\033[?1049h"), 1u) << out;
    EXPECT_EQ(count(out, "\033[?1049h"), count(out, "\033[?1049l")) << out;
}

// This map becomes the program's whole environment, so variables of the test run, such as SYSTEM
// or WORKING, cannot leak in. HOME points into a temporary directory, which keeps the real
// per-user directory untouched.
std::map<std::string, std::string> bare_env(const std::string& home) {
    std::map<std::string, std::string> env = {{"HOME", home}, {"TERM", "xterm"}};
    if (const char* path = std::getenv("PATH")) env["PATH"] = path;
    // Without a navigation loop to leave, "exit" ends the run at once.
    env["FIRST_FRAME"] = "exit";
    return env;
}

TEST(Program, OptionsThatEndTheProgramPrintExactly) {
    shelltest::TempDir home;
    const auto env = bare_env(home.path());
    const std::string illegal = "ZAF__KOR: Illegal argument '";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Options may be shortened and written in either letter case, but not lengthened or given
    // without the slash. They are handled in order: "/d" reports before "/VeRsIoN" ends the run,
    // while a "/d" after the illegal "/zz" is never reached. An illegal argument still ends with
    // status 0.
    const Case cases[] = {
        {{"/VERSION"}, kVersion},
        {{"/v"}, kVersion},
        {{"/ver"}, kVersion},
        {{"/d", "/VeRsIoN"}, "Use DUMPING\n" + kVersion},
        {{"/DUMPX"}, illegal + "/DUMPX'\n" + kUsage},
        {{"DUMP"}, illegal + "DUMP'\n" + kUsage},
        {{"/zz"}, illegal + "/zz'\n" + kUsage},
        {{"/l", "/zz", "/d"}, "Use debug logging\n" + illegal + "/zz'\n" + kUsage},
    };
    for (const Case& c : cases) {
        // run() provides no terminal, so these cases also show that the options are dealt with
        // before a terminal is needed.
        const Result r = run(c.args, env);
        EXPECT_TRUE(r.exited) << c.args[0];
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
    // Nothing else started: not even the per-user directory was made.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.local"));
}

TEST(Program, DumpOptionStartsTheProgramAndEndsCleanly) {
    shelltest::TempDir home;
    const Result r = run_on_pty({"/d"}, bare_env(home.path()));
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    // "Use DUMPING" has 11 characters; with "\r\n" that makes 13. The message has to come before
    // anything the screen writes.
    EXPECT_EQ(r.out.substr(0, 13), "Use DUMPING\r\n");
    expect_terminal_restored(r.out);
}

TEST(Program, WithoutATerminalItSaysSoAndEndsWithStatusOne) {
    shelltest::TempDir home;
    const Result r = run({}, bare_env(home.path()));
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // rfind() with position 0 can match only at the start, so this checks the prefix and leaves
    // the wording after it open.
    EXPECT_EQ(r.err.rfind("ZAF__KOR: ", 0), 0u) << r.err;
}

TEST(Program, BareStartFindsItsResourcesAndLogsIntoTheUserDirectory) {
    shelltest::TempDir home;
    const std::string working = home.path() + "/.local/share/zafkor/";
    // An old log is emptied at the start.
    std::filesystem::create_directories(working);
    // The temporary stream is closed at the end of this statement, so the old text is in the file
    // before the program starts.
    std::ofstream(working + "mmi.log") << "old run\n";

    const Result r = run_on_pty({"/LOG"}, bare_env(home.path()));
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 19), "Use debug logging\r\n");
    expect_terminal_restored(r.out);

    std::ifstream in(working + "mmi.log");
    ASSERT_TRUE(in.good());
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().find("old run"), std::string::npos);
    EXPECT_NE(log.str().find("resources in " + std::string(ZAF_SOURCE_DIR) + "/resources/"), std::string::npos)
        << log.str();
    // The test made only the directory above it, so "data" must have been created by the program.
    EXPECT_TRUE(std::filesystem::is_directory(working + "data"));
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program is copied to bin under a temporary prefix, and the log must name share/zafkor under
// that same prefix, not the source tree that the uninstalled program uses.
TEST(Program, InstalledProgramTakesTheResourcesBesideItsPrefix) {
    shelltest::TempDir prefix, home;
    namespace fs = std::filesystem;
    fs::create_directories(prefix.path() + "/bin");
    fs::create_directories(prefix.path() + "/share/zafkor/mmi");
    // The engine's messages make it a resource directory.
    fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources/mmi",
             prefix.path() + "/share/zafkor/mmi",
             fs::copy_options::recursive);
    fs::copy_file(kProgram, prefix.path() + "/bin/ZAF__KOR");
    // Adds the owner's execute bit and leaves the other permissions as they are.
    fs::permissions(prefix.path() + "/bin/ZAF__KOR", fs::perms::owner_exec, fs::perm_options::add);

    const Result r = run_on_pty({"/LOG"}, bare_env(home.path()), prefix.path() + "/bin/ZAF__KOR");
    EXPECT_EQ(r.status, 0);
    const std::string log = read_file(home.path() + "/.local/share/zafkor/mmi.log");
    EXPECT_NE(log.find("resources in " + prefix.path() + "/share/zafkor/"), std::string::npos) << log;
}

TEST(Program, SystemSetKeepsLogsInTheWorkingDirectoryItNames) {
    shelltest::TempDir system, home;
    auto env = bare_env(home.path());
    env["SYSTEM"] = system.path();
    // The "%s" stands for the system directory with its closing slash: with SYSTEM set to /tmp/x,
    // the log is expected in /tmp/x/logs.
    env["WORKING"] = "%slogs";
    std::filesystem::create_directories(system.path() + "/logs");
    std::filesystem::copy(std::string(ZAF_SOURCE_DIR) + "/resources/mmi",
                          system.path() + "/mmi",
                          std::filesystem::copy_options::recursive);
    const Result r = run_on_pty({"/LOG"}, env);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(read_file(system.path() + "/logs/mmi.log").find("resources in " + system.path() + "/"),
              std::string::npos);
    // With SYSTEM set, the per-user directory must not even be created, although HOME is given.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.local"));
}

// Without /LOG an old log is removed, not just emptied as it is at a start with /LOG. The old file
// is put there first because its absence would otherwise prove nothing.
TEST(Program, WithoutLogNoLogIsLeft) {
    shelltest::TempDir home;
    const std::string working = home.path() + "/.local/share/zafkor/";
    std::filesystem::create_directories(working);
    std::ofstream(working + "mmi.log") << "old run\n";
    const Result r = run_on_pty({}, bare_env(home.path()));
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(std::filesystem::exists(working + "mmi.log"));
}

}  // namespace
