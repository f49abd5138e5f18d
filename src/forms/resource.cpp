// Resource names and the loaders of frame, error, help, message and text
// files. A name is library\directory\name; a file is found by walking the
// INTERACT search list and read whole into one tracked block, converted from
// UTF-8 to CP437 and ended by the terminator byte 0xFF.
#include "forms/resource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/paths.h"
#include "shell/directory.h"
#include "shell/hooks.h"

namespace {

// Longer than a whole name may be, because a name starting with + is added to the current
// directory: the joined directory can pass 64 characters.
constexpr std::size_t DIRECTORY_PART_MAX = 144;
constexpr std::size_t BASE_MAX = 64;
// A file of this length or more is refused, so the largest accepted has 65534 bytes. The length is
// taken before the conversion to CP437.
constexpr long RESOURCE_SIZE_LIMIT = 65535;
constexpr unsigned char CTRL_Z = 0x1A;

// The word follows the library without a separator, so it carries its own leading backslash. The
// flag decides whether a failed load is tried again with the fall-back name.
struct Kind {
    const char* word;
    const char* extension;
    bool fall_back;
};
constexpr Kind FRAMES{"\\frames", ".f", false};
constexpr Kind ERRORS{"\\error", ".e", true};
constexpr Kind HELP{"\\help", ".hlp", true};
constexpr Kind MESSAGES{"\\message", ".m", true};
constexpr Kind TEXTS{"\\text", ".txt", false};
constexpr std::string_view FALL_BACK_NAME = "start\\none";

struct Current {
    std::string library;
    std::string directory;
};
// One instance for the whole program, built on first use. Each load changes it, and names without
// a library are completed from it.
Current& current() {
    static Current c;
    return c;
}

std::string cut(std::string_view text, std::size_t max) {
    return std::string(text.substr(0, std::min(text.size(), max)));
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which
    // characters above 127 can have.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_native(std::string_view directory) { return !directory.empty() && directory[0] == '/'; }

// The elements of the search list. An empty element (two semicolons in a
// row, or a semicolon at either end) names no directory and is passed over.
std::vector<std::string> search_list() {
    // The list is fetched anew at each load. For example, "a;;b\" gives "a\" and "b\"; an empty
    // list gives no elements, so the load then fails with 1.
    std::string list;
    mmi_get_directory(DIR_INTERACT, list);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string element = list.substr(start, end - start);
        if (!element.empty()) {
            // Native directories of the table end with a slash already.
            char last = element.back();
            if (last != '\\' && last != '/') element += '\\';
            out.push_back(std::move(element));
        }
        start = end + 1;
    }
    return out;
}

// Reads the open file whole. Returns nullopt when it cannot be read.
std::optional<std::string> read_whole(std::FILE* file, bool& too_long) {
    too_long = false;
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    // Tested before the buffer is allocated. The separate flag lets the caller tell this case from
    // a read error, as both return nullopt.
    if (length >= RESOURCE_SIZE_LIMIT) {
        too_long = true;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // A short read counts as a failure, so a partly read file is never passed on.
    std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    if (got != bytes.size()) return std::nullopt;
    return bytes;
}

int load_resource(std::string_view name, const Kind& kind, std::string& path, TrackedBlock& block) {
    std::string library, directory, base;
    mmi_split_name(name, library, directory, base);
    mmi_put_current_library(library);
    mmi_put_current_directory(directory);

    for (const std::string& search : search_list()) {
        std::string file = search + library + kind.word;
        if (!directory.empty()) file += "\\" + directory;
        file += "\\" + base + kind.extension;
        // A native search directory gets native separators throughout.
        if (is_native(search)) std::replace(file.begin(), file.end(), '\\', '/');
        path = file;

        std::optional<std::string> found = platform::find_path_nocase(file);
        if (!found) continue;
        std::FILE* handle = std::fopen(found->c_str(), "rb");
        if (!handle) continue;
        // A directory opens too on this system, but holds no resource.
        struct stat st;
        if (::fstat(::fileno(handle), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(handle);
            continue;
        }
        path = *found;

        bool too_long = false;
        std::optional<std::string> bytes = read_whole(handle, too_long);
        std::fclose(handle);
        if (too_long) {
            // Ends the program outside debug mode; in debug mode the load
            // gives no block.
            mmi_report_system_error(0, 1, 34);
            return 1;
        }
        if (!bytes) continue;

        std::string text = platform::utf8_to_cp437(*bytes);
        if (!text.empty() && static_cast<unsigned char>(text.back()) == CTRL_Z) text.pop_back();
        TrackedBlock loaded(text.size() + 1);
        std::copy(text.begin(), text.end(), loaded.data());
        loaded.data()[text.size()] = RESOURCE_END;
        block = std::move(loaded);
        return 0;
    }
    return 1;
}

int load_with_fall_back(std::string_view name, const Kind& kind, std::string& path, TrackedBlock& block) {
    if (load_resource(name, kind, path, block) == 0) return 0;
    if (!kind.fall_back) return 1;
    return load_resource(FALL_BACK_NAME, kind, path, block);
}

}  // namespace

int mmi_load_frame(std::string_view name, std::string& path, TrackedBlock& block) {
    return load_with_fall_back(name, FRAMES, path, block);
}

int mmi_load_error_file(std::string_view name, std::string& path, TrackedBlock& block) {
    return load_with_fall_back(name, ERRORS, path, block);
}

int mmi_load_help_file(std::string_view name, std::string& path, TrackedBlock& block) {
    return load_with_fall_back(name, HELP, path, block);
}

int mmi_load_message_file(std::string_view name, std::string& path, TrackedBlock& block) {
    return load_with_fall_back(name, MESSAGES, path, block);
}

int mmi_load_text_file(std::string_view name, std::string& path, TrackedBlock& block) {
    return load_with_fall_back(name, TEXTS, path, block);
}

int mmi_split_name(std::string_view full_name, std::string& library, std::string& directory, std::string& base) {
    std::string_view name = full_name.substr(0, std::min(full_name.size(), NAME_MAX_LENGTH));
    const Current& cur = current();
    std::string lib, dir, nm;
    if (!name.empty() && name[0] == '+' && name.find('\\', 1) != std::string_view::npos) {
        std::string_view rest = name.substr(1);
        std::size_t last = rest.rfind('\\');
        lib = cur.library;
        dir = cur.directory;
        if (!dir.empty()) dir += '\\';
        dir += rest.substr(0, last);
        nm = rest.substr(last + 1);
    } else {
        if (!name.empty() && name[0] == '+') name.remove_prefix(1);
        std::size_t first = name.find('\\');
        if (first != std::string_view::npos) {
            lib = name.substr(0, first);
            std::string_view rest = name.substr(first + 1);
            std::size_t last = rest.rfind('\\');
            if (last != std::string_view::npos) {
                dir = rest.substr(0, last);
                nm = rest.substr(last + 1);
            } else {
                nm = rest;
            }
        } else {
            lib = cur.library;
            dir = cur.directory;
            nm = name;
        }
    }
    library = cut(lib, LIBRARY_MAX);
    directory = cut(dir, DIRECTORY_PART_MAX);
    base = cut(nm, BASE_MAX);
    return 0;
}

int mmi_make_name(std::string_view library, std::string_view directory, std::string_view base, std::string& name) {
    std::string joined(library);
    joined += '\\';
    if (!directory.empty()) {
        joined += directory;
        joined += '\\';
    }
    joined += base;
    name = cut(joined, NAME_MAX_LENGTH);
    return 0;
}

// Lowers the caller's name in place as well. The three reserved words pass through without a
// library; other names are completed from the current library and directory, so the same short
// name can give different results after another load.
int mmi_canonical_name(std::string& name, std::string& result) {
    name = lower(name);
    if (name == "return" || name == "exit" || name == "none") {
        result = name;
        return 0;
    }
    std::string library, directory, base;
    mmi_split_name(name, library, directory, base);
    return mmi_make_name(library, directory, base, result);
}

const std::string& mmi_get_current_library() { return current().library; }

const std::string& mmi_get_current_directory() { return current().directory; }

void mmi_put_current_library(std::string_view library) { current().library = lower(cut(library, LIBRARY_MAX)); }

void mmi_put_current_directory(std::string_view directory) {
    current().directory = lower(cut(directory, DIRECTORY_PART_MAX));
}
