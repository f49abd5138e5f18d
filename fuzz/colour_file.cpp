// libFuzzer target of the colour table file: the input is written as
// "colours.db" of a system directory of its own and loaded as the
// programmer loads it; a table that loads is written out again unchanged,
// and windows are painted with it on the screen in memory, whatever colour
// words it holds.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"

namespace {
std::string g_dir;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the system offers it: the target writes a file per input.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + "zaf-fuzz-colours-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    g_dir = pattern + "/";
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    mmi_put_directory(DIR_SYSTEM, g_dir);
    mmi_window_table_init();
    mmi_screen_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ColourTable table;
    if (mmi_colours_decode(std::span<const unsigned char>(data, size), table) == 0) {
        const auto encoded = mmi_colours_encode(table);
        if (size != encoded.size() || !std::equal(encoded.begin(), encoded.end(), data)) __builtin_trap();
    }

    std::FILE* f = std::fopen((g_dir + "colours.db").c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    mmi_colour_reset();
    if (mmi_load_colours() != 0) return 0;

    for (int entry = 0; entry < COLOUR_ENTRIES; ++entry) {
        int word = 0, fg = 0, bg = 0;
        (void)mmi_colour_entry(entry);
        (void)mmi_get_colour_word(entry, word);
        (void)mmi_get_colour_entry(entry, fg, bg);
    }
    for (int type = 0; type < COLOUR_WINDOW_TYPES; ++type) {
        WindowColours colours{};
        (void)mmi_get_window_colours(type, colours);
        int window = -1;
        if (mmi_window_create(type, window) != 0) continue;
        mmi_put_window_header(window, " Colours ");
        mmi_put_window_line(window, 0, "%s", "A line in the colours of the file");
        mmi_window_draw(window);
    }
    mmi_screen_refresh();
    mmi_window_remove_all();
    return 0;
}
