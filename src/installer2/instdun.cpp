#include "installer2/instdun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "installer2/copy.h"
#include "installer2/free_space.h"
#include "installer2/setup_file.h"
#include "platform/paths.h"

namespace instdun {

namespace {

constexpr const char* kVersion = "V 4.01   ";
constexpr std::size_t kWordLength = 50;
constexpr std::size_t kLineLength = 4096;
constexpr const char* kBlanks = " \t\r\v\f";
constexpr std::size_t kNameLength = 8;
// 16 times 65536 is 1048576 bytes, the 1 MByte named in the message of run().
constexpr long long kNeededBytes = 16LL * 65536;
constexpr const char* kDataSubdirectory = "zaf.dat";
constexpr const char* kSetupFile = "setup.zaf";

constexpr std::array<const char*, 14> kCopyList = {"dun1.exe",
                                                   "dun2.exe",
                                                   "dtool.exe",
                                                   "dtool.txt",
                                                   "dunconf.exe",
                                                   "dunwipe.exe",
                                                   "duncomm.exe",
                                                   "guide1.txt",
                                                   "guide2.txt",
                                                   "zafdun.cxt",
                                                   "zafdun.txt",
                                                   "zafdun.ref",
                                                   "zafdun.bat",
                                                   "notes.dun"};

// Standard input ended while a reply was awaited.
struct EndOfInput : std::runtime_error {
    // Thrown by read_word and read_yes_no and caught in instdun_main. Without it the question
    // loops, which end only on a good answer, would repeat forever on a closed input.
    EndOfInput() : std::runtime_error("end of input") {}
};

void clear_screen() {
    // The escape sequence (cursor home, erase screen) goes to a terminal only, so redirected
    // output stays plain text.
    if (::isatty(STDOUT_FILENO)) std::fputs("\033[H\033[2J", stdout);
}

void banner(bool with_abort_line) {
    std::printf("\n\n\n                  Installation program for ZAFDUN %s\n", kVersion);
    if (with_abort_line) std::printf("                    Abort the installation with CTRL-C\n\n\n");
}

// One reply: a line of standard input, without its end. What a line holds
// beyond kLineLength is dropped.
std::string read_line() {
    std::fflush(stdout);
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n')
        if (line.size() < kLineLength) line += static_cast<char>(c);
    if (c == EOF && line.empty()) throw EndOfInput();
    return line;
}

// The first word of the next line that holds one, cut to kWordLength; the
// rest of the line is dropped, so that every question gets a line of its own.
std::string read_word() {
    for (;;) {
        const std::string line = read_line();
        const auto start = line.find_first_not_of(kBlanks);
        if (start == std::string::npos) continue;
        const auto end = line.find_first_of(kBlanks, start);
        return line.substr(start, std::min(end - start, kWordLength));
    }
}

// The next line whose first character (blanks aside) is one of Y, y, N, n;
// true for Y. Lines that begin otherwise are passed over.
bool read_yes_no() {
    for (;;) {
        const std::string line = read_line();
        const auto start = line.find_first_not_of(kBlanks);
        if (start == std::string::npos) continue;
        const char c = line[start];
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
    }
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory of the drive's root, when the drive exists.
std::optional<std::string> drive_root(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Letters are accepted in either case, but A and B are refused along with digits and other
    // signs.
    if (upper < 'C' || upper > 'Z') return std::nullopt;
    auto root = platform::native_path(std::string(1, letter) + ":\\");
    if (!root || !is_directory(*root)) return std::nullopt;
    return root;
}

int ask_interface() {
    std::printf("     To which serial interface is QWDUN connected ?");
    for (;;) {
        std::printf("\n     Select serial interface  (1 or 2):  ");
        const std::string word = read_word();
        // The whole word must match, so "12" is refused; '2' - '0' gives 2.
        if (word == "1" || word == "2") return word[0] - '0';
        std::printf("\n     Illegal interface number, only 1 or 2 !");
    }
}

char ask_drive() {
    std::printf("\n     On which drive should be ZAFDUN  installed ?");
    for (;;) {
        std::printf("\n     Please select the drive for installation:  ");
        const char drive = read_word()[0];
        if (drive_root(drive)) return drive;
        std::printf("\n     Illegal drive specification, can't install ZAFDUN on drive %c: !", drive);
    }
}

// The native path of the package directory on the drive.
std::optional<std::string> package_path(char drive, const std::string& name) {
    return platform::native_path(std::string(1, drive) + ":\\" + name);
}

std::string ask_directory(char drive) {
    std::printf("\n\n     In which directory should ZAFDUN be installed ?");
    for (;;) {
        std::printf("\n     Please enter the directory name (max. 8 characters):  ");
        const std::string name = read_word();
        if (name.size() > kNameLength) {
            std::printf("\n     You can enter max. 8 characters, directory can't be created");
            continue;
        }
        if (name.find('/') != std::string::npos) {
            std::printf("\n     Character '/' not allowed, directory can't be created");
            continue;
        }
        if (name.find('\\') != std::string::npos) {
            std::printf("\n     Character '\\' not allowed, directory can't be created");
            continue;
        }
        // "." and ".." name the drive's root and the directory above it, not
        // a new directory on the drive.
        const auto path = name == "." || name == ".." ? std::nullopt : package_path(drive, name);
        // Three outcomes: a new directory is made with its data subdirectory, an existing one
        // leads to the overwrite question, and everything else, a missing path included, falls to
        // the illegal-name message. errno is read straight after the failed mkdir, before another
        // call can change it.
        if (path && ::mkdir(path->c_str(), 0777) == 0) {
            if (::mkdir((*path + "/" + kDataSubdirectory).c_str(), 0777) == 0) return name;
        } else if (path && errno == EEXIST && is_directory(*path)) {
            std::printf("\n     Directory exist, overwrite existing data  ? Y/N ");
            if (read_yes_no()) {
                ::mkdir((*path + "/" + kDataSubdirectory).c_str(), 0777);
                return name;
            }
            // After N the loop asks for another name, without the illegal-name message.
            continue;
        }
        std::printf("\n     Illegal path name, directory can't be created");
    }
}

// Copies the package's files into the directory; the names not copied.
std::vector<std::string> copy_files(const std::string& directory) {
    std::vector<std::string> failed;
    std::printf("\n\n     Copying Files:\n ");
    for (const char* name : kCopyList) {
        std::printf("\t %12s: ", name);
        // The source is looked up without regard to case, but the copy takes the spelling of the
        // list: "DUN1.EXE" arrives as "dun1.exe".
        const auto source = platform::find_path_nocase(name);
        const CopyFault fault = source ? copy_file(*source, directory + "/" + name) : CopyFault::not_found;
        if (fault == CopyFault::none) {
            std::printf("1 file(s) copied\n");
        } else {
            const auto text = fault_text(fault);
            // The precision passes the length along, because a string_view need not end in a zero.
            std::printf("%.*s - 0 file(s) copied\n", static_cast<int>(text.size()), text.data());
            // A failed file does not stop the others; the list returned here is shown at the end
            // of run().
            failed.emplace_back(name);
        }
    }
    return failed;
}

int run() {
    clear_screen();
    banner(true);
    const int interface = ask_interface();
    const char drive = ask_drive();

    const auto space = free_bytes(*drive_root(drive));
    if (!space) {
        std::printf("Error in CHECK_FREE, drive %c: \n", drive);
        return 1;
    }
    if (*space < kNeededBytes) {
        std::printf(
            "\n     Error:  Drive %c: has not enough space to install ZAFDUN ! \n"
            "     (just %lld Bytes) ZAFDUN needs 1 MByte on your disk !\n",
            drive,
            *space);
        return 1;
    }
    std::printf("\n     ZAFDUN will be installed on drive %c: \n", drive);

    const std::string name = ask_directory(drive);
    const std::string directory = *package_path(drive, name);
    std::vector<std::string> failed = copy_files(directory);

    // The setup file goes into the new package directory.
    const SetupRecord record = setup_record(drive, name, interface);
    const bool entered = ::chdir(directory.c_str()) == 0;
    if (!entered ||
        write_file(kSetupFile, std::string_view(reinterpret_cast<const char*>(record.data()), record.size())) !=
            CopyFault::none)
        failed.emplace_back(kSetupFile);

    clear_screen();
    banner(false);
    if (failed.empty()) {
        std::printf("\n                           Installation completed !\n\n\n");
        return 0;
    }
    // A file that did not arrive leaves the package unusable: say which.
    std::printf("\n                         Installation NOT completed !\n\n");
    std::printf("     These files could not be installed in %c:\\%s:\n", drive, name.c_str());
    for (const auto& file : failed) std::printf("          %s\n", file.c_str());
    std::printf("\n\n");
    return 1;
}

}  // namespace

int instdun_main() {
    int status;
    try {
        status = run();
    } catch (const EndOfInput&) {
        // The pending prompt goes out first, so that the message on standard error follows it.
        std::fflush(stdout);
        std::fprintf(stderr, "\nINSTDUN: no more replies on the input; the installation is abandoned\n");
        status = 1;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace instdun
