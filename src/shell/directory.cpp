/*
 * Builds and serves the four-entry directory table that tells the rest of the program where its
 * resources, logs and data files lie. The build settles the system directory first, from SYSTEM or
 * from the place of the running executable, because the defaults and the patterns of the other
 * entries are derived from it. Later reads and writes go through bounds-checked accessors on the
 * same static table, so the table must be built before its entries mean anything.
 */
#include "shell/directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/env.h"
#include "shell/hooks.h"

namespace {

// Indexed by the DIR_ constants. Entries are empty strings until the build or a put fills them,
// and every write passes through cut().
std::array<std::string, 4> table;

void no_directory(const char* operation, int index) {
    if (auto report = mmi_shell_hooks().internal_error)
        report(std::string(operation) + ": no directory " + std::to_string(index));
}

// A drive letter with a colon or a backslash anywhere is enough: "C:/x" and "a\b" are DOS form,
// "/a/b" and "1:x" are not.
bool is_dos_form(std::string_view value) {
    const bool drive = value.size() >= 2 && value[1] == ':' && std::isalpha(static_cast<unsigned char>(value[0]));
    return drive || value.find('\\') != std::string_view::npos;
}

std::string cut(std::string value) {
    if (value.size() > DIRECTORY_MAX) value.resize(DIRECTORY_MAX);
    return value;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// readlink writes no end mark, so the string is built from the returned length. An empty result
// means the path could not be read.
std::string executable_path() {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// An unset or empty HOME falls back to the password entry of the real user id; with neither the
// result is empty.
std::string home_directory() {
    if (auto home = platform::get_env("HOME"); home && !home->empty()) return *home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// A variable set to an empty value counts as not set, as "set NAME=" removes
// it on DOS.
std::optional<std::string> variable(const char* name) {
    auto value = platform::get_env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Errors are dropped on purpose of the signature: the caller gets no sign that the directory is
// absent.
void make_directories(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

}  // namespace

// An empty value becomes "/", as it is not in DOS form; "C:" becomes "C:\" and "/a" becomes "/a/".
std::string mmi_with_separator(std::string value) {
    if (value.empty() || (value.back() != '\\' && value.back() != '/')) value += is_dos_form(value) ? '\\' : '/';
    return value;
}

// One pass from left to right, and inserted text is not scanned again: "%%s" gives "%s", and a '%'
// inside the system path stays as it is.
std::string mmi_expand_directory_pattern(std::string_view pattern, std::string_view system) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                result.append(system);
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                result += '%';
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

std::string mmi_resource_directory_for(std::string_view program) {
    namespace fs = std::filesystem;
    if (program.empty()) return mmi_with_separator(ZAF_INSTALL_RESOURCES);
    const fs::path bin = fs::path(program).parent_path();
    const fs::path prefix = bin.parent_path();
    std::error_code ec;
    // The layout CFG__KOR installs: the resource tree beside the programs. Asked
    // first, so that a kit installed in a directory that happens to hold a
    // build tree's CMakeCache.txt still uses its own resources.
    if (is_directory((bin / "mmi").string()) && is_directory((bin / "zafkor").string()))
        return mmi_with_separator(bin.string());
    // A build tree holds CMakeCache.txt above bin/: its resources are in the source tree.
    if (fs::exists(prefix / "CMakeCache.txt", ec) && is_directory(ZAF_SOURCE_RESOURCES))
        return mmi_with_separator(ZAF_SOURCE_RESOURCES);
    // For /opt/k/bin/prog the prefix is /opt/k, which gives /opt/k/share/zafkor.
    const std::string installed = (prefix / "share" / "zafkor").string();
    if (is_directory(installed)) return mmi_with_separator(installed);
    // A copy of the program alone: the resources of the configured prefix, else
    // the place it should have had them, which the caller reports as missing.
    if (is_directory(ZAF_INSTALL_RESOURCES)) return mmi_with_separator(ZAF_INSTALL_RESOURCES);
    return mmi_with_separator(installed);
}

std::string mmi_builtin_resource_directory() { return mmi_resource_directory_for(executable_path()); }

// Compares path texts, which works because both sides derive from the same executable path. An
// unknown path counts as shared.
bool mmi_builtin_resources_are_shared() {
    const std::string exe = executable_path();
    if (exe.empty()) return true;
    const std::string own = mmi_with_separator(std::filesystem::path(exe).parent_path().string());
    return mmi_builtin_resource_directory() != own;
}

std::string mmi_user_directory() {
    const std::string home = home_directory();
    if (home.empty()) return {};
    return mmi_with_separator(home + "/.local/share/zafkor");
}

int mmi_get_directory(int index, std::string& buffer) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        no_directory("mmi_get_directory", index);
        buffer.clear();
        return 1;
    }
    buffer = cut(table[static_cast<std::size_t>(index)]);
    return 0;
}

// Stores the path as given apart from the length limit: no separator is added and no pattern is
// expanded here.
int mmi_put_directory(int index, std::string_view path) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        no_directory("mmi_put_directory", index);
        return 1;
    }
    table[static_cast<std::size_t>(index)] = cut(std::string(path));
    return 0;
}

// The user directory stays empty when SYSTEM is set or no home is found; WORKING and DATAFILE then
// default to places under the system directory.
void mmi_build_directory_table() {
    const auto system_value = variable("SYSTEM");
    std::string system;
    std::string user;
    if (system_value) {
        system = mmi_with_separator(*system_value);
    } else {
        system = mmi_builtin_resource_directory();
        user = mmi_user_directory();
    }
    table[DIR_SYSTEM] = cut(system);

    const bool dos = is_dos_form(system);
    const char* names[] = {nullptr, "INTERACT", "WORKING", "DATAFILE"};
    for (int index = DIR_INTERACT; index <= DIR_DATAFILE; ++index) {
        std::string entry;
        if (auto value = variable(names[index])) {
            // The system path already ends with its separator, so with /a/ the pattern "%slog"
            // gives "/a/log/".
            entry = mmi_with_separator(mmi_expand_directory_pattern(*value, system));
        } else if (index == DIR_INTERACT) {
            entry = system;
        } else if (!user.empty()) {
            // A bare start: logs and data files go to the user's own directory.
            entry = index == DIR_WORKING ? user : user + "data/";
            // Only these defaults are created; a directory named in the environment is taken as it
            // stands.
            make_directories(entry);
        } else if (index == DIR_WORKING) {
            entry = mmi_expand_directory_pattern("%s", system);
        } else {
            // The separators follow the form of the system path: "C:\Z\" gives
            // "C:\Z\zafmav\data\".
            entry = mmi_expand_directory_pattern(dos ? "%szafmav\\data\\" : "%szafmav/data/", system);
        }
        table[static_cast<std::size_t>(index)] = cut(std::move(entry));
    }
}
