/*
 * Turns the command line into the run flags that other modules read, or into a report that ends
 * the program. The reader clears the flags, then takes the arguments from left to right; the
 * matcher looks each option up in a fixed table, which also supplies the usage text. The first
 * argument that is bad or asks for a report stops the reading, and flags set before it stay set.
 */
#include "shell/options.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/flags.h"

namespace {

struct Option {
    int code;
    const char* name;
    const char* help;
};

// Table order decides which option an abbreviation selects.
constexpr Option kOptions[] = {
    {OPTION_DUMP, "DUMP", "    Dump EEPROM data"},
    {OPTION_DEBUG, "DEBUG", "    Debug output"},
    {OPTION_LOG, "LOG", "    Debug logging"},
    {OPTION_MEMORY_CHECK, "MEMORY_CHECK", "  Check memory freeing"},
    {OPTION_VERSION, "VERSION", "    Write ZAF version"},
    {-1, nullptr, nullptr},
};

constexpr std::size_t kProgramNameMax = 14;

// The program name for messages: the last path component of argv[0], at most
// 14 characters, cut at its first full stop.
std::string program_name(const char* argv0) {
    std::string_view name = argv0 ? argv0 : "";
    // Both separators count, so "C:\BIN/zaf.exe" gives "zaf"; a null argv[0] gives an empty name.
    if (auto slash = name.find_last_of("\\/"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    name = name.substr(0, kProgramNameMax);
    if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

void illegal(std::FILE* out, const std::string& program, const char* argument) {
    std::fprintf(out, "%s: Illegal argument '%s'\n", program.c_str(), argument);
    mmi_print_usage(out);
}

}  // namespace

void mmi_print_usage(std::FILE* out) {
    // The entry with code -1 ends the table; its null name must not be read.
    for (const Option* option = kOptions; option->code != -1; ++option)
        std::fprintf(out, "\t/%-10s %s\n", option->name, option->help);
}

void mmi_print_version(std::FILE* out) {
    std::fprintf(out,
                 "\n %s\n version  : %d\n revision : %d\n date     : %s\n",
                 "ZAFKOR",
                 ZAF_VERSION_MAJOR,
                 ZAF_VERSION_MINOR,
                 "1.6.1992");
}

// Takes the first table entry that begins with the text, in any case: "d" gives DUMP, "de" gives
// DEBUG, and an empty text gives the first entry.
int mmi_match_option(const char* text) {
    const std::size_t length = std::strlen(text);
    for (const Option* option = kOptions; option->code != -1; ++option) {
        // Longer text cannot be an abbreviation, and skipping it here keeps the index below inside
        // the name.
        if (length > std::strlen(option->name)) continue;
        bool same = true;
        // Only the text is folded to capitals, so the names in the table must be in capitals.
        for (std::size_t i = 0; i < length && same; ++i)
            same = std::toupper(static_cast<unsigned char>(text[i])) == option->name[i];
        if (same) return option->code;
    }
    return -1;
}

int mmi_read_options(int argc, const char* const* argv, std::FILE* out) {
    const std::string program = program_name(argc > 0 ? argv[0] : nullptr);
    RunFlags& flags = mmi_run_flags();
    flags = RunFlags{};
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0) {
            std::fprintf(out, "Usage: %s [/OPTION ...]\n", program.c_str());
            mmi_print_usage(out);
            return 1;
        }
        if (argument[0] != '/') {
            illegal(out, program, argument);
            return 1;
        }
        switch (mmi_match_option(argument + 1)) {
            case OPTION_DUMP:
                std::fprintf(out, "Use DUMPING\n");
                flags.dump = 1;
                break;
            case OPTION_DEBUG:
                std::fprintf(out, "Use DEBUGGING\n");
                // Two flags are set because mmi_debug_trace turns debug_output off and on while it
                // works; debug stays as set here.
                flags.debug = 1;
                flags.debug_output = 1;
                break;
            case OPTION_LOG:
                std::fprintf(out, "Use debug logging\n");
                flags.debug_logging = 1;
                break;
            case OPTION_MEMORY_CHECK:
                std::fprintf(out, "Use memory checking\n");
                flags.memory_checking = 1;
                break;
            case OPTION_VERSION: mmi_print_version(out); return 1;
            default: illegal(out, program, argument); return 1;
        }
    }
    return 0;
}
