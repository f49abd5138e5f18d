/*
 * Asks the installer's questions and holds the rules for a valid answer. Each question takes its
 * value by reference, proposes what is in it when that is usable, and leaves an accepted answer
 * there, so the caller can ask again with earlier answers as proposals. Options are matched by
 * prefix against tables and stored in the table's spelling; directories must be complete and are
 * stored in held form. The loops end only with a valid reply or with the EndOfInput that
 * read_reply() throws.
 */
#include "installer/dialogue.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "installer/console.h"

namespace installer {

namespace {

// The spelling matters beyond the screen: the first two letters of a language name its archive,
// and the first three of a screen name its colour database. New entries must differ in those
// letters.
constexpr std::array<std::string_view, 4> kLanguageEntries = {"English", "Francais", "Deutsch", "Italiano"};
constexpr std::array<std::string_view, 4> kScreenEntries = {"MONO\t(ie monochrome)",
                                                            "CGA\t(ie CGA colour)",
                                                            "EGA\t(ie EGA colour)",
                                                            "VGA\t(ie VGA colour)"};
constexpr std::array<std::string_view, 6> kPrinterEntries = {"LPT1\t(ie parallel port 1)",
                                                             "LPT2\t(ie parallel port 2)",
                                                             "LPT3\t(ie parallel port 3)",
                                                             "COM1\t(ie serial port 1)",
                                                             "COM2\t(ie serial port 2)",
                                                             "COM3\t(ie serial port 3)"};
constexpr std::array<std::string_view, 3> kPortEntries = {"COM1\t(ie serial port 1)",
                                                          "COM2\t(ie serial port 2)",
                                                          "COM3\t(ie serial port 3)"};

// One more than a valid reply needs, so that a longer one can be told apart: "Yes" is cut to "Ye"
// and refused, where a limit of 1 would turn it into "Y".
constexpr std::size_t kYesNoLength = 2;
constexpr std::size_t kDirectoryLength = 80;
constexpr std::string_view kDefaultInstallation = "C:\\ZAF";
constexpr std::string_view kDataSubdirectory = "ZAFKOR\\DATA";
constexpr std::string_view kNativeDataSubdirectory = "zafkor/data";

bool is_native(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool has_drive(std::string_view path) {
    // The cast keeps a character above 127 from reaching isalpha() as a negative number, which it
    // does not accept.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

void print_heading(std::string_view title) {
    say("\n%.*s\n%s\n", static_cast<int>(title.size()), title.data(), std::string(title.size(), '-').c_str());
}

// The prompt-and-reply loop of the directory questions: the first word of
// each reply, until it is complete.
std::string ask_complete_path(const char* prompt, const char* complaint) {
    for (;;) {
        say("%s", prompt);
        // Only the first word counts, so a path cannot contain a blank: "c:\my files" is taken as
        // "c:\my".
        const std::string word = first_word(read_reply(kDirectoryLength));
        end_reply();
        if (is_complete_path(word)) return held_path(word);
        say("%s", complaint);
    }
}

}  // namespace

// The title serves three times: in capitals as the heading, in lower case inside the questions,
// and as it stands in this table. The entries are views of the arrays above, which must outlive
// it.
const OptionTable kLanguages{"Target Language", kLanguageEntries};
const OptionTable kScreens{"Screen", kScreenEntries};
const OptionTable kPrinterPorts{"Printer Port", kPrinterEntries};
const OptionTable kProgrammingPorts{"Programming Port", kPortEntries};

// An entry without a tab, such as "English", is returned whole, because substr() accepts npos as a
// length.
std::string_view entry_word(std::string_view entry) { return entry.substr(0, entry.find('\t')); }

std::optional<std::size_t> match_option(const OptionTable& table, std::string_view value) {
    const std::string wanted = to_lower(value);
    std::optional<std::size_t> found;
    int matches = 0;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        if (to_lower(entry_word(table.entries[i])).starts_with(wanted)) {
            found = i;
            ++matches;
        }
    }
    // For the printer, "l" fits three entries and selects none, while "lpt2" fits one. No word in
    // a table may begin another, or the shorter one could never be selected.
    return matches == 1 ? found : std::nullopt;
}

bool ask_yes_no(const std::string& question) {
    for (;;) {
        say("%s [Y/N] ? >>> ", question.c_str());
        const std::string reply = read_reply(kYesNoLength);
        end_reply();
        // An empty reply is no default; it brings the question back, as does a blank typed before
        // the letter.
        if (reply.size() == 1) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(reply[0])));
            if (c == 'Y') return true;
            if (c == 'N') return false;
        }
        say("Please enter Y or N followed by the ENTER key\n\n\a");
    }
}

void ask_option(const OptionTable& table, std::string& value) {
    const std::string title = std::string(table.title);
    const std::string lower = to_lower(title);
    print_heading(to_upper(title));

    auto selected = match_option(table, value);
    if (selected) {
        const std::string word(entry_word(table.entries[*selected]));
        if (!ask_yes_no("Do you wish to use " + lower + " \"" + word + "\"")) {
            say("\n");
            // Only the selection is dropped. The value stays, so pressing Enter at the list below
            // picks the refused option after all.
            selected.reset();
        }
    }
    std::size_t reply_length = 0;
    for (auto entry : table.entries) reply_length = std::max(reply_length, entry.size());
    // The extra character keeps an overlong word from being cut into a valid one. For the
    // languages the limit is 9, so "Francaisx" arrives whole and is refused.
    ++reply_length;
    while (!selected) {
        say("Please enter one of the following %s options:\n", lower.c_str());
        for (auto entry : table.entries) say("\n   %.*s", static_cast<int>(entry.size()), entry.data());
        say(" >>> ");
        const std::string word = first_word(read_reply(reply_length));
        end_reply();
        // An empty reply keeps the value there was, which is matched again.
        if (!word.empty()) value = word;
        // An unknown word has already replaced the value, so a following empty reply is refused
        // too.
        selected = match_option(table, value);
        if (!selected) say("\nYour choice of %s is unknown or ambiguous\n\n\a", lower.c_str());
    }
    // Stores the full table word, so "v" becomes "VGA" and later code need not deal with
    // abbreviations.
    value = std::string(entry_word(table.entries[*selected]));
}

bool is_complete_path(std::string_view path) {
    if (is_native(path)) return true;
    // This check also guarantees the two characters that substr(2) skips below.
    if (!has_drive(path)) return false;
    // The directory part runs up to the last separator.
    return path.substr(2).find_first_of("\\/") != std::string_view::npos;
}

std::string held_path(std::string_view path) { return is_native(path) ? std::string(path) : to_lower(path); }

std::string join_path(std::string_view directory, std::string_view name) {
    std::string result(directory);
    const char separator = is_native(directory) ? '/' : '\\';
    // A root already ends with its separator: "c:\" and "colours.db" give "c:\colours.db", while
    // "c:\zaf" gets a backslash in between.
    if (result.empty() || result.back() != separator) result += separator;
    result.append(name);
    return result;
}

bool on_diskette(std::string_view path) {
    if (!has_drive(path)) return false;
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    return drive == 'a' || drive == 'b';
}

void ask_installation_directory(std::string& value) {
    print_heading("Installation Directory");
    // The default is written in capitals and passes through held_path() as well, so it is offered
    // as c:\zaf. A path typed after a refusal is not confirmed here but with the whole selection.
    value = held_path(is_complete_path(value) ? std::string_view(value) : kDefaultInstallation);
    if (ask_yes_no("Do you wish to install ZAFKOR on \"" + value + "\"")) return;
    say("\n");
    value = ask_complete_path("Please enter the target disk & directory >>> ",
                              "\nYou must enter the complete drive and directory path\n\n");
}

void ask_data_directory(std::string& value, const std::string& installation) {
    print_heading("Data Directory Path");
    if (!is_complete_path(value))
        value = join_path(installation, is_native(installation) ? kNativeDataSubdirectory : kDataSubdirectory);
    // For c:\zaf the default becomes c:\zaf\zafkor\data. held_path() leaves a native path alone,
    // which is why the native subdirectory is spelled in lower case from the start.
    value = held_path(value);
    if (ask_yes_no("Do you wish to use Data Directory Path \"" + value + "\"")) return;
    say("\n");
    value = ask_complete_path("Please enter the datafile directory >>> ",
                              "\nYou must enter both drive and directory\n\n");
}

}  // namespace installer
