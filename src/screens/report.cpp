// The report: the twelve sections in their order under their conditions,
// with the cancel test before each, on the pages of report_pages.cpp by the
// writers of report_sections.cpp; the filling of templates, the program's
// texts and files for the report, and the sinks.
#include "screens/report.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "diag/memory.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "radio/radio_data.h"
#include "screen/message.h"
#include "screens/report_pages.h"
#include "screens/report_sections.h"
#include "shell/directory.h"

namespace report {

// Sections are chosen from the data set once, before the first page is begun, and run strictly in
// table order. Whether all of them run or the cancel test ends the loop, finish() still follows:
// it closes the last page, sends the last form feed and gives the outcome to return.
Outcome print_report(Sink& sink, const Hooks& hooks) {
    const RadioData& d = radio_data();
    const struct {
        bool when;
        void (*write)(Pages&);
    } sections[] = {
        {true, write_admin},
        {true, write_primary},
        {true, write_user},
        {true, write_speaker},
        {d.selcall_tone_count >= 16, write_tones},
        {decoder_signalling_present(d), write_decoder},
        {encoder_signalling_present(d), write_encoder},
        {d.channel_count != 0, write_channels},
        {signalling_of_some_channel(d), write_signalling},
        {some_scan_position(d), write_scanning},
        // The emergency settings print when the emergency screen holds them:
        // a key with the emergency function.
        {user_function_has(kUserFunctionSpecialTone), write_emergency},
        {d.decoder_id_count >= 2, write_identities},
    };
    Pages pages(sink, hooks);
    pages.begin();
    for (const auto& s : sections) {
        if (pages.cancelled()) break;
        if (s.when) s.write(pages);
    }
    return pages.finish();
}

// Overwrites the template in place, so columns after a placeholder keep their position. With
// value(12) giving "7", "Ch %12 on" becomes "Ch 7   on": the value is padded to "7  " and replaces
// "%12".
std::string fill_template(std::string_view templ, const std::function<std::string(int)>& value) {
    std::string out(templ);
    std::size_t at = 0;
    while (at < out.size()) {
        if (out[at] != '%' || at + 1 >= out.size() || !std::isdigit(static_cast<unsigned char>(out[at + 1]))) {
            ++at;
            continue;
        }
        int number = 0;
        // The cap keeps a long run of digits from overflowing int; the largest step is 100000 * 10
        // + 9.
        for (std::size_t j = at + 1; j < out.size() && std::isdigit(static_cast<unsigned char>(out[j])); ++j)
            number = std::min(number * 10 + (out[j] - '0'), 100000);
        std::string written = value(number);
        if (written.size() < 3) written.resize(3, ' ');
        const std::size_t room = out.size() - at;
        const std::size_t n = std::min(written.size(), room);
        out.replace(at, n, written, 0, n);
        // Going on behind the written text keeps a "%" inside a value, such as a customer name,
        // from being read as a placeholder.
        at += n;
    }
    return out;
}

int count_lines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// ---- The program's texts and files ------------------------------------------------

TextSource resource_texts() {
    // The cache is shared by pointer because copies of a std::function copy its captures; this way
    // every copy of the source uses one cache. A missing text is stored as nullopt and so is not
    // looked up again either.
    auto cache = std::make_shared<std::map<std::pair<std::string, int>, std::optional<std::string>>>();
    return [cache](std::string_view module, int number) -> std::optional<std::string> {
        auto key = std::make_pair(std::string(module), number);
        auto found = cache->find(key);
        if (found != cache->end()) return found->second;
        TrackedString text;
        std::optional<std::string> result;
        if (mmi_get_text(module, number, text) == 0) result = std::string(text.data(), text.size());
        cache->emplace(std::move(key), result);
        return result;
    };
}

std::string footnote_path() {
    std::string system;
    mmi_get_directory(DIR_SYSTEM, system);
    std::string path = system + "zafkor\\text\\footnote.txt";
    // Backslashes are turned only when the system directory is a path starting with "/"; other
    // paths go to native_path as they are.
    if (!system.empty() && system[0] == '/') std::replace(path.begin(), path.end(), '\\', '/');
    const std::optional<std::string> native = platform::native_path(path);
    if (!native) return {};
    // When no file matches in any case, the plain path is returned; opening it then fails and
    // notes_page prints nothing.
    if (auto found = platform::find_path_nocase(*native)) return *found;
    return *native;
}

std::string date_text(std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local)) return {};
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// ---- Sinks -----------------------------------------------------------------------

void StringSink::write(std::string_view text) {
    if (utf8_) text_.append(platform::cp437_to_utf8(text));
    else text_.append(text);
}

void StreamSink::write(std::string_view text) { write_bytes(platform::cp437_to_utf8(text)); }

void StreamSink::write_bytes(std::string_view bytes) {
    if (bytes.empty()) return;
    // Clearing errno first keeps an older error from being taken for this one. A failure that sets
    // no errno counts as EIO. A later success does not clear error_.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) error_ = errno ? errno : EIO;
}

// Output to a stdio stream may be buffered, so a full device can show up only here; Pages flushes
// before it looks at error().
void StreamSink::flush() {
    errno = 0;
    if (std::fflush(stream_) != 0) error_ = errno ? errno : EIO;
}

}  // namespace report
