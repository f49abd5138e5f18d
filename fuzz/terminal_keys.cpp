// libFuzzer target of the terminal key decoding: the input is a stream of
// raw terminal inputs as curses hands them over (3 bytes each: the kind, a
// character or key code of 16 bits), decoded as the terminal key source
// decodes them, ESC sequences and read-ahead included. The same bytes as
// text go through the key names of the key scripts.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace {

struct Stream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    // The next raw input; ERR when the stream is used up or says so.
    int next(unsigned int* ch) {
        if (pos + 3 > size) return ERR;
        const std::uint8_t kind = data[pos];
        *ch = static_cast<unsigned int>(data[pos + 1] | data[pos + 2] << 8);
        pos += 3;
        if (kind % 4 == 3) return ERR;
        if (kind % 4 == 2) return KEY_CODE_YES;
        // Typed characters: any code point up to 0x10FFFF now and then.
        if (kind & 0x80) *ch |= static_cast<unsigned int>(kind & 0x10) << 12;
        return OK;
    }
};

void check(const platform::Key& key) {
    // A key is a character byte and a scan code byte, as the BIOS gave them.
    if (key.ascii < 0 || key.ascii > 0xFF || key.scan < 0 || key.scan > 0xFF) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Stream stream{data, size};
    const bool linux_console = size > 0 && (data[0] & 1);
    const platform::RawKeyReader read = [&stream](unsigned int* ch, int) { return stream.next(ch); };
    std::deque<platform::Key> keys;
    std::optional<platform::RawKeyInput> pending;
    for (int guard = 0; guard < 100000; ++guard) {
        platform::RawKeyInput raw{};
        if (pending) {
            raw = *pending;
            pending.reset();
        } else {
            raw.kind = stream.next(&raw.ch);
            if (raw.kind == ERR) {
                if (stream.pos + 3 > size) break;
                continue;
            }
        }
        pending = platform::decode_terminal_input(raw, read, linux_console, keys);
    }
    for (const platform::Key& key : keys) check(key);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto key = platform::key_by_name(text)) check(*key);
    for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        const char32_t c = static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                                 (data[i + 3] & 0x1F) << 24);
        if (auto key = platform::key_from_char(c)) check(*key);
        if (auto key = platform::alt_key(c)) check(*key);
    }
    return 0;
}
