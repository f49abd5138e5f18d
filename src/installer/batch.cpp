/*
 * Builds the text of the starter files as strings and leaves writing them to the caller. Both
 * builders walk the same list from variables(), so a batch file and its script set the same names
 * in the same order. They differ in the form of the two paths, in quoting, and in how the settings
 * end: the batch file clears them, the script's go with its process.
 */
#include "installer/batch.h"

#include <utility>

#include "platform/paths.h"

namespace installer {

namespace {

constexpr std::string_view kFirstFrame = "FIRST_FRAME";
constexpr std::string_view kColourFrame = "ZAFKOR\\COLOUR";

using Variable = std::pair<std::string_view, std::string>;

// Only the two paths have a native form. The configurator reads these names back from the
// environment, so a name changed here must change there too.
std::array<Variable, 5> variables(const Selections& s, bool native) {
    return {{{"SYSTEM", native ? native_or_held(s.installation) : s.installation},
             {"SCREEN", s.screen},
             {"PRINTER", s.printer},
             {"PROG_PORT", s.programming_port},
             {"DATAFILE", native ? native_or_held(s.data) : s.data}}};
}

std::string line(std::string_view text) { return std::string(text) + "\r\n"; }

// A value in single quotes, for the shell to take as it is.
std::string quoted(std::string_view value) {
    // A quote inside the value closes the string, adds an escaped quote and opens it again: a'b
    // becomes 'a'\''b'.
    std::string result = "'";
    for (char c : value) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

const std::array<Starter, 3> kStarters = {{
    {"CFG_KOR.bat", "cfg_kor.sh", "CFG__KOR", false, true},
    {"ZAFKOR.bat", "zafkor.sh", "ZAF__KOR", false, false},
    {"COL_KOR.bat", "col_kor.sh", "ZAF__KOR", true, false},
}};

std::string native_or_held(const std::string& path) {
    auto native = platform::native_path(path);
    return native ? *native : path;
}

std::string batch_text(const Starter& starter, const Selections& selections) {
    const auto vars = variables(selections, false);
    std::string text = line("@REM file " + std::string(starter.batch_name));
    for (const auto& [name, value] : vars) text += line("@set " + std::string(name) + "=" + value);
    if (starter.colour_setup) text += line("@set " + std::string(kFirstFrame) + "=" + std::string(kColourFrame));
    text += line("@" + std::string(starter.program) + (starter.configure ? " C" : " %1 %2 %3 %4 %5"));
    // Setting a variable to nothing removes it; otherwise the settings would stay in the DOS
    // session after the program ends.
    for (const auto& [name, value] : vars) text += line("@set " + std::string(name) + "=");
    if (starter.colour_setup) text += line("@set " + std::string(kFirstFrame) + "=");
    return text;
}

std::string script_text(const Starter& starter, const Selections& selections) {
    const auto vars = variables(selections, true);
    std::string text = "#!/bin/sh\n# file " + std::string(starter.script_name) + ": starts " +
                       std::string(starter.program) + (starter.configure ? " to change the configuration" : "") +
                       (starter.colour_setup ? " on its colour frame" : "") + "\n";
    std::string exported;
    for (const auto& [name, value] : vars) {
        text += std::string(name) + "=" + quoted(value) + "\n";
        exported += " " + std::string(name);
    }
    if (starter.colour_setup) {
        text += std::string(kFirstFrame) + "=" + quoted(kColourFrame) + "\n";
        exported += " " + std::string(kFirstFrame);
    }
    text += "export" + exported + "\n";
    // exec puts the program in the shell's place, so its exit status is the script's, and a line
    // added below would not run once it has started.
    text += "exec \"$SYSTEM/" + std::string(starter.program) + "\"" + (starter.configure ? " C" : " \"$@\"") + "\n";
    return text;
}

}  // namespace installer
