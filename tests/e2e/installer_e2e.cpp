// The distribution kit end to end: script/kit builds it from this build, an
// LZH reader other than the installer's own reads its archives, CFG__KOR
// installs from it into a fresh home directory, and the installed start
// script brings up the programmer's main menu on a real (pseudo-)terminal.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::read_file;
using test_support::run_program;

bool is_executable(const fs::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0111) == 0111;
}

// Every file below `unpacked` is in `installed` at the same place with the same bytes.
void expect_installed(const fs::path& unpacked, const fs::path& installed, std::size_t at_least) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(unpacked)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const auto relative = fs::relative(entry.path(), unpacked);
        EXPECT_EQ(read_file(installed / relative), read_file(entry.path())) << relative;
    }
    EXPECT_GE(files, at_least) << unpacked;
}

TEST(InstallerE2e, TheKitInstallsAndTheInstalledProgrammerStarts) {
    test_support::TempDir root;
    const fs::path kit = root.file("kit");
    const fs::path home = root.file("home");
    const fs::path zaf = home / "zaf";
    fs::create_directory(home);
    const std::vector<std::string> env{
        "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home.string(), "ZAF_BIN_DIR=" + std::string(ZAF_BIN_DIR)};

    auto run = run_program({std::string(ZAF_SOURCE_DIR) + "/script/kit", {kit.string()}, "", "", env});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"CFG__KOR", "ZAFKOR.LZH", "ZAFKOREn.lzh"}) ASSERT_TRUE(fs::exists(kit / name)) << name;

    // The archives as another LZH reader sees them: every CRC right, every member there.
    for (const auto& [archive, into] : {std::pair{"ZAFKOR.LZH", "lha-main"}, std::pair{"ZAFKOREn.lzh", "lha-en"}}) {
        run = run_program({"/usr/bin/lha", {"tq", (kit / archive).string()}, "", "", env});
        EXPECT_EQ(run.status, 0) << archive << ": " << run.out << run.err;
        run = run_program({"/usr/bin/lha", {"xqw=" + root.file(into), (kit / archive).string()}, "", "", env});
        EXPECT_EQ(run.status, 0) << archive << ": " << run.out << run.err;
    }

    // English, VGA, LPT1, COM2, c:\zaf and its data directory; then the README, one key for each stop.
    run = run_program(
        {(kit / "CFG__KOR").string(), {"I"}, "y\nenglish\nvga\nlpt1\ncom2\ny\ny\ny\nkkkkk", kit.string(), env});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("--- hit a key to continue ---"), std::string::npos);

    for (const char* program : {"ZAF__KOR", "CFG__KOR", "zaftool", "radiosim"})
        EXPECT_TRUE(is_executable(zaf / program)) << program;
    expect_installed(root.file("lha-main"), zaf, 14);
    expect_installed(root.file("lha-en"), zaf, 50);
    EXPECT_EQ(read_file(zaf / "README.KOR"), read_file(std::string(ZAF_SOURCE_DIR) + "/src/installer/kit/README.KOR"));
    EXPECT_EQ(read_file(zaf / "zafkor/frames/main.f"),
              read_file(std::string(ZAF_SOURCE_DIR) + "/resources/zafkor/frames/main.f"));
    EXPECT_EQ(read_file(zaf / "colours.db"), read_file(std::string(ZAF_SOURCE_DIR) + "/resources/vgacol.db"));
    EXPECT_TRUE(fs::is_directory(zaf / "zafkor/data"));

    // The start script, as the user runs it after installing.
    e2e::VtermHarness term;
    ASSERT_TRUE(term.start({(zaf / "zafkor.sh").string()}, "xterm-256color", {"HOME=" + home.string()}));
    ASSERT_TRUE(term.wait_until(
        [&] {
            const std::string screen = term.screen_text();
            return screen.find("Main menu") != std::string::npos &&
                   screen.find("Programme a radio") != std::string::npos;
        },
        10000))
        << term.screen_text();
    // Down to "Leave the program", and take it.
    for (int i = 0; i < 3; ++i) {
        term.send_key("Down");
        term.settle();
    }
    term.send_key("Enter");
    int status = -1;
    ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(term.restore_problems(), "");
}

}  // namespace

namespace {

// The words of the screen, for reading what stty printed.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> all;
    std::string word;
    for (char c : text + " ") {
        if (c != ' ' && c != '\n') {
            word += c;
        } else if (!word.empty()) {
            all.push_back(word);
            word.clear();
        }
    }
    return all;
}

TEST(InstallerE2e, TheDialogueOnATerminalAndCtrlCAtTheReadme) {
    test_support::TempDir root;
    const fs::path zaf = root.file("zaf");
    fs::create_directory(zaf);
    std::ofstream(zaf / "vgacol.db") << "vga colours\n";
    std::ofstream readme(zaf / "README.KOR");
    for (int i = 1; i <= 30; ++i) readme << "line " << i << "\n";
    readme.close();

    // A shell that outlives the Ctrl-C and then shows the terminal's modes.
    e2e::VtermHarness term;
    ASSERT_TRUE(term.start(
        {"/bin/sh", "-c", "trap : INT; cd \"$1\" && \"$0\" C; stty -a", e2e::bin_path("CFG__KOR"), zaf.string()},
        "xterm-256color",
        {"HOME=" + root.path(),
         "SYSTEM=" + zaf.string(),
         "SCREEN=VGA",
         "PRINTER=LPT1",
         "PROG_PORT=COM2",
         "DATAFILE=" + zaf.string() + "/data"}));
    ASSERT_TRUE(term.wait_for_text("Do you wish to use screen \"VGA\" [Y/N] ? >>> ")) << term.screen_text();
    term.send("y\r");
    ASSERT_TRUE(term.wait_for_text("printer port \"LPT1\"")) << term.screen_text();
    // One blank line between a reply and the next heading, as the dialogue prints it.
    const int reply = e2e::row_of(term, "screen \"VGA\" [Y/N] ? >>> y");
    ASSERT_GE(reply, 0) << term.screen_text();
    EXPECT_EQ(e2e::row_of(term, "PRINTER PORT"), reply + 2) << term.screen_text();

    for (const char* question : {"programming port \"COM2\"", "Data Directory Path \"", "these selections"}) {
        term.send("y\r");
        ASSERT_TRUE(term.wait_for_text(question)) << term.screen_text();
    }
    term.send("y\r");
    ASSERT_TRUE(term.wait_for_text("Would you like to read README.KOR")) << term.screen_text();
    term.send("y\r");
    ASSERT_TRUE(term.wait_for_text("--- hit a key to continue ---")) << term.screen_text();
    term.send("\x03");
    ASSERT_TRUE(term.wait_for_text("speed")) << term.screen_text();
    term.settle();
    // Ctrl-C ended the program while it waited for a single key: the
    // terminal has its line modes back.
    const auto modes = words(term.screen_text());
    for (const char* mode : {"icanon", "echo"})
        EXPECT_TRUE(std::find(modes.begin(), modes.end(), mode) != modes.end()) << mode << "\n" << term.screen_text();
    int status = -1;
    EXPECT_TRUE(term.wait_exit(10000, &status));
}

}  // namespace
