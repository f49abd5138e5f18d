// What the subcommands share: error texts, image files, data files.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "diag/memory.h"
#include "diag/sections.h"
#include "diag/write_message.h"
#include "files/datafile.h"
#include "forms/resource.h"
#include "link/transfer.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "radio/tables.h"
#include "shell/directory.h"
#include "zaftool.h"

namespace zaftool {

namespace {

constexpr const char* kModule = "zafkor\\\\zafkor";

bool is_colour_line(std::string_view line) {
    static constexpr std::string_view names[] = {"BLACK", "RED", "GREEN", "YELLOW", "BLUE", "MAGENTA", "CYAN",
                                                 "WHITE"};
    for (std::string_view n : names) {
        if (line == n) return true;
        if (line.size() == n.size() + 11 && line.substr(0, n.size()) == n &&
            line.substr(n.size()) == "_BACKGROUND") {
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
        if (l.size() > wanted.size() && std::isdigit(static_cast<unsigned char>(l[wanted.size()]))) continue;
        if (i + 1 >= lines.size()) return {};
        if (lines[i + 1] == "BEEP") return i + 2 < lines.size() ? std::string(lines[i + 2]) : std::string();
        std::string text;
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
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string error_text(int number, std::span<const std::string> fills) {
    std::string path;
    TrackedBlock block;
    std::string text;
    if (mmi_load_error_file(kModule, path, block) == 0 && block) {
        std::string_view file(reinterpret_cast<const char*>(block.data()), block.size());
        std::size_t end = file.find(static_cast<char>(RESOURCE_END));
        text = platform::cp437_to_utf8(section_text(file.substr(0, end), number));
    }
    if (text.empty()) {
        // Straight from the system directory when the loader finds nothing.
        std::string dir;
        mmi_get_directory(DIR_SYSTEM, dir);
        if (auto native = platform::native_path(dir + "zafkor\\error\\zafkor.e")) {
            auto found = platform::find_path_nocase(*native);
            std::ifstream in(found ? *found : *native, std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            text = section_text(content, number);
        }
    }
    text = without_extra_blanks(section_substitute(text, fills));
    return text.empty() ? "no text for this error in the error file" : text;
}

int fail(int number, std::span<const std::string> fills) {
    std::fprintf(stderr, "zaftool: error %03d: %s\n", number, error_text(number, fills).c_str());
    return kExitFailure;
}

int usage_error(std::string_view command, std::string_view message) {
    std::fprintf(stderr, "zaftool: %.*s\n", static_cast<int>(message.size()), message.data());
    for (const Subcommand& c : subcommands()) {
        if (c.name == command) {
            std::fprintf(stderr, "usage: zaftool %.*s %.*s\n", static_cast<int>(c.name.size()),
                         c.name.data(), static_cast<int>(c.usage.size()), c.usage.data());
        }
    }
    return kExitUsage;
}

bool parse_hex_dump(std::string_view text, Image& image) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
            if (++digits > 2) return false;
            char d = text[i++];
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(d))
                                                            ? d - '0'
                                                            : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10);
        }
        if (digits == 0) return false;  // a character that belongs to no value
        if (count >= image.size()) return false;
        image[count++] = static_cast<std::uint8_t>(value);
    }
    return count == image.size();
}

std::string hex_dump(std::span<const std::uint8_t, kImageSize> image) {
    std::string out;
    char cell[8];
    for (std::size_t i = 0; i < image.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%2x ", image[i]);
        out += cell;
        if ((i + 1) % 16 == 0) out += "\r\n";
    }
    return out;
}

namespace {
std::optional<std::string> read_whole(const std::string& path) {
    auto native = platform::native_path(path);
    if (!native) return std::nullopt;
    auto found = platform::find_path_nocase(*native);
    std::string file = found ? *found : *native;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // An image or its dump is small; anything far larger is neither.
    if (st.st_size > 64 * 1024) return std::string(64 * 1024 + 1, '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

int read_image_file(const std::string& path, Image& image) {
    auto bytes = read_whole(path);
    if (!bytes) return kErrFile;
    if (bytes->size() == image.size()) {
        std::copy(bytes->begin(), bytes->end(), image.begin());
        return 0;
    }
    return parse_hex_dump(*bytes, image) ? 0 : kErrImageForm;
}

namespace {
// The host file a path of the command line names: an existing one matched
// without regard to case, else its native form.
std::optional<std::string> host_file(const std::string& path) {
    auto native = platform::native_path(path);
    if (!native || native->empty()) return std::nullopt;
    if (auto found = platform::find_path_nocase(*native)) return found;
    return native;
}
}  // namespace

int write_file(const std::string& path, std::string_view bytes) {
    const auto target = host_file(path);
    if (!target) return kErrFile;
    return write_msg::message_for(platform::write_file_atomically(*target, bytes), kErrFile);
}

int refuse_output_onto_input(const std::string& input, const std::string& output) {
    const auto in = host_file(input);
    const auto out = host_file(output);
    if (in && out && platform::same_file(*in, *out)) return write_msg::kSameAsInput;
    return 0;
}

int load_data_file(const std::string& path) {
    // A file without the fixed parameter block is no data file at all; the
    // programmer would take it as one that changes nothing.
    auto bytes = read_whole(path);
    if (!bytes) return kErrFile;
    if (bytes->find("@B") == std::string::npos) return kErrNoDataFile;
    radio_data_defaults();
    int result = data_file_read(path);
    if (result != 0) radio_data_defaults();
    return result;
}

int load_image(const Image& image) {
    int result = radio_image_decode(1, image);
    if (result != 0) radio_data_defaults();
    return result;
}

int model_check() { return radio_within_model(radio_data()) ? 0 : kErrModel; }

}  // namespace zaftool
