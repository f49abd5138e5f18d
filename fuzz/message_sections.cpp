// Fuzz target of the section reader of error, message, help and text files:
// random bytes with the terminator 0xFF appended, as the resource loader
// leaves them, are searched for a few section numbers, and every line read is
// passed through the placeholder substitution. The block sits in a buffer of
// its exact size so that AddressSanitizer catches a read past its end.
//
// Build and run (clang):
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_message_sections
//   mkdir -p /tmp/section-corpus
//   build-fuzz/bin/fuzz_message_sections -max_total_time=300 /tmp/section-corpus \
//       resources/mmi/message resources/mmi/error resources/mmi/text resources/zafkor/error
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "diag/sections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto block = std::make_unique<unsigned char[]>(size + 1);
    for (std::size_t i = 0; i < size; ++i) block[i] = data[i];
    block[size] = RESOURCE_END;

    const std::array<std::string, 2> subs{"first", "second"};
    SectionReader reader(block.get(), size + 1);
    for (int number : {0, 1, 3, 1038, 99999}) {
        if (!reader.find_section(number)) continue;
        std::string line;
        while (reader.next(line) && !SectionReader::is_section_start(line)) {
            volatile std::size_t n = section_substitute(line, subs).size();
            (void)n;
        }
    }
    // The same bytes without a terminator: the reader must stop at the end.
    auto bare = std::make_unique<unsigned char[]>(size ? size : 1);
    for (std::size_t i = 0; i < size; ++i) bare[i] = data[i];
    SectionReader unterminated(bare.get(), size);
    std::string line;
    while (unterminated.next(line)) section_substitute(line, subs);
    return 0;
}
