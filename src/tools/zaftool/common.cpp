// What the subcommands share: error texts, the command line, image files
// and data files.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

#include "diag/memory.h"
#include "diag/sections.h"
#include "diag/write_message.h"
#include "files/datafile.h"
#include "forms/resource.h"
#include "link/transfer.h"
#include "platform/cp437.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "radio/differences.h"
#include "shell/directory.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// Turns error numbers into printed messages, parses the subcommands' command lines and moves files
// in and out of the one shared radio data set. section_text cuts a message out of the error file;
// error_text changes it from code page 437 to UTF-8 and fills it in; fail or fail_file prints and
// remembers it. Paths go through host_file before read_input or write_file uses them. The loading
// functions return 0 or an error number, and put the data set back to its defaults when decoding
// an image or parsing a data file fails. model_check looks at the shared set, so it belongs after
// a load.
constexpr const char* kModule = "zafkor\\\\zafkor";

bool is_colour_line(std::string_view line) {
    static constexpr std::string_view names[] = {"BLACK", "RED", "GREEN", "YELLOW", "BLUE", "MAGENTA", "CYAN", "WHITE"};
    for (std::string_view n : names) {
        if (line == n) return true;
        // The 11 is the length of "_BACKGROUND", so name and suffix must fill the line exactly:
        // "RED_BACKGROUND" is 3 + 11 = 14 characters and matches, while "RED ALERT" stays message
        // text.
        if (line.size() == n.size() + 11 && line.substr(0, n.size()) == n && line.substr(n.size()) == "_BACKGROUND") {
            return true;
        }
    }
    return false;
}

// Section `number` of a section file: its text lines (the header dropped,
// colour lines passed over) joined by blanks; empty when there is none.
std::string section_text(std::string_view file, int number) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        // CR LF counts as one line end, and so does either character alone. Blank lines stay in
        // the list, because the header is found by its position right after the "@" line.
        std::size_t end = file.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = file.size();
        lines.push_back(file.substr(pos, end - pos));
        pos = end;
        if (pos < file.size() && file[pos] == '\r') ++pos;
        if (pos < file.size() && file[pos] == '\n') ++pos;
    }
    const std::string wanted = "@" + std::to_string(number);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        if (l.substr(0, wanted.size()) != wanted) continue;
        // Without this test a search for 32 would stop at "@321", which begins with the same
        // characters.
        if (l.size() > wanted.size() && std::isdigit(static_cast<unsigned char>(l[wanted.size()]))) continue;
        if (i + 1 >= lines.size()) return {};
        // With BEEP in the header's place the message is the single next line, returned as it
        // stands, without trimming.
        if (lines[i + 1] == "BEEP") return i + 2 < lines.size() ? std::string(lines[i + 2]) : std::string();
        std::string text;
        // Starting at i + 2 skips the header. The next line that begins with "@" ends the section,
        // so no line of a message may begin with that sign.
        for (std::size_t k = i + 2; k < lines.size() && (lines[k].empty() || lines[k][0] != '@'); ++k) {
            std::string_view t = lines[k];
            while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
            while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
            if (t.empty() || is_colour_line(t)) continue;
            if (!text.empty()) text += ' ';
            text += t;
        }
        if (text.empty()) {  // a section of a header only
            std::string_view h = lines[i + 1];
            while (!h.empty() && h.front() == ' ') h.remove_prefix(1);
            while (!h.empty() && h.back() == ' ') h.remove_suffix(1);
            text = h;
        }
        return text;
    }
    return {};
}

// A text with every run of blanks made one and none at either end: what a
// placeholder filled with nothing leaves behind.
std::string without_extra_blanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A blank is kept only after some other character: " a  b " becomes "a b " here and loses
        // its last blank below. Tabs are left alone.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The error file as the programmer finds it, else straight from the system
// directory; empty when there is none.
std::string error_file_content() {
    std::string path;
    TrackedBlock block;
    if (mmi_load_error_file(kModule, path, block) == 0 && block) {
        // The view points into the block, so the text is copied out before the block goes out of
        // scope. It ends before RESOURCE_END; when that mark is absent, find gives npos and the
        // whole block is taken.
        std::string_view file(reinterpret_cast<const char*>(block.data()), block.size());
        return std::string(file.substr(0, file.find(static_cast<char>(RESOURCE_END))));
    }
    // Not on the search list (INTERACT names other directories): the one
    // under the system directory.
    std::string dir;
    mmi_get_directory(DIR_SYSTEM, dir);
    if (auto native = platform::native_path(dir + "zafkor\\error\\zafkor.e")) {
        if (auto found = platform::find_path_nocase(*native)) {
            std::ifstream in(*found, std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // error_text converts from code page 437 whichever way the text came, so the UTF-8
            // file on disk is brought into that form first.
            return platform::utf8_to_cp437(content);
        }
    }
    return {};
}

std::string system_directory() {
    std::string dir;
    mmi_get_directory(DIR_SYSTEM, dir);
    return dir;
}

// The tool's own text for a fault of reading or writing a file named on the
// command line; empty for the other numbers.

std::string_view own_file_text(int number) {
    switch (number) {
        case kErrFileMissing: return "no such file";
        case kErrIsDirectory: return "is a directory, not a file";
        case kErrImageForm: return "is neither a 512-byte radio image nor a hex dump of one";
        case kErrNotDataFile: return "holds no radio data set: it is empty or another kind of file";
        case write_msg::kNotPermitted: return "cannot be written: the file or its directory is write-protected";
        case write_msg::kSameAsInput: return "would replace the file it is made from; name another output file";
        case write_msg::kDiskFull: return "was not written: the disk is full";
        case write_msg::kNoDirectory: return "cannot be written: its directory does not exist";
        default: return {};
    }
}

// For these numbers fail_file prints the error file's text alone, without file name or detail.
// Both ends of the range belong to it: 321 and 325 do, 320 and 326 do not.
bool is_band_file_error(int number) { return number == 309 || (number >= 321 && number <= 325); }

}  // namespace

// The conversion to UTF-8 comes before the filling in, so the fills are not converted and must be
// UTF-8 already. Blanks are tidied last, since an empty fill is what leaves them doubled. The
// result is never empty: a number without a section gets a sentence naming the directory searched.
std::string error_text(int number, std::span<const std::string> fills) {
    std::string text = platform::cp437_to_utf8(section_text(error_file_content(), number));
    text = without_extra_blanks(section_substitute(text, fills));
    if (!text.empty()) return text;
    const std::string dir = system_directory();
    return "no text for this number: the error file zafkor\\error\\zafkor.e under " +
           (dir.empty() ? std::string("SYSTEM") : dir) + " has none";
}

std::string admin_text_name(std::size_t index) { return radio_admin_text_name(index); }

namespace {
// A static inside a function is built at the first call, so it is ready even when used during the
// start-up of other statics.
std::string& failure_told() {
    static std::string text;
    return text;
}
}  // namespace

// The reference follows the latest note_failure, so copy the string to keep it. Usage errors do
// not show up here, because usage_error only prints.
const std::string& last_failure() { return failure_told(); }

void note_failure(std::string text) { failure_told() = std::move(text); }

// Returns kExitFailure in every case, so a caller can end with "return fail(...)". The number is
// padded to three digits, 7 giving "error 007: "; a longer one is cut by snprintf at the size of
// the buffer.
int fail(int number, std::span<const std::string> fills) {
    char head[16];
    std::snprintf(head, sizeof head, "error %03d: ", number);
    note_failure(head + error_text(number, fills));
    std::fprintf(stderr, "zaftool: %s\n", last_failure().c_str());
    return kExitFailure;
}

// The wording depends on the number. With kErrFile the detail is the whole reason; otherwise the
// tool's own text is preferred to the error file's, and a detail follows in brackets. A missing
// "a.zaf" thus ends in "a.zaf: no such file".
int fail_file(int number, const std::string& name, std::string_view detail) {
    if (is_band_file_error(number)) return fail(number);
    std::string text;
    if (number == kErrFile) {
        // Reading says why; a write that failed for no particular reason
        // comes without.
        text = detail.empty() ? "cannot be written" : std::string(detail);
    } else {
        const std::string_view own = own_file_text(number);
        text = own.empty() ? error_text(number) : std::string(own);
        if (!detail.empty()) text += " (" + std::string(detail) + ")";
    }
    char head[16];
    std::snprintf(head, sizeof head, "error %03d: ", number);
    note_failure(head + name + ": " + text);
    std::fprintf(stderr, "zaftool: %s\n", last_failure().c_str());
    return kExitFailure;
}

std::string usage_line(const Subcommand& command) {
    std::string line = "usage: zaftool " + std::string(command.name);
    if (!command.usage.empty()) line += " " + std::string(command.usage);
    return line;
}

int usage_error(std::string_view command, std::string_view message) {
    // The precision is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "zaftool: %.*s\n", static_cast<int>(message.size()), message.data());
    for (const Subcommand& c : subcommands())
        if (c.name == command) std::fprintf(stderr, "%s\n", usage_line(c).c_str());
    return kExitUsage;
}

bool CommandLine::has(std::string_view name) const {
    for (const auto& [option, value] : options)
        if (option == name) return true;
    return false;
}

// The last occurrence wins when an option is repeated. An option that takes no value is stored
// with an empty one, so it gives an empty string here, not nullopt.
std::optional<std::string> CommandLine::value(std::string_view name) const {
    std::optional<std::string> found;
    for (const auto& [option, value] : options)
        if (option == name) found = value;
    return found;
}

// Returns the refusal, or an empty string on success. Results are appended to `out`, so it should
// start out empty, and after a refusal it holds what was parsed up to there.
std::string parse_command_line(Args args, std::span<const OptionDef> known_options, CommandLine& out) {
    bool operands_only = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "-" alone is an operand (a file of that name), as is all after "--".
        if (operands_only || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            operands_only = true;
            continue;
        }
        const OptionDef* known = nullptr;
        for (const OptionDef& o : known_options)
            if (o.name == a) known = &o;
        if (!known) return "unknown option " + a;
        if (!known->takes_value) {
            out.options.emplace_back(a, "");
        } else if (i + 1 >= args.size() || args[i + 1].empty()) {
            return a + " needs a value";
        } else {
            // The next argument is taken whatever it looks like, and skipped by the loop:
            // "--identity --hex" makes "--hex" the value, which parse_identity then refuses for
            // its length.
            out.options.emplace_back(a, args[++i]);
        }
    }
    return {};
}

std::optional<long> parse_identity(const std::string& text) {
    // At most two characters keep the sum below at 99 or less, so it cannot overflow. "07" gives
    // 7; a sign or a blank fails the digit test.
    if (text.empty() || text.size() > 2) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= static_cast<long>(kMaxDecoderIds)) return std::nullopt;
    return value;
}

namespace {
// The host file a path of the command line names: an existing one matched
// without regard to case, else its native form.
std::optional<std::string> host_file(const std::string& path) {
    auto native = platform::native_path(path);
    if (!native || native->empty()) return std::nullopt;
    if (auto found = platform::find_path_nocase(*native)) return found;
    // A file still to be created has no match, so its native form is returned for write_file to
    // use.
    return native;
}
}  // namespace

// Returns 0 or an error number. `detail` is filled only along with kErrFile and cleared at the
// start, so a caller may use one string for several reads.
int read_input(const std::string& path, std::string& bytes, std::string& detail) {
    detail.clear();
    const auto file = host_file(path);
    if (!file) return kErrFileMissing;
    struct stat st {};
    // The kind of file is settled before opening, since opening a pipe could wait for a writer and
    // a directory deserves its own message. ENOTDIR means that a part of the path is a file, so
    // nothing can exist below it.
    if (::stat(file->c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return kErrFileMissing;
        detail = std::string("cannot be read: ") + std::strerror(errno);
        return kErrFile;
    }
    if (S_ISDIR(st.st_mode)) return kErrIsDirectory;
    if (!S_ISREG(st.st_mode)) {
        detail = "is not a regular file";
        return kErrFile;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        detail = std::string("cannot be read: ") + std::strerror(errno);
        return kErrFile;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        detail = "cannot be read: read error";
        return kErrFile;
    }
    return 0;
}

int read_image_file(const std::string& path, Image& image, std::string& detail) {
    std::string bytes;
    if (int err = read_input(path, bytes, detail)) return err;
    return image_from_bytes(bytes, image) ? 0 : kErrImageForm;
}

int write_file(const std::string& path, std::string_view bytes) {
    const auto target = host_file(path);
    // kErrFile travels without a detail here, which fail_file words as "cannot be written".
    if (!target) return kErrFile;
    return write_msg::message_for(platform::write_file_atomically(*target, bytes), kErrFile);
}

// Call this before anything is written. Names differing only in case can lead to the same existing
// file and are then refused. A path that cannot be resolved passes, leaving the read or the write
// to report it.
int refuse_output_onto_input(const std::string& input, const std::string& output) {
    const auto in = host_file(input);
    const auto out = host_file(output);
    if (in && out && platform::same_file(*in, *out)) return write_msg::kSameAsInput;
    return 0;
}

int load_data_file(const std::string& path) {
    // The file is looked at first, so that a missing file, a directory and
    // an unreadable file are told apart; the reading itself is the
    // programmer's, with no limit on the length.
    std::string bytes, detail;
    if (int err = read_input(path, bytes, detail)) return err;
    radio_data_defaults();
    int result = data_file_read(path);
    // A failed read may have filled part of the set, so the defaults are restored.
    if (result != 0) radio_data_defaults();
    return result;
}

int load_image(const Image& image) {
    int result = radio_image_decode(1, image);
    if (result != 0) radio_data_defaults();
    return result;
}

// Judges whatever the shared data set holds at the moment, so a load must have succeeded first.
int model_check() { return radio_within_model(radio_data()) ? 0 : kErrModel; }

// Empty when the directory exists; otherwise a sentence with the cause and the advice. The
// contents of the directory are not examined.
std::string system_directory_problem() {
    const std::string dir = system_directory();
    // An empty SYSTEM counts as unset, which picks the wording about the built-in directory.
    const bool set = platform::get_env("SYSTEM").value_or("") != "";
    const std::string what = set ? "SYSTEM names " + dir : "the built-in resource directory " + dir;
    const std::string advice = set ? "; set SYSTEM to the package's resource directory, or unset it to use the "
                                     "built-in resources"
                                   : "; install the package again, or set SYSTEM to its resource directory";
    const auto native = platform::native_path(dir);
    if (!native) return what + ", which is on a drive that is not mapped" + advice;
    const auto found = platform::find_path_nocase(*native);
    struct stat st {};
    if (!found || ::stat(found->c_str(), &st) != 0) return what + ", which does not exist" + advice;
    if (!S_ISDIR(st.st_mode)) return what + ", which is not a directory" + advice;
    return {};
}

}  // namespace zaftool
