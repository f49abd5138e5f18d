#include "shell/dispatch.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <cctype>
#include <string>

#include "diag/message.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/handlers.h"
#include "shell/trace.h"

namespace {

constexpr std::array<const char*, 18> kTokens = {
    "UNKNOWN",       "BEFORE",      "HELP",        "ERROR",       "VERIFY INPUT", "COMPLETED FIELD",
    "ABANDON",       "SAVE",        "CLEAN-UP",    "TIMEOUT",     "FIELD OPTION", "FORM MENU",
    "SELECT ITEM",   "INSERT ITEM", "DELETE ITEM", "INC ITEM",    "DEC ITEM",     "",
};

constexpr int kModuleMmi = 1;
constexpr std::size_t kFrameNameMax = 64;

struct Entry {
    std::string_view name;
    FrameHandler handler;
};

// Sorted in byte order: the tables are searched by halving.
constexpr std::array<std::string_view, 2> kLibraries = {"mmi", "zafkor"};

constexpr std::array<Entry, 32> kZafkorFrames = {{
    {"zafkor\\admin", admin_handler},       {"zafkor\\channel", channel_handler},
    {"zafkor\\chdir", chdir_handler},       {"zafkor\\colour", colour_handler},
    {"zafkor\\config", config_handler},     {"zafkor\\data", data_handler},
    {"zafkor\\ddisk", ddisk_handler},       {"zafkor\\decoder", decoder_handler},
    {"zafkor\\dir", dir_handler},           {"zafkor\\download", download_handler},
    {"zafkor\\edit", edit_handler},         {"zafkor\\emerge", emerge_handler},
    {"zafkor\\encoder", encoder_handler},   {"zafkor\\fdisk", fdisk_handler},
    {"zafkor\\format", format_handler},     {"zafkor\\help", help_handler},
    {"zafkor\\main", main_handler},         {"zafkor\\mainm", mainm_handler},
    {"zafkor\\mask", mask_handler},         {"zafkor\\primary", primary_handler},
    {"zafkor\\print", print_handler},       {"zafkor\\qwkor", qwkor_handler},
    {"zafkor\\rdisk", rdisk_handler},       {"zafkor\\scanner", scanner_handler},
    {"zafkor\\signal", signal_handler},     {"zafkor\\speaker", speaker_handler},
    {"zafkor\\squelch", squelch_handler},   {"zafkor\\tdisk", tdisk_handler},
    {"zafkor\\upload", upload_handler},     {"zafkor\\user", user_handler},
    {"zafkor\\variant", variant_handler},   {"zafkor\\wdisk", wdisk_handler},
}};

static_assert(std::is_sorted(kLibraries.begin(), kLibraries.end()));
static_assert(std::is_sorted(kZafkorFrames.begin(), kZafkorFrames.end(),
                             [](const Entry& a, const Entry& b) { return a.name < b.name; }));

constexpr int kNotFound = -1;

// The result of the last lookup, kept for the whole run.
struct Cache {
    std::string frame;        // last frame name looked up (lower-cased)
    bool has_frame = false;
    int position = kNotFound; // in the frame handler table
    std::string library;      // library of the frame found
    std::string last_library; // last library name looked up
    int library_position = kNotFound;
    const Entry* table = nullptr;  // frame handler table of the last library used
    std::size_t table_size = 0;
    unsigned searches = 0;
};

Cache cache;
SystemErrorRaiser raiser = nullptr;

// Raised as non-fatal: they end the run only without the debug flag.
void raise_error(int identifier) {
    if (raiser)
        raiser(0, kModuleMmi, identifier);
    else
        mmi_system_error(0, kModuleMmi, identifier);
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
    std::string canonical;
    mmi_canonical_name(name, canonical);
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
    cache.table = kZafkorFrames.data();
    cache.table_size = kZafkorFrames.size();

    const Entry* begin = cache.table;
    const Entry* end = cache.table + cache.table_size;
    const Entry* it = std::lower_bound(begin, end, std::string_view(canonical),
                                       [](const Entry& e, std::string_view n) { return e.name < n; });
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

FrameHandler mmi_find_frame_handler(std::string_view name) {
    if (!lookup(std::string(name))) return nullptr;
    return cache.table[cache.position].handler;
}

int mmi_dispatch_event(int event) {
    std::string frame;
    mmi_get_current_frame(frame);
    if (!lookup(frame)) return 0;

    const Entry& entry = cache.table[cache.position];
    const std::string name(entry.name);
    mmi_debug_trace("Frame %s event %s", name.c_str(), mmi_event_token(event));
    mmi_put_module_name(name);
    if (cache.library != "zafkor") raise_error(13);
    const int result = entry.handler(event);
    mmi_put_module_name("MMI");
    return static_cast<std::int16_t>(result);
}
