// The batch files that set the programmer's environment and start the
// programs, written as DOS text files, and beside each a POSIX shell script
// that does the same on this system.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace installer {

// The chosen configuration, as held: DOS paths in lower case.
struct Selections {
    std::string installation;
    std::string screen;
    std::string printer;
    std::string programming_port;
    std::string data;
};

struct Starter {
    std::string_view batch_name;   // "ZAFKOR.bat"
    std::string_view script_name;  // "zafkor.sh"
    std::string_view program;      // "ZAF__KOR"
    bool colour_setup;             // sets FIRST_FRAME for the colour frame
    bool configure;                // starts the configurator in configure mode
};

// In the order they are written.
extern const std::array<Starter, 3> kStarters;

// The batch file, lines ended by CR LF.
std::string batch_text(const Starter& starter, const Selections& selections);
// The shell script, with the paths in their native form (a path whose drive is
// not mapped stays as it is, for the programmer to map when it starts).
std::string script_text(const Starter& starter, const Selections& selections);

// A native path for a held one, or the held path when its drive is not mapped.
std::string native_or_held(const std::string& path);

}  // namespace installer
