// libFuzzer target of radiosim's readers: the image file it starts on (any
// length, any bytes: only exactly 512 bytes are taken) and its --fault
// values.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/radiosim/sim.h"

namespace {
std::string g_path;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the system offers it: the target writes a file per input.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + "zaf-fuzz-radiosim-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    g_path = pattern;
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    radiosim::Image image{};
    std::string error;
    const bool loaded = radiosim::load_image(g_path, image, error);
    if (loaded != (size == radiosim::kImageSize)) __builtin_trap();
    if (loaded && !std::equal(image.begin(), image.end(), data)) __builtin_trap();

    radiosim::Faults faults;
    (void)radiosim::parse_fault(std::string_view(reinterpret_cast<const char*>(data), size), faults);
    return 0;
}
