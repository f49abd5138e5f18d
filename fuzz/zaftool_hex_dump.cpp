// libFuzzer target of zaftool's image file reader: any bytes are taken as a
// raw image or its hex dump. What reads as a hex dump reads back the same
// from the hex dump that zaftool writes of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/zaftool/zaftool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zaftool::Image image{};
    if (!zaftool::image_from_bytes(bytes, image)) return 0;
    zaftool::Image again{};
    if (!zaftool::parse_hex_dump(zaftool::hex_dump(image), again) || again != image) __builtin_trap();
    return 0;
}
