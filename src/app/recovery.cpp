/*
 * Saves the radio data set under a recovery name and finds that file again at the next start. The
 * two runs are linked only by the log: recovery_keep_data_set writes a line holding
 * kRecoveryLogLine, and recovery_file_of_last_run searches for the same text, so the log must be
 * read before it is deleted. recovery_notice then turns the path found into a text for the title
 * line.
 */
#include "app/recovery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "files/datafile.h"
#include "files/disk.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "screen/kit.h"
#include "shell/debuglog.h"
#include "shell/directory.h"
#include "shell/flags.h"

namespace {

constexpr const char* kRecoveryName = "RECOVER.ZAF";
constexpr const char* kRecoveryStem = "RECOVER";
constexpr int kRecoveryFiles = 10;
constexpr const char* kRecoveryLogLine = "Unsaved data set kept in ";
constexpr std::size_t kTitleLength = 80;
// Texts of "zafkor\\\\misc": %0 the file as listed, or its path.
constexpr int kTextKeptAsListed = 1112;
constexpr int kTextKeptElsewhere = 1120;

std::string directory_of(int index) {
    std::string directory;
    mmi_get_directory(index, directory);
    return directory;
}

// Whether the file of `path` is there, in any letter case.
bool taken(const std::string& path) { return platform::find_path_nocase(path).has_value(); }

std::filesystem::file_time_type written_at(const std::string& path) {
    const auto found = platform::find_path_nocase(path);
    std::error_code error;
    const auto written = found ? std::filesystem::last_write_time(*found, error) : std::filesystem::file_time_type{};
    // A file whose time cannot be read counts as the oldest, so it is the first to be replaced.
    return error ? std::filesystem::file_time_type::min() : written;
}

// Sets debug_logging for this one call and then restores it, so the line does not depend on the
// run's logging option. The text goes through "%s" because a path may hold a percent sign.
void log_always(const std::string& line) {
    RunFlags& flags = mmi_run_flags();
    const int saved = flags.debug_logging;
    flags.debug_logging = 1;
    mmi_log("%s", line.c_str());
    flags.debug_logging = saved;
}

// Text `number` of "zafkor\\\\misc" with %0 standing for `shown`; a `shown`
// that makes it longer than the title line loses its beginning.
std::string fitted(int number, const std::string& shown) {
    std::string notice = kit::misc_text(number, {shown});
    if (notice.size() > kTitleLength) {
        // The 3 makes room for the dots: a notice of 90 with a path of 40 cuts 90 - 80 + 3 = 13,
        // and 50 + 3 + 27 is 80 again. The cut stops at the path's length, since substr throws
        // beyond it.
        const std::size_t cut = std::min(shown.size(), notice.size() - kTitleLength + 3);
        notice = kit::misc_text(number, {"..." + shown.substr(cut)});
    }
    return notice;
}

}  // namespace

std::string recovery_file_path(const std::string& directory) {
    std::string oldest;
    auto oldest_time = std::filesystem::file_time_type::max();
    for (int n = 0; n < kRecoveryFiles; ++n) {
        const std::string path = directory +
                                 (n == 0 ? std::string(kRecoveryName)
                                         : std::string(kRecoveryStem) + std::to_string(n) + kDataFileExtension);
        if (!taken(path)) return path;
        const auto written = written_at(path);
        // The strict comparison keeps the lower number when two files have the same time.
        if (written < oldest_time) {
            oldest_time = written;
            oldest = path;
        }
    }
    return oldest.empty() ? directory + kRecoveryName : oldest;
}

void recovery_keep_data_set() {
    std::string path = recovery_file_path(directory_of(DIR_DATAFILE));
    int error = data_file_write(path);
    if (error != 0) {
        const std::string refused = path;
        path = recovery_file_path(directory_of(DIR_WORKING));
        const int again = data_file_write(path);
        if (again != 0) {
            log_always("Unsaved data set lost: " + refused + " and " + path + " could not be written (error " +
                       std::to_string(error) + ", " + std::to_string(again) + ")");
            // This message lacks kRecoveryLogLine, so the next start announces no file.
            return;
        }
    }
    log_always(kRecoveryLogLine + path);
}

std::string recovery_file_of_last_run() {
    std::string log;
    if (mmi_log_path(log) != 0) return {};
    std::FILE* file = std::fopen(log.c_str(), "r");
    if (!file) return {};
    std::string found;
    char line[1024];
    // Reads on after a match, so the last such line in the log wins.
    while (std::fgets(line, sizeof line, file)) {
        const std::string text(line);
        const std::size_t at = text.find(kRecoveryLogLine);
        if (at == std::string::npos) continue;
        // Takes what follows the phrase, wherever it stands in the line.
        found = text.substr(at + std::string_view(kRecoveryLogLine).size());
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
    }
    std::fclose(file);
    return found;
}

std::string recovery_notice(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    // Keeps the separator, as the entries of the directory table end in one. A bare file name
    // gives an empty directory and is shown as it is.
    const std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    if (!directory.empty() && same_data_file(directory, directory_of(DIR_DATAFILE))) {
        // The name as the list shows it, in the letter case of the disk.
        return fitted(kTextKeptAsListed, existing_name(path));
    }
    return fitted(kTextKeptElsewhere, path);
}
