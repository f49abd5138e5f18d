/*
 * Runs the installer from its one argument to its exit status. run() fills a State, starting empty
 * for an installation or from the environment for a reconfiguration, and run_dialogue() edits it
 * until the user accepts it. Only then is anything written: install() unpacks the archives,
 * configure() puts the colour table and the starters in place, and finish() offers the readme.
 * install() has to come before configure(), which works on files inside the installation
 * directory. A failure reported as ERROR ends the run with status 1, while one reported as REMARK
 * lets it go on.
 */
#include "installer/cfg_kor.h"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <string>

#include "installer/batch.h"
#include "installer/console.h"
#include "installer/dialogue.h"
#include "installer/files.h"
#include "installer/kit.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace installer {

namespace {

constexpr const char* kProgram = "CFG__KOR";
constexpr const char* kVersionMajor = "1";
constexpr const char* kVersionMinor = "0a";
constexpr std::string_view kMainArchiveFile = "ZAFKOR.LZH";
constexpr std::string_view kMainArchive = "zafkor";
constexpr std::string_view kPackageExtension = "KOR";
constexpr std::string_view kReadme = "README.KOR";
// Characters taken from the readme at a time. A longer line arrives in several pieces, and each
// piece counts as a line towards the page.
constexpr std::size_t kReadmePiece = 99;
constexpr int kReadmePageLines = 24;
constexpr std::string_view kKeyPrompt = "--- hit a key to continue ---";

enum class Mode { install, configure };

// Everything the dialogue decides. The language is asked for and used in install mode only; in
// configure mode it stays empty.
struct State {
    Mode mode = Mode::install;
    std::string language;
    Selections chosen;
};

// The language archive: "zafkor" and the first two letters of the language.
std::string language_archive(const std::string& language) { return std::string(kMainArchive) + language.substr(0, 2); }

// Returns the exit status 1, so that a caller can report and leave in one statement. The format
// must hold exactly one %s, for the subject.
int failure(const char* format, const std::string& subject) {
    say(format, subject.c_str());
    return 1;
}

void ask_language(std::string& language) {
    for (;;) {
        ask_option(kLanguages, language);
        if (find_kit_file(language_archive(language) + ".lzh")) return;
        say("\a\nERROR - %s is not available\n", language.c_str());
        // With the value cleared, ask_option() has nothing to propose and goes straight to the
        // list, instead of offering the missing language again.
        language.clear();
    }
}

void show_selections(const State& state) {
    const bool install = state.mode == Mode::install;
    const std::pair<const char*, const std::string*> rows[] = {
        {"Installation Directory", &state.chosen.installation},
        {"Target Language", &state.language},
        {"Screen", &state.chosen.screen},
        {"Printer Port", &state.chosen.printer},
        {"Programming Port", &state.chosen.programming_port},
        {"Data Directory Path", &state.chosen.data},
    };
    // Configure mode skips the first two rows, directory and language, because it does not ask for
    // them. The column width is taken from the rows shown: 22 for "Installation Directory" in
    // install mode, 19 for "Data Directory Path" in configure mode.
    const std::size_t first = install ? 0 : 2;
    int width = 0;
    for (std::size_t i = first; i < std::size(rows); ++i)
        width = std::max(width, static_cast<int>(std::string_view(rows[i].first).size()));
    say("\n");
    say("You have selected the following\n");
    say("-------------------------------\n");
    for (std::size_t i = first; i < std::size(rows); ++i)
        say("%-*s = %s\n", width, rows[i].first, rows[i].second->c_str());
}

// A refusal starts the questions again with the answers just given as the proposals, since the
// state is kept between rounds. The data directory comes after the installation directory because
// its default is built from it.
void run_dialogue(State& state) {
    do {
        if (state.mode == Mode::install) {
            ask_installation_directory(state.chosen.installation);
            ask_language(state.language);
        }
        ask_option(kScreens, state.chosen.screen);
        ask_option(kPrinterPorts, state.chosen.printer);
        ask_option(kProgrammingPorts, state.chosen.programming_port);
        ask_data_directory(state.chosen.data, state.chosen.installation);
        show_selections(state);
    } while (!ask_yes_no("\nDo you wish to use these selections"));
}

// Creates a directory of the installation; false after its error message.
bool create_directory(const std::string& path) {
    const auto native = platform::native_path(path);
    // A path with no native form counts as a failure. A directory that is already there counts as
    // success, so installing over an earlier installation is possible.
    const MadeDirectory made = native ? make_directory(*native) : MadeDirectory::failed;
    if (made == MadeDirectory::exists) say("REMARK - directory %s already exists\n", path.c_str());
    if (made != MadeDirectory::failed) return true;
    say("\aERROR - failed to create directory %s\n\n", path.c_str());
    return false;
}

// Stops at the first failure that matters and leaves what was extracted before it in place. The
// package files are the exception: without them the installation goes on after a remark.
int install(const State& state) {
    const std::string& directory = state.chosen.installation;
    if (!create_directory(directory)) return 1;
    const std::string target = native_or_held(directory);
    if (!extract(kMainArchive, "*.exe", Layout::names_only, target)) {
        say("\aERROR - failed to expand system files\n\n");
        return 1;
    }
    if (!extract(kMainArchive, "*." + std::string(kPackageExtension), Layout::names_only, target))
        say("REMARK - failed to expand .%s files\n\n", std::string(kPackageExtension).c_str());
    if (!extract(kMainArchive, "*.db", Layout::names_only, target)) {
        say("\aERROR - failed to expand database files\n\n");
        return 1;
    }
    if (!extract(language_archive(state.language), "", Layout::with_folders, target)) {
        say("\aERROR - failed to expand language specific files\n\n");
        return 1;
    }
    // Only one level is created, so the parent of the data directory must exist by now; the
    // language archive, the one extracted with its folders, therefore comes first. A path on a
    // diskette drive is not created at all.
    if (!on_diskette(state.chosen.data) && !create_directory(state.chosen.data)) return 1;
    return 0;
}

int configure(const State& state) {
    const std::string& directory = state.chosen.installation;
    // The programmer reads its colours from colours.db in its system directory.
    const std::string colours = join_path(directory, to_lower(state.chosen.screen.substr(0, 3)) + "col.db");
    // The first three letters of the screen choose the source: VGA gives vgacol.db and MONO gives
    // moncol.db. This relies on the screen being a word from the option table, which the dialogue
    // has seen to.
    const std::string table = join_path(directory, "colours.db");
    const auto from = platform::find_path_nocase(colours);
    const auto to = platform::native_path(table);
    if (!from || !to || !copy_file(*from, *to))
        say("REMARK - failed to copy %s to %s\n\n", colours.c_str(), table.c_str());

    // Each starter gets its batch file and then its script. The first one that cannot be written
    // ends the loop, and those before it stay written.
    for (const auto& starter : kStarters) {
        const std::string batch = join_path(directory, starter.batch_name);
        const auto batch_path = platform::native_path(batch);
        if (!batch_path || !replace_file(*batch_path, batch_text(starter, state.chosen), 0666))
            return failure("\aERROR - failed to create batch file %s\n\n", batch);
        const std::string script = join_path(directory, starter.script_name);
        const auto script_path = platform::native_path(script);
        // The scripts are given execute permission, unlike the batch files. With a umask of 022 a
        // script ends up as 0755 and a batch file as 0644.
        if (!script_path || !replace_file(*script_path, script_text(starter, state.chosen), 0777))
            return failure("\aERROR - failed to create batch file %s\n\n", script);
    }
    return 0;
}

void show_readme(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return;
    char piece[kReadmePiece + 1];
    int shown = 0;
    while (std::fgets(piece, sizeof piece, file)) {
        say("%s", piece);
        // The pause comes after pieces 24, 48 and so on. The prompt has no line end, so it appears
        // at once only because wait_key() flushes the output before it waits.
        if (++shown % kReadmePageLines == 0) {
            say("%.*s", static_cast<int>(kKeyPrompt.size()), kKeyPrompt.data());
            wait_key();
            // Back to the start of the line, the prompt wiped out.
            say("\r%s\r", std::string(kKeyPrompt.size(), ' ').c_str());
        }
    }
    std::fclose(file);
}

void finish(const State& state) {
    if (state.mode == Mode::install) {
        // The program cannot change the directory of the shell that started
        // it, so it says where the package is and how to start it.
        const std::string directory = native_or_held(state.chosen.installation);
        // This moves the installer itself, so relative paths resolve in the installation directory
        // from here on. It must stay behind install(), which reads the kit from the directory the
        // program was started in. If it fails, only the hints below are left out.
        if (::chdir(directory.c_str()) == 0) {
            say("\nZAFKOR is installed in %s; there\n", directory.c_str());
            say("  zafkor.sh   starts the programmer\n");
            say("  cfg_kor.sh  changes the configuration\n");
            say("  col_kor.sh  starts the programmer on its colour screen\n");
        }
    }
    if (const auto readme = find_kit_file(kReadme)) {
        if (ask_yes_no("\nWould you like to read " + std::string(kReadme))) show_readme(*readme);
    }
}

int run(int argc, char** argv) {
    if (argc < 2) return failure("\n%s - too few parameters\n", kProgram);
    if (argc > 2) return failure("\n%s - too many parameters\n", kProgram);
    const std::string argument = argv[1];
    // The comparison is exact: a lower case "i" or "c" is refused.
    if (argument != "I" && argument != "C") {
        say("\n%s - invalid parameter \"%s\"\n", kProgram, argument.c_str());
        return 1;
    }
    State state;
    state.mode = argument == "I" ? Mode::install : Mode::configure;
    if (state.mode == Mode::install) {
        // The archiver of the original kit is not needed here: the archives
        // are read directly.
        if (!find_kit_file(kMainArchiveFile)) {
            say("\aERROR - incomplete installation kit\n\n");
            return 1;
        }
    } else {
        // These are the variables the starters set, so a reconfiguration begins with the values in
        // force. Only SYSTEM is required, as the directory is not asked for in this mode; the
        // others may be missing, and an empty value makes the dialogue ask or propose a default.
        const auto system = platform::get_env("SYSTEM");
        if (!system || system->empty()) return failure("\n%s - environment variable SYSTEM is not defined\n", kProgram);
        state.chosen.installation = held_path(*system);
        state.chosen.screen = platform::get_env("SCREEN").value_or("");
        state.chosen.printer = platform::get_env("PRINTER").value_or("");
        state.chosen.programming_port = platform::get_env("PROG_PORT").value_or("");
        state.chosen.data = platform::get_env("DATAFILE").value_or("");
    }

    clear_screen();
    say("ZAFKOR %s V%s.%s - please terminate your replies with the ENTER key\n\n",
        state.mode == Mode::install ? "installation" : "configuration",
        kVersionMajor,
        kVersionMinor);
    run_dialogue(state);
    if (state.mode == Mode::install) {
        if (const int status = install(state); status != 0) return status;
    }
    if (const int status = configure(state); status != 0) return status;
    finish(state);
    return 0;
}

}  // namespace

// Turns a reply that never comes into exit status 1. Since run_dialogue() precedes all writing,
// input that ends there leaves the installation untouched. Standard output is flushed first so
// that the message follows the text already shown.
int cfg_kor_main(int argc, char** argv) {
    int status;
    try {
        status = run(argc, argv);
    } catch (const EndOfInput&) {
        std::fflush(stdout);
        std::fprintf(stderr, "\n%s: no more replies on the input; nothing more is done\n", kProgram);
        status = 1;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace installer
