#include "platform/keyboard.h"

#include "platform/signals.h"

#include <array>
#include <cctype>
#include <cstring>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/terminal.h"

#include <ncursesw/curses.h>

namespace platform {

namespace {

// Scan codes of the printable ASCII characters on a US keyboard (shifted and
// unshifted share the key); 0 for none.
int scan_of_ascii(int c) {
    static const char* const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* const kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const int kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return scan::Space;
    for (int row = 0; row < 4; ++row) {
        for (const char* set : {kRows[row], kShifted[row]}) {
            const char* hit = c > 0 && c < 0x80 ? std::strchr(set, c) : nullptr;
            if (hit) return kFirst[row] + static_cast<int>(hit - set);
        }
    }
    return 0;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool starts_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equal_nocase(s.substr(0, prefix.size()), prefix);
}

// Function key n (1-12) with a modifier group: 0 none, 1 Shift, 2 Ctrl, 3 Alt.
Key function_key(int n, int group) {
    static const int kFirst[] = {scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1};
    static const int kEleven[] = {scan::F11, scan::ShiftF11, scan::CtrlF11, scan::AltF11};
    return Key{0, n <= 10 ? kFirst[group] + n - 1 : kEleven[group] + n - 11};
}

// The rest of an escape sequence curses did not decode: CSI parameters up
// to the final byte, or the one character after SS3. Never more than a
// sequence can hold. The bytes after the introducer, or "" when cut off.
std::string skip_sequence(const RawKeyReader& read, unsigned int introducer) {
    std::string rest;
    unsigned int ch = 0;
    for (int i = 0; i < 32; ++i) {
        if (read(&ch, 25) != OK) return "";
        rest += static_cast<char>(ch < 0x80 ? ch : '?');
        if (introducer == 'O' || (ch >= 0x40 && ch <= 0x7E)) return rest;
    }
    return "";
}

}  // namespace

std::optional<RawKeyInput> decode_terminal_input(RawKeyInput raw, const RawKeyReader& read, bool linux_console,
                                                 std::deque<Key>& keys) {
    if (raw.kind == KEY_CODE_YES) {
        const char* name = keyname(static_cast<int>(raw.ch));
        if (auto key = key_from_curses(static_cast<int>(raw.ch), name ? name : "", linux_console)) keys.push_back(*key);
        return std::nullopt;
    }
    if (raw.ch != 27) {
        if (auto key = key_from_char(raw.ch)) keys.push_back(*key);
        return std::nullopt;
    }
    // ESC: curses has waited its ESC delay before handing over a lone one, so
    // what belongs to it is already here.
    RawKeyInput next{};
    next.kind = read(&next.ch, 0);
    if (next.kind == ERR) {
        keys.push_back(Key{27, scan::Esc});
        return std::nullopt;
    }
    if (next.kind == OK) {
        if (auto alt = alt_key(next.ch)) {
            keys.push_back(*alt);
            return std::nullopt;
        }
        if (next.ch == '[' || next.ch == 'O') {
            keys.push_back(Key{0, sequence_key(next.ch, skip_sequence(read, next.ch))});
            return std::nullopt;
        }
    }
    keys.push_back(Key{27, scan::Esc});
    return next;
}

namespace {

// The terminal's keys, decoded.
class TerminalKeySource final : public KeySource {
public:
    bool key_waiting() override { return !ready_.empty() || fill(0); }
    bool wait_key(int timeout_ms) override { return !ready_.empty() || fill(timeout_ms); }
    Key read_key() override {
        while (ready_.empty()) {
            if (!active_terminal()) return Key{27, scan::Esc};
            fill(-1);
        }
        Key key = ready_.front();
        ready_.pop_front();
        return key;
    }
    void flush() override {
        ready_.clear();
        pending_.reset();
        if (TerminalBackend* t = active_terminal()) {
            unsigned int ch = 0;
            for (int i = 0; i < 4096 && t->read_key(&ch, 0) != ERR; ++i) {}
        }
    }

private:
    using Raw = RawKeyInput;

    // Reads input until at least one key is decoded or the time is up. A
    // signal (SIGINT, a change of size) ends a wait with a time limit early,
    // so that the key wait can answer it. The end of the input ends the
    // program through the terminal's leave handler.
    bool fill(int timeout_ms) {
        TerminalBackend* t = active_terminal();
        if (!t) return false;
        std::int64_t start = clock().now_ms();
        for (;;) {
            if (!active_terminal()) return !ready_.empty();
            int left = timeout_ms;
            if (timeout_ms > 0) {
                std::int64_t spent = clock().now_ms() - start;
                left = spent >= timeout_ms ? 0 : static_cast<int>(timeout_ms - spent);
            }
            Raw raw{};
            if (pending_) {
                raw = *pending_;
                pending_.reset();
            } else {
                raw.kind = t->read_key(&raw.ch, left);
                if (raw.kind == ERR) {
                    // A closed terminal, or SIGTERM or SIGHUP asking the program to end.
                    if (t->input_ended() || end_requested()) terminal_leave(TerminalLeave::Closed);
                    // Nothing within the time, or a signal cut the wait short.
                    if (timeout_ms < 0) continue;
                    return !ready_.empty();
                }
            }
            const std::size_t before = ready_.size();
            decode(*t, raw);
            if (t->too_small()) {
                // The notice hides the screen: keys mean nothing there, but
                // Esc and Ctrl-C leave the program.
                while (ready_.size() > before) {
                    Key key = ready_.back();
                    ready_.pop_back();
                    if (key.ascii == 27 || key.ascii == 3) terminal_leave(TerminalLeave::SizeNotice);
                }
            }
            if (!ready_.empty()) return true;
            if (timeout_ms == 0 || (timeout_ms > 0 && clock().now_ms() - start >= timeout_ms)) return false;
        }
    }

    void decode(TerminalBackend& t, Raw raw) {
        pending_ = decode_terminal_input(
            raw, [&t](unsigned int* ch, int timeout_ms) { return t.read_key(ch, timeout_ms); }, linux_console(), ready_);
    }

    static bool linux_console() {
        const char* name = termname();
        return name && std::strncmp(name, "linux", 5) == 0;
    }

    std::deque<Key> ready_;
    std::optional<Raw> pending_;
};

}  // namespace

int sequence_key(unsigned int introducer, std::string_view rest) {
    // The cursor keys in both modes, Home and End, Shift-Tab and the SS3
    // function keys; everything else has no PC key.
    if (rest.size() == 1) {
        switch (rest[0]) {
            case 'A': return scan::Up;
            case 'B': return scan::Down;
            case 'C': return scan::Right;
            case 'D': return scan::Left;
            case 'H': return scan::Home;
            case 'F': return scan::End;
            case 'Z': return introducer == '[' ? scan::Tab : scan::Unknown;
            case 'P': return introducer == 'O' ? scan::F1 : scan::Unknown;
            case 'Q': return introducer == 'O' ? scan::F2 : scan::Unknown;
            case 'R': return introducer == 'O' ? scan::F3 : scan::Unknown;
            case 'S': return introducer == 'O' ? scan::F4 : scan::Unknown;
            default: break;
        }
    }
    if (introducer == '[' && (rest == "1~" || rest == "7~")) return scan::Home;
    if (introducer == '[' && (rest == "4~" || rest == "8~")) return scan::End;
    return scan::Unknown;
}

namespace {

ScriptedKeySource& empty_script() {
    static ScriptedKeySource none;
    none.clear();
    return none;
}

TerminalKeySource& terminal_keys() {
    static TerminalKeySource keys;
    return keys;
}

KeySource* g_source = nullptr;

}  // namespace

KeySource& key_source() {
    if (g_source) return *g_source;
    if (active_terminal()) return terminal_keys();
    return empty_script();
}

void set_key_source(KeySource* source) { g_source = source; }

std::optional<Key> key_from_char(char32_t c) {
    switch (c) {
        case 27: return Key{27, scan::Esc};
        case 13: return Key{13, scan::Enter};
        case 8:
        case 127: return Key{8, scan::Backspace};  // the Backspace key of most terminals sends DEL
        case 9: return Key{9, scan::Tab};
        case 10: return Key{10, 0x24};  // Ctrl-J
        default: break;
    }
    if (c == 0) return Key{0, 0x03};  // Ctrl-@ gives the extended code 3 on the PC
    if (c < 0x20) {
        // Ctrl+letter: the control character with the letter's key.
        int scan = c <= 26 ? scan_of_ascii(static_cast<int>('a' + c - 1)) : 0;
        return Key{static_cast<int>(c), scan};
    }
    if (c < 0x7F) return Key{static_cast<int>(c), scan_of_ascii(static_cast<int>(c))};
    int b = unicode_to_cp437(c);
    // Glyphs that CP437 keeps in the control range (the smileys, the arrows)
    // would arrive as control keys: they are dropped with the rest.
    if (b < 0x80) return std::nullopt;
    // The key codes of the extended keys are 223 to 255: a typed character
    // with one of those bytes (such as the sharp s, 225) would be taken for a
    // command key (225 is INSERT_ITEM), so those characters are dropped too.
    if (b >= 223) return std::nullopt;
    // 204 and 205 are the key wait's own codes (a hot-key frame has run,
    // Shift-Tab): the box characters with those bytes are no keys either.
    if (b == 204 || b == 205) return std::nullopt;
    return Key{b, 0};
}

std::optional<Key> alt_key(char32_t c) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (c >= 'a' && c <= 'z') return Key{0, scan_of_ascii(static_cast<int>(c))};
    if (c >= '1' && c <= '9') return Key{0, 0x78 + static_cast<int>(c - '1')};
    if (c == '0') return Key{0, 0x81};
    if (c == '-') return Key{0, 0x82};
    if (c == '=') return Key{0, 0x83};
    return std::nullopt;
}

std::optional<Key> key_from_curses(int code, std::string_view name, bool linux_console) {
    if (code >= KEY_F(1) && code <= KEY_F(60)) {
        int n = code - KEY_F0;
        if (n <= 12) return function_key(n, 0);
        if (linux_console) {
            // The console's F13-F20 are its Shift-F3 to Shift-F10 (Shift-F1
            // and Shift-F2 send F11 and F12).
            if (n <= 20) return function_key(n - 10, 1);
            return Key{0, scan::Unknown};
        }
        // xterm numbering: 12 keys each for Shift, Ctrl, Ctrl-Shift, Alt.
        int group = (n - 1) / 12;
        int key = (n - 1) % 12 + 1;
        static const int kGroup[] = {0, 1, 2, 2, 3};
        return function_key(key, kGroup[group]);
    }
    switch (code) {
        case KEY_UP:
        case KEY_SR: return Key{0, scan::Up};
        case KEY_DOWN:
        case KEY_SF: return Key{0, scan::Down};
        case KEY_LEFT:
        case KEY_SLEFT: return Key{0, scan::Left};
        case KEY_RIGHT:
        case KEY_SRIGHT: return Key{0, scan::Right};
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND:
        case KEY_SHOME: return Key{0, scan::Home};
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:
        case KEY_SEND: return Key{0, scan::End};
        case KEY_PPAGE:
        case KEY_A3:
        case KEY_SPREVIOUS: return Key{0, scan::PgUp};
        case KEY_NPAGE:
        case KEY_C3:
        case KEY_SNEXT: return Key{0, scan::PgDn};
        case KEY_IC:
        case KEY_SIC: return Key{0, scan::Ins};
        case KEY_DC:
        case KEY_SDC: return Key{0, scan::Del};
        case KEY_B2: return Key{0, scan::Centre};
        case KEY_BACKSPACE: return Key{8, scan::Backspace};
        case KEY_ENTER: return Key{13, scan::Enter};
        case KEY_BTAB: return Key{0, scan::Tab};
        case KEY_SUSPEND: return key_from_char(26);  // the console's terminfo calls Ctrl-Z the suspend key
        case KEY_RESIZE: return std::nullopt;
        default: break;
    }
    // Keys with modifiers that curses numbers at run time, by their terminfo
    // names: 5 is Ctrl, 3 is Alt.
    struct Named {
        const char* name;
        int scan;
    };
    static const Named kNamed[] =
        {
            {"kUP5", 0x8D},    {"kDN5", 0x91},      {"kLFT5", 0x73},      {"kRIT5", 0x74}, {"kHOM5", 0x77},
            {"kEND5", 0x75},   {"kPRV5", 0x84},     {"kNXT5", 0x76},      {"kIC5", 0x92},  {"kDC5", 0x93},
            {"kUP3", 0x98},    {"kDN3", 0xA0},      {"kLFT3", 0x9B},      {"kRIT3", 0x9D}, {"kHOM3", 0x97},
            {"kEND3", 0x9F},   {"kPRV3", 0x99},     {"kNXT3", 0xA1},      {"kIC3", 0xA2},  {"kDC3", 0xA3},
            {"kUP", scan::Up}, {"kDN", scan::Down}, {"kcbt2", scan::Tab},  // the console's other Shift-Tab
        };
    for (const auto& n : kNamed)
        if (name == n.name) return Key{0, n.scan};
    return Key{0, scan::Unknown};
}

std::optional<Key> key_by_name(std::string_view name) {
    struct Named {
        const char* name;
        Key key;
    };
    static const Named kNamed[] = {
        {"Up", {0, scan::Up}},
        {"Down", {0, scan::Down}},
        {"Left", {0, scan::Left}},
        {"Right", {0, scan::Right}},
        {"Home", {0, scan::Home}},
        {"End", {0, scan::End}},
        {"PgUp", {0, scan::PgUp}},
        {"PgDn", {0, scan::PgDn}},
        {"Ins", {0, scan::Ins}},
        {"Del", {0, scan::Del}},
        {"Esc", {27, scan::Esc}},
        {"Enter", {13, scan::Enter}},
        {"Tab", {9, scan::Tab}},
        {"Shift-Tab", {0, scan::Tab}},
        {"Backspace", {8, scan::Backspace}},
        {"Space", {' ', scan::Space}},
    };
    for (const auto& n : kNamed)
        if (equal_nocase(name, n.name)) return n.key;

    // Function keys with their modifier.
    int group = 0;
    std::string_view rest = name;
    for (auto [prefix, g] : {std::pair<std::string_view, int>{"Shift-", 1}, {"Ctrl-", 2}, {"Alt-", 3}}) {
        if (starts_nocase(rest, prefix)) {
            group = g;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    if (rest.size() >= 2 && rest.size() <= 3 && (rest[0] == 'F' || rest[0] == 'f')) {
        int n = 0;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return function_key(n, group);
        return std::nullopt;
    }
    if (rest.size() == 1 && group == 3) return alt_key(static_cast<unsigned char>(rest[0]));
    if (rest.size() == 1 && group == 2) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
        if (c >= 'a' && c <= 'z') return key_from_char(static_cast<char32_t>(c - 'a' + 1));
    }
    return std::nullopt;
}

void ScriptedKeySource::push_text(std::string_view cp437) {
    for (unsigned char c : cp437) push(c < 0x80 ? *key_from_char(c) : Key{c, 0});
}

bool ScriptedKeySource::push_named(std::string_view name) {
    auto key = key_by_name(name);
    if (!key) return false;
    push(*key);
    return true;
}

bool ScriptedKeySource::push_keys(std::string_view script) {
    std::deque<std::variant<Key, int>> parsed;
    for (std::size_t i = 0; i < script.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(script[i]);
        if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            parsed.emplace_back(Key{'{', scan_of_ascii('{')});
            ++i;
        } else if (c == '{') {
            std::size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos) return false;
            auto key = key_by_name(script.substr(i + 1, close - i - 1));
            if (!key) return false;
            parsed.emplace_back(*key);
            i = close;
        } else {
            auto key = c < 0x80 ? key_from_char(c) : std::optional<Key>(Key{c, 0});  // CP437 as it is
            parsed.emplace_back(*key);
        }
    }
    for (auto& entry : parsed) script_.push_back(entry);
    return true;
}

std::size_t ScriptedKeySource::keys_left() const {
    std::size_t n = 0;
    for (const auto& entry : script_)
        if (std::holds_alternative<Key>(entry)) ++n;
    return n;
}

bool ScriptedKeySource::key_waiting() { return !script_.empty() && std::holds_alternative<Key>(script_.front()); }

bool ScriptedKeySource::wait_key(int timeout_ms) {
    if (script_.empty()) throw KeyScriptExhausted();
    if (int* pause = std::get_if<int>(&script_.front())) {
        int step = timeout_ms < 0 || timeout_ms > *pause ? *pause : timeout_ms;
        clock().sleep_ms(step);
        *pause -= step;
        if (*pause <= 0) script_.pop_front();
    }
    return key_waiting();
}

Key ScriptedKeySource::read_key() {
    for (;;) {
        if (script_.empty()) throw KeyScriptExhausted();
        if (int* pause = std::get_if<int>(&script_.front())) {
            clock().sleep_ms(*pause);
            script_.pop_front();
            continue;
        }
        Key key = std::get<Key>(script_.front());
        script_.pop_front();
        return key;
    }
}

}  // namespace platform
