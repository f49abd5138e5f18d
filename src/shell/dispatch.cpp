#include "shell/dispatch.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <cctype>
#include <span>
#include <string>

#include "shell/hooks.h"
#include "shell/trace.h"

namespace {

constexpr std::array<const char*, 18> kTokens = {
    "UNKNOWN",
    "BEFORE",
    "HELP",
    "ERROR",
    "VERIFY INPUT",
    "COMPLETED FIELD",
    "ABANDON",
    "SAVE",
    "CLEAN-UP",
    "TIMEOUT",
    "FIELD OPTION",
    "FORM MENU",
    "SELECT ITEM",
    "INSERT ITEM",
    "DELETE ITEM",
    "INC ITEM",
    "DEC ITEM",
    "",
};

constexpr int kModuleMmi = 1;
constexpr std::size_t kFrameNameMax = 64;

// Sorted in byte order: the tables are searched by halving.
constexpr std::array<std::string_view, 2> kLibraries = {"mmi", "zafkor"};
static_assert(std::is_sorted(kLibraries.begin(), kLibraries.end()));

// The frame handlers of "zafkor", as the application registered them.
std::span<const FrameEntry> zafkor_frames;

constexpr int kNotFound = -1;

// The result of the last lookup, kept for the whole run.
struct Cache {
    std::string frame;  // last frame name looked up (lower-cased)
    bool has_frame = false;
    int position = kNotFound;  // in the frame handler table
    std::string library;       // library of the frame found
    std::string last_library;  // last library name looked up
    int library_position = kNotFound;
    const FrameEntry* table = nullptr;  // frame handler table of the last library used
    std::size_t table_size = 0;
    unsigned searches = 0;
};

Cache cache;
SystemErrorRaiser raiser = nullptr;

// Raised as non-fatal: they end the run only without the debug flag.
void raise_error(int identifier) {
    if (raiser) raiser(0, kModuleMmi, identifier);
    else if (auto system_error = mmi_shell_hooks().system_error) system_error(0, kModuleMmi, identifier);
}

int find_library(std::string_view library) {
    auto it = std::lower_bound(kLibraries.begin(), kLibraries.end(), library);
    if (it == kLibraries.end() || *it != library) return kNotFound;
    return static_cast<int>(it - kLibraries.begin());
}

// Looks the name up and leaves the answer in the cache; true when found.
bool lookup(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() > kFrameNameMax) name.resize(kFrameNameMax);
    if (cache.has_frame && name == cache.frame) return cache.position != kNotFound;

    cache.frame = name;
    cache.has_frame = true;
    cache.position = kNotFound;
    cache.library.clear();
    ++cache.searches;

    // A name without a library part cannot be resolved: the canonical form
    // would complete it with whatever library was loaded last.
    if (name.find('\\') == std::string::npos) {
        raise_error(10);
        return false;
    }
    std::string canonical = name;
    if (auto canonical_name = mmi_shell_hooks().canonical_name) canonical_name(name, canonical);
    const auto backslash = canonical.find('\\');
    const std::string library = canonical.substr(0, backslash);
    if (library != cache.last_library || cache.library_position == kNotFound) {
        cache.last_library = library;
        cache.library_position = find_library(library);
    }
    if (cache.library_position == kNotFound) {
        raise_error(11);
        return false;
    }
    if (library != "zafkor") {
        raise_error(12);
        return false;
    }
    cache.table = zafkor_frames.data();
    cache.table_size = zafkor_frames.size();

    const FrameEntry* begin = cache.table;
    const FrameEntry* end = cache.table + cache.table_size;
    const FrameEntry* it = std::lower_bound(
        begin, end, std::string_view(canonical), [](const FrameEntry& e, std::string_view n) { return e.name < n; });
    if (it == end || it->name != canonical) return false;
    cache.position = static_cast<int>(it - begin);
    cache.library = library;
    return true;
}

}  // namespace

const char* mmi_event_token(int event) {
    if (event < 0 || event >= static_cast<int>(kTokens.size())) return kTokens[0];
    return kTokens[static_cast<std::size_t>(event)];
}

void mmi_dispatch_reset() {
    cache = Cache{};
    mmi_put_module_name("MMI");
}

unsigned mmi_dispatch_table_searches() { return cache.searches; }

void mmi_dispatch_set_error_raiser(SystemErrorRaiser r) { raiser = r; }

void mmi_dispatch_put_frames(std::span<const FrameEntry> frames) { zafkor_frames = frames; }

FrameHandler mmi_find_frame_handler(std::string_view name) {
    if (!lookup(std::string(name))) return nullptr;
    return cache.table[cache.position].handler;
}

int mmi_dispatch_event(int event) {
    std::string frame;
    if (auto current_frame = mmi_shell_hooks().current_frame) current_frame(frame);
    if (!lookup(frame)) return 0;

    const FrameEntry& entry = cache.table[cache.position];
    const std::string name(entry.name);
    mmi_debug_trace("Frame %s event %s", name.c_str(), mmi_event_token(event));
    mmi_put_module_name(name);
    if (cache.library != "zafkor") raise_error(13);
    const int result = entry.handler(event);
    mmi_put_module_name("MMI");
    return static_cast<std::int16_t>(result);
}
