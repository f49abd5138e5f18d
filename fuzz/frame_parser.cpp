// Fuzz target of the frame parser: random bytes, with the terminator 0xFF
// appended as the resource loader does, are parsed as a frame file held in
// memory; the same bytes are parsed once more without any terminator, ending
// at the block's size. Each block sits in a buffer of its exact size, so that
// AddressSanitizer catches any read past its end. Reports are swallowed.
//
// Build and run (clang):
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_frame_parser
//   mkdir -p /tmp/frame-corpus
//   build-fuzz/bin/fuzz_frame_parser -max_total_time=300 -max_len=4096 \
//       /tmp/frame-corpus resources/zafkor/frames resources/mmi/frames tests/fixtures/frames
// The project's own frame files (resources/*/frames and tests/fixtures/frames)
// are the seed corpus; new inputs go into the first directory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/parser.h"

namespace {
void swallow(FormsReport, std::string_view) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms_set_report_sink(&swallow);

    auto terminated = std::make_unique<unsigned char[]>(size + 1);
    for (std::size_t i = 0; i < size; ++i) terminated[i] = data[i];
    terminated[size] = 0xFF;
    mmi_parse_frame_block("fuzz\\frame", std::span<const unsigned char>(terminated.get(), size + 1));
    mmi_free_form();

    auto bare = std::make_unique<unsigned char[]>(size ? size : 1);
    for (std::size_t i = 0; i < size; ++i) bare[i] = data[i];
    mmi_parse_frame_block("fuzz\\frame", std::span<const unsigned char>(bare.get(), size));
    mmi_free_form();
    mmi_reset_menu();
    return 0;
}
