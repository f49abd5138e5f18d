// The questions of the installer: yes/no questions, the option questions with
// their tables and prefix matching, and the directory questions with the rules
// for a complete drive and directory path.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace installer {

struct OptionTable {
    std::string_view title;
    std::span<const std::string_view> entries;  // first word, a tab, an explanation
};

extern const OptionTable kLanguages;
extern const OptionTable kScreens;
extern const OptionTable kPrinterPorts;
extern const OptionTable kProgrammingPorts;

// The text of an entry before its tab: the value that is stored.
std::string_view entry_word(std::string_view entry);
// The entry whose first word the value begins, without regard to case, when
// exactly one does; an empty value begins every one and selects none.
std::optional<std::size_t> match_option(const OptionTable& table, std::string_view value);

// "%s [Y/N] ? >>> " until the reply is Y or N (either case); true for Y.
bool ask_yes_no(const std::string& question);
// Asks until an entry is selected, starting from `value`, and leaves the
// entry's first word, as the table spells it, in `value`.
void ask_option(const OptionTable& table, std::string& value);

// A path is complete with a drive and a directory part ("d:\zaf", "c:\"), or
// as a native absolute path ("/opt/zaf"). "d:zaf" has no directory part.
bool is_complete_path(std::string_view path);
// Paths are held in lower case; a native path keeps its letter case.
std::string held_path(std::string_view path);
// A name inside a directory: joined with a backslash (a slash for a native
// path) unless the directory ends with one.
std::string join_path(std::string_view directory, std::string_view name);
// Whether the path lies on the diskette drive A or B.
bool on_diskette(std::string_view path);

// The installation directory question; an incomplete value is first replaced
// by c:\zaf.
void ask_installation_directory(std::string& value);
// The data directory question; an incomplete value is first replaced by the
// installation directory's zafkor\data.
void ask_data_directory(std::string& value, const std::string& installation);

}  // namespace installer
