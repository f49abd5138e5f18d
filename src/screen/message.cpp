// Numbered message, error, help, query and question boxes from the section
// files of a module, the self-closing box, the status-line errors, internal
// error reports and system errors.
#include "screen/message.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/debuglog.h"
#include "diag/sections.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "platform/clock.h"
#include "screen/colour.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/program.h"
#include "shell/flags.h"
#include "shell/trace.h"

namespace {

// Limits for formatted text: boxes and reports keep at most 512 characters, status-line errors at
// most 80. vformat cuts the rest without telling the caller.
constexpr std::size_t FORMAT_MAX = 512;
constexpr std::size_t STATUS_MAX = 80;
constexpr int WINDOW_LINES_MAX = 128;
// Signed forms of key codes. mmi_wait_message_key narrows a key to a signed char before comparing,
// so code 242 arrives as -14 and 241 as -15.
constexpr int KEY_WINDOW_UP = -14;
constexpr int KEY_WINDOW_DOWN = -15;
constexpr const char* LIBRARY_MESSAGES = "mmi\\mmimess";
constexpr const char* LIBRARY_TEXTS = "mmi\\mmitext";
constexpr const char* SYSTEM_ERRORS = "mmi\\mmierr";

// The buffer has one byte more than max for the terminating zero, so max characters survive. The
// caller keeps va_start and va_end; ap is used up here and must not be read again.
std::string vformat(std::size_t max, const char* format, va_list ap) {
    std::vector<char> buffer(max + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, ap);
    return std::string(buffer.data());
}

std::string format_text(std::size_t max, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string format_text(std::size_t max, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(max, format, ap);
    va_end(ap);
    return text;
}

// Yields at least one piece: an empty text gives one empty line, which append_yes_no_hint uses as
// a spacer, and "a\n" gives "a" and an empty line.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool colour_line(const std::string& line, int& value) { return mmi_colour_by_name(line, value) == 0; }

// What sets the box kinds apart: the window type, which also decides the prompt and the keys
// accepted, and the loader of the section file.
struct KindInfo {
    int type;
    int (*load)(std::string_view, std::string&, TrackedBlock&);
};

// Message, query and question boxes read the same message file and differ only in type. An unknown
// kind leaves info untouched and returns false.
bool kind_info(int kind, KindInfo& info) {
    switch (kind) {
        case box::ERROR: info = {0, mmi_load_error_file}; return true;
        case box::HELP: info = {1, mmi_load_help_file}; return true;
        case box::MESSAGE: info = {2, mmi_load_message_file}; return true;
        case box::QUERY: info = {3, mmi_load_message_file}; return true;
        case box::QUESTION: info = {7, mmi_load_message_file}; return true;
        default: return false;
    }
}

bool is_yes_no(int type) { return type == 3 || type == 7; }

// Puts text into the window from line `next` on, one line per piece, centred;
// with a colour set, each line gets it.
void put_text_lines(int window, int& next, std::string_view text, int colour) {
    for (const std::string& piece : split_lines(text)) {
        // Lines past the limit are dropped silently, and next stays at 128, so a later call for
        // the same window adds nothing either.
        if (next >= WINDOW_LINES_MAX) return;
        // Passed through "%s" because box texts and substituted values may contain per-cent signs
        // of their own.
        mmi_put_window_line(window, next, "%s", piece.c_str());
        mmi_put_window_line_justify(window, next, -1);
        if (colour >= 0) mmi_put_window_line_colour(window, next, colour);
        ++next;
    }
}

// Must run after the box text, since next says where the hint starts. If the library text cannot
// be read, the box simply goes without a hint.
void append_yes_no_hint(int window, int& next) {
    TrackedString hint;
    if (mmi_get_text(LIBRARY_TEXTS, 6, hint) != 0) return;
    put_text_lines(window, next, "", -1);
    put_text_lines(window, next, std::string_view(hint.data(), hint.size()), -1);
}

// Shows the window, waits for its answer and takes it away again.
void run_box(int window, int type, int* answer) {
    // The layer call comes before the first refresh and is reversed before the last one, so both
    // refreshes see the layer state meant for them. The window is removed here, so its number is
    // no longer valid for the caller afterwards.
    mmi_form_layer(0);
    mmi_screen_refresh();
    int result = 0;
    mmi_wait_message_key(type, &result);
    // Only yes/no types write the answer; for the other types the caller's variable keeps its
    // value.
    if (answer && is_yes_no(type)) *answer = result;
    mmi_restore_title_line();
    mmi_form_layer(1);
    mmi_window_remove(window);
    mmi_screen_refresh();
}

void show_library_text_prompt(int number, bool chirp) {
    TrackedString text;
    // The result is not checked: mmi_get_text empties the text first, so a failed load leads to an
    // empty prompt and not to an error in the middle of a key wait.
    mmi_get_text(LIBRARY_TEXTS, number, text);
    std::string shown(text.data(), text.size());
    if (chirp) mmi_status_error_prompt("%s", shown.c_str());
    else mmi_status_prompt("%s", shown.c_str());
}

int show_numbered_box(std::string_view module, int kind, Substitutions subs, int number, int* answer) {
    return mmi_show_message(module, kind, "", subs, 1, number, answer);
}

std::string current_frame_name() {
    std::string name;
    mmi_get_current_frame(name);
    return name;
}

// Guards against the reports that a failing box would raise about itself.
int derror_depth = 0;
// Set while mmi_system_error is at work. A second system error in that time ends the program,
// which stops an error box that cannot be shown from reporting itself forever.
bool system_error_active = false;

int status_line_error(const char* log_form, bool with_frame, const std::string& text) {
    mmi_error_chirp();
    std::string frame = current_frame_name();
    mmi_log(log_form, frame.c_str(), text.c_str());
    std::string shown = with_frame ? format_text(STATUS_MAX, " %s : %s ", frame.c_str(), text.c_str())
                                   : format_text(STATUS_MAX, " %s ", text.c_str());
    mmi_status_prompt_in(15, shown);
    mmi_flush_keys();
    int key = mmi_box_key();
    mmi_restore_title_line();
    return key;
}

}  // namespace

int mmi_show_message(std::string_view module, int kind, std::string_view header, Substitutions subs, int numbered,
                     int number, int* answer) {
    KindInfo info{};
    std::string name(module);
    if (!kind_info(kind, info)) {
        mmi_derror_message("mmi_show_message: Illegal kind %d for %s", kind, name.c_str());
        return 1;
    }
    TrackedBlock file;
    std::string path;
    if (info.load(module, path, file) != 0) {
        mmi_derror_message("Unable to find frame %s", name.c_str());
        return 1;
    }
    int window = -1;
    if (mmi_window_create(info.type, window) != 0) {
        mmi_derror_message("Unable to create window for frame %s", name.c_str());
        return 1;
    }
    int remembered = -1;
    mmi_get_current_window(remembered);
    mmi_put_current_window(window);
    auto fail = [&]() {
        mmi_window_remove(window);
        mmi_put_current_window(remembered);
        return 1;
    };

    SectionReader reader(file.data(), file.size());
    std::string line;
    // Lines of the box: a numbered section runs to the next "@" line; a whole
    // file is read as its first line says.
    long count = -1;  // lines still to read; -1 without a count
    bool stop_at_section = true;
    if (numbered) {
        // An empty section (the next "@" line right after its own) has no
        // box: it must not show the section after it.
        if (!reader.find_section(number) || !reader.next(line) || SectionReader::is_section_start(line)) return fail();
        if (line == "BEEP") {
            if (!reader.next(line) || SectionReader::is_section_start(line)) return fail();
            std::string text = section_substitute(line, subs);
            mmi_status_error_prompt("%s", text.c_str());
            mmi_window_remove(window);
            mmi_put_current_window(remembered);
            return 0;
        }
        std::string title = section_substitute(line, subs);
        mmi_put_window_header(window, title);
    } else {
        mmi_put_window_header(window, header);
        if (!reader.next(line)) line.clear();
        if (line == "C") {
            stop_at_section = true;
        } else if (line == "L" || line == "R") {
            stop_at_section = false;
        } else {
            count = std::strtol(line.c_str(), nullptr, 10);
            if (count < 0) count = 0;
            stop_at_section = false;
        }
    }

    int next = 0;
    int colour = -1;
    while (count != 0 && reader.next(line)) {
        if (count > 0) --count;
        if (stop_at_section && SectionReader::is_section_start(line)) break;
        int value = 0;
        if (colour_line(line, value)) {
            if (colour < 0) colour = 0;
            if (value < 256) colour = (colour & 0xFF00) | value;
            else colour = (colour & 0x00FF) | (value & 0xFF00);
            continue;
        }
        put_text_lines(window, next, section_substitute(line, subs), colour);
    }
    if (is_yes_no(info.type)) append_yes_no_hint(window, next);

    run_box(window, info.type, answer);
    mmi_put_current_window(remembered);
    return 0;
}

int mmi_wait_message_key(int type, int* answer) {
    if (type == 0) show_library_text_prompt(1, true);
    else if (is_yes_no(type)) show_library_text_prompt(2, false);
    else show_library_text_prompt(3, false);
    int cursor = 0;
    mmi_get_cursor_state(cursor);
    mmi_cursor_state(1);
    mmi_flush_keys();

    while (true) {
        mmi_flush_keys();
        int key = static_cast<signed char>(static_cast<unsigned char>(mmi_box_key()));
        if (key == KEY_WINDOW_UP) {
            if (mmi_window_key_up() != 0) show_library_text_prompt(4, true);
            continue;
        }
        if (key == KEY_WINDOW_DOWN) {
            if (mmi_window_key_down() != 0) show_library_text_prompt(5, true);
            continue;
        }
        if (!is_yes_no(type)) break;
        int letter = key > 0 && key < 128 ? std::toupper(key) : key;
        if (letter == 'J' || letter == 'O' || letter == 'S' || letter == 'Y') {
            if (answer) *answer = 1;
            break;
        }
        if (letter == 'N') {
            if (answer) *answer = 0;
            break;
        }
        show_library_text_prompt(2, true);
    }

    mmi_put_current_window(-1);
    mmi_restore_title_line();
    mmi_cursor_state(cursor);
    return 0;
}

// A box that cannot be shown becomes a system error, whose identifier (61 here, 63 to 66 in the
// functions below) tells which call failed. mmi_system_error itself shows its box through this
// function, so a failure there re-enters it and ends the program.
int mmi_error_window(std::string_view module, Substitutions subs, int number) {
    if (show_numbered_box(module, box::ERROR, subs, number, nullptr) == 0) return 0;
    return mmi_system_error(0, 1, 61);
}

int mmi_message_window(std::string_view module, Substitutions subs, int number) {
    if (show_numbered_box(module, box::MESSAGE, subs, number, nullptr) == 0) return 0;
    return mmi_system_error(0, 1, 63);
}

int mmi_question_window(std::string_view module, Substitutions subs, int number, int& answer) {
    if (show_numbered_box(module, box::QUESTION, subs, number, &answer) == 0) return 0;
    // A failed box counts as no, so the caller does not act on a consent that was never given.
    answer = 0;
    return mmi_system_error(0, 1, 64);
}

int mmi_query_window(std::string_view module, Substitutions subs, int number, int& answer) {
    if (show_numbered_box(module, box::QUERY, subs, number, &answer) == 0) return 0;
    answer = 0;
    return mmi_system_error(0, 1, 65);
}

int mmi_system_message(int number) {
    if (show_numbered_box(LIBRARY_MESSAGES, box::MESSAGE, {}, number, nullptr) == 0) return 0;
    return mmi_system_error(0, 1, 66);
}

// Joins the lines of a section with line breaks, none after the last. Returns 1 with an empty text
// when the file or section is missing; a section that exists but has no lines returns 0 with an
// empty text.
int mmi_get_text(std::string_view module, int number, TrackedString& text) {
    text.clear();
    TrackedBlock file;
    std::string path;
    if (mmi_load_text_file(module, path, file) != 0) return 1;
    SectionReader reader(file.data(), file.size());
    if (!reader.find_section(number)) return 1;
    std::string line;
    bool first = true;
    while (reader.next(line)) {
        if (SectionReader::is_section_start(line)) break;
        if (!first) text += '\n';
        text.append(first ? line.substr(0, std::min(line.size(), FORMAT_MAX)) : line);
        first = false;
    }
    return 0;
}

namespace {

int text_window(int* answer, int* window, int wait, int type, std::string_view header, const std::string& text) {
    int w = -1;
    if (mmi_window_create(type, w) != 0) {
        mmi_derror_message("mmi_text_window: Unable to create window");
        return 1;
    }
    mmi_put_window_header(w, header);
    int next = 0;
    put_text_lines(w, next, text, -1);
    if (!wait) {
        mmi_window_draw(w);
        if (window) *window = w;
        return 0;
    }
    int remembered = -1;
    mmi_get_current_window(remembered);
    mmi_put_current_window(w);
    run_box(w, type, answer);
    mmi_put_current_window(remembered);
    if (window) *window = -1;
    return 0;
}

}  // namespace

int mmi_text_window(int* answer, int* window, int wait, int type, std::string_view header, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(FORMAT_MAX, format, ap);
    va_end(ap);
    return text_window(answer, window, wait, type, header, text);
}

int mmi_message_text(int* window, int wait, std::string_view header, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(FORMAT_MAX, format, ap);
    va_end(ap);
    return text_window(nullptr, window, wait, 2, header, text);
}

int mmi_ask_question(int& answer, std::string_view first, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(FORMAT_MAX, format, ap);
    va_end(ap);
    // Section 1 of the library messages takes the caller's first text and then the formatted one;
    // the order must match the placeholders there.
    const std::array<std::string, 2> subs{std::string(first), text};
    return mmi_question_window(LIBRARY_MESSAGES, subs, 1, answer);
}

static DerrorSink derror_sink = nullptr;

// Returns the old sink so that a caller can put it back; nullptr brings the report box back.
DerrorSink mmi_set_derror_sink(DerrorSink sink) {
    DerrorSink previous = derror_sink;
    derror_sink = sink;
    return previous;
}

int mmi_derror_message(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(FORMAT_MAX, format, ap);
    va_end(ap);
    mmi_debug_trace("mmi_derror_message( %s )", text.c_str());
    if (derror_sink) {
        derror_sink(text);
        return 0;
    }
    // A report raised while the report box itself is being built (its file
    // or a window missing) goes to the trace only; a box would recurse.
    if (derror_depth > 0) return 0;
    ++derror_depth;
    mmi_error_chirp();
    const std::array<std::string, 1> subs{text};
    // Calls mmi_show_message directly and ignores its result. Through mmi_message_window, a
    // missing message file would turn a mere report into a system error.
    mmi_show_message(LIBRARY_MESSAGES, box::MESSAGE, "", subs, 1, 3, nullptr);
    --derror_depth;
    return 0;
}

// Returns 1 only for an error that is not fatal while the debug flag is on; without that flag each
// system error ends the program.
int mmi_system_error(int fatal, int module, int identifier) {
    if (system_error_active) mmi_fatal_exit();
    system_error_active = true;
    bool is_fatal = fatal != 0 || mmi_run_flags().debug == 0;
    const char* name = module == 0 ? "ZAFMAV" : module == 1 ? "MMI" : "???";
    mmi_debug_trace("System error in %s module %d identifier %d", name, module, identifier);
    if (is_fatal) mmi_form_layer(0);

    TrackedString explanation;
    std::string text_module = std::string(name) + "\\\\" + "ERROR";
    bool explained = mmi_get_text(text_module, identifier, explanation) == 0;
    std::vector<std::string> subs{name, std::to_string(module), std::to_string(identifier)};
    // Sections come in pairs, the second one with room for the explanation: 6 or 7 for a fatal
    // error, 4 or 5 otherwise. A fatal error with an explanation uses 7 and four substitutions.
    int number = is_fatal ? 6 : 4;
    if (explained) {
        subs.emplace_back(explanation.data(), explanation.size());
        ++number;
    }
    mmi_error_window(SYSTEM_ERRORS, subs, number);

    if (is_fatal) mmi_fatal_exit();
    system_error_active = false;
    return 1;
}

int mmi_error_message(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(STATUS_MAX, format, ap);
    va_end(ap);
    return status_line_error("%s: mmi_error_message( %s )", true, text);
}

int mmi_user_error_message(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(STATUS_MAX, format, ap);
    va_end(ap);
    // The frame name goes to the log but not to the screen, unlike in mmi_error_message.
    return status_line_error("%s: mmi_user_error_message( %s )", false, text);
}

int mmi_fatal_error_message(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(STATUS_MAX, format, ap);
    va_end(ap);
    status_line_error("%s: FATAL ERROR ( %s )", true, text);
    // There is no return after this call, so mmi_fatal_exit must not come back.
    mmi_fatal_exit();
}

int mmi_window_message_timeout(int seconds, std::string_view header, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(FORMAT_MAX, format, ap);
    va_end(ap);
    mmi_log("mmi_window_message_timeout( %s )", text.c_str());

    int window = -1;
    if (mmi_text_window(nullptr,
                        &window,
                        0,
                        2,
                        header,
                        "%s\n\nPress any key (within %d seconds) to continue",
                        text.c_str(),
                        seconds) != 0)
        return 1;
    int lines = 0;
    mmi_get_window_number_line(window, lines);
    int last = lines - 1;

    platform::Clock& clock = platform::clock();
    const std::int64_t deadline = clock.now_ms() + static_cast<std::int64_t>(seconds) * 1000;
    long shown = seconds;
    mmi_flush_keys();
    bool key = false;
    while (clock.now_ms() < deadline) {
        long remaining = static_cast<long>((deadline - clock.now_ms() - 1) / 1000 + 1);
        if (remaining != shown) {
            shown = remaining;
            mmi_put_window_line(
                window, last, "Press any key (within %ld second%s) to continue", remaining, remaining == 1 ? "" : "s");
            mmi_window_draw(window);
            mmi_screen_refresh();
        }
        if (mmi_key_pressed()) {
            key = true;
            break;
        }
        clock.sleep_ms(20);
    }
    if (key) mmi_box_key();
    mmi_window_remove(window);
    mmi_screen_refresh();
    return 0;
}
