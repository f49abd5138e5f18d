// The keyboard as the PC BIOS offered it: a key is a character and a scan
// code. Ordinary keys carry their CP437 character (with the scan code of the
// key where it has one); extended keys (function keys, cursor keys, Alt
// combinations) carry character 0 and their scan code, which the key wait
// turns into the system's key codes.
//
// Keys come from a key source: the terminal (curses key decoding, Alt+letter
// from ESC + letter, typed characters mapped to CP437 and dropped when they
// have no CP437 form) or, in tests, a script.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct Key {
    int ascii = 0;  // 0 for an extended key
    int scan = 0;
    bool operator==(const Key&) const = default;
};

// Scan codes of the keys the system uses.
namespace scan {
inline constexpr int Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
inline constexpr int F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, F8 = 0x42, F9 = 0x43,
                     F10 = 0x44, F11 = 0x85, F12 = 0x86;
inline constexpr int ShiftF1 = 0x54, ShiftF11 = 0x87, CtrlF1 = 0x5E, CtrlF11 = 0x89, AltF1 = 0x68, AltF11 = 0x8B;
inline constexpr int Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Centre = 0x4C, Right = 0x4D, End = 0x4F,
                     Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
inline constexpr int AltK = 0x25, AltS = 0x1F;
// An extended key the terminal sent but that has no PC counterpart.
inline constexpr int Unknown = 0xFF;
}  // namespace scan

class KeySource {
public:
    virtual ~KeySource() = default;
    // Whether a key is waiting; does not take it.
    virtual bool key_waiting() = 0;
    // Waits at most timeout_ms (-1: as long as it takes) for a key; true
    // when one is waiting.
    virtual bool wait_key(int timeout_ms) = 0;
    // Takes the next key, waiting for one if need be.
    virtual Key read_key() = 0;
    // Drops the keys typed ahead.
    virtual void flush() = 0;
};

// The key source in use: the one set, else the terminal's keys while a
// terminal is open, else an empty script.
KeySource& key_source();
// nullptr returns to the default. The source is not owned.
void set_key_source(KeySource* source);

// A key by name: "F1".."F12", "Shift-F1".."Shift-F12", "Ctrl-F1".., "Alt-F1"..,
// "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "Esc", "Enter", "Tab", "Shift-Tab", "Backspace", "Space", "Alt-A".."Alt-Z",
// "Alt-0".."Alt-9", "Ctrl-A".."Ctrl-Z". Case matters for neither part.
std::optional<Key> key_by_name(std::string_view name);
// A typed character as a key, CP437 inside; nullopt when it has no CP437 form.
std::optional<Key> key_from_char(char32_t c);
// The Alt combination that ESC followed by c stands for, if any.
std::optional<Key> alt_key(char32_t c);
// A curses key code (KEY_F(1), KEY_UP, ...; name is keyname() of it, for the
// codes curses numbers at run time) as a key; nullopt for codes that are no
// key (KEY_RESIZE). On the Linux console F13 to F20 are Shift-F3 to Shift-F10.
std::optional<Key> key_from_curses(int code, std::string_view name, bool linux_console);

// The scan code of an escape sequence that curses left undecoded: the bytes
// after ESC and its introducer ('[' or 'O'). scan::Unknown when none fits.
int sequence_key(unsigned int introducer, std::string_view rest);

// Raw terminal input as curses get_wch gives it: `kind` OK with a character,
// KEY_CODE_YES with a key code, ERR for nothing within the time.
struct RawKeyInput {
    int kind = 0;
    unsigned int ch = 0;
};
// Gives the next raw input within `timeout_ms` (0: only what is there),
// or ERR.
using RawKeyReader = std::function<int(unsigned int* ch, int timeout_ms)>;
// Decodes one raw input into the keys it stands for, appended to `keys`,
// as the terminal's key source does: a key code through key_from_curses, a
// character through key_from_char, ESC with what follows it (read through
// `read`) as an Alt combination, an escape sequence through sequence_key or
// a lone Esc. Input read ahead that starts the next key comes back, to be
// decoded next.
std::optional<RawKeyInput> decode_terminal_input(RawKeyInput raw, const RawKeyReader& read, bool linux_console,
                                                 std::deque<Key>& keys);

// The program waited for a key and the script had none left.
class KeyScriptExhausted : public std::runtime_error {
public:
    KeyScriptExhausted() : std::runtime_error("the key script has no keys left") {}
};

// Keys for tests. Pauses pass on the platform clock (a virtual clock in
// tests), so time-outs can be tested without waiting. The script is typed as
// the program asks for keys: flush() leaves it alone. Waiting or reading
// when the script is empty throws KeyScriptExhausted instead of hanging.
class ScriptedKeySource : public KeySource {
public:
    void push(Key key) { script_.emplace_back(key); }
    // Each CP437 byte as a typed character.
    void push_text(std::string_view cp437);
    bool push_named(std::string_view name);
    void push_pause(int ms) {
        if (ms > 0) script_.emplace_back(ms);
    }
    // Text with named keys in braces: "12{Enter}{F10}"; "{{" is a '{'.
    // False (and nothing pushed) when a name is not known.
    bool push_keys(std::string_view script);
    std::size_t keys_left() const;
    void clear() { script_.clear(); }

    bool key_waiting() override;
    bool wait_key(int timeout_ms) override;
    Key read_key() override;
    void flush() override {}

private:
    std::deque<std::variant<Key, int>> script_;
};

}  // namespace platform
