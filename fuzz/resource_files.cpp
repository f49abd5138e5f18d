// libFuzzer target of the resource loader and of the help and text files it
// loads: the input is written as a help file and a text file of a resource
// directory of its own; loading converts it from UTF-8 to CP437 and ends it
// with the terminator 0xFF. The help file then fills a help window, the text
// file gives numbered texts and a text window, on the screen in memory.
// The conversions themselves are checked against each other: UTF-8 never
// gives 0xFF (the terminator), and every other CP437 byte comes back
// through UTF-8 as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "diag/memory.h"
#include "forms/resource.h"
#include "platform/cp437.h"
#include "screen/help.h"
#include "screen/message.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"

namespace {

std::string g_dir;

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void check_block(const TrackedBlock& block) {
    // Exactly one terminator, at the end.
    if (!block || block.size() == 0 || block.data()[block.size() - 1] != RESOURCE_END) __builtin_trap();
    for (std::size_t i = 0; i + 1 < block.size(); ++i)
        if (block.data()[i] == RESOURCE_END) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the system offers it: the target writes a file per input.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + "zaf-fuzz-resources-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    g_dir = pattern + "/";
    std::filesystem::create_directories(g_dir + "fz/help");
    std::filesystem::create_directories(g_dir + "fz/text");
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    mmi_put_directory(DIR_SYSTEM, g_dir);
    mmi_put_directory(DIR_INTERACT, g_dir);
    mmi_window_table_init();
    mmi_screen_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string cp437 = platform::utf8_to_cp437(bytes);
    if (cp437.find(static_cast<char>(RESOURCE_END)) != std::string::npos) __builtin_trap();
    if (platform::utf8_to_cp437(platform::cp437_to_utf8(cp437)) != cp437) __builtin_trap();

    write_file(g_dir + "fz/help/x.hlp", data, size);
    write_file(g_dir + "fz/text/x.txt", data, size);

    std::string path;
    TrackedBlock block;
    if (mmi_load_help_file("fz\\x", path, block) == 0) check_block(block);
    TrackedBlock text_block;
    if (mmi_load_text_file("fz\\x", path, text_block) == 0) check_block(text_block);

    int window = -1;
    if (mmi_help_window("fz\\x", " Help ", 2, 2, 12, 60, window) == 0) {
        mmi_window_draw(window);
        mmi_window_remove(window);
    }
    for (int number : {0, 1, 2, 7, 600}) {
        TrackedString text;
        if (mmi_get_text("fz\\x", number, text) != 0) continue;
        int shown = -1;
        const std::string copy(text.data(), text.size());
        if (mmi_text_window(nullptr, &shown, 0, window_type::TEXT_WINDOW, " Text ", "%s", copy.c_str()) == 0)
            mmi_window_remove(shown);
    }
    mmi_window_remove_all();
    return 0;
}
