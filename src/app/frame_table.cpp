// The frame handler table of the library "zafkor", one entry per screen,
// handed to the dispatcher when the program is loaded: every program and test
// built with the application finds the handlers before its first frame.
#include <algorithm>
#include <array>

#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

// Sorted in byte order: the table is searched by halving.
constexpr std::array<FrameEntry, 32> kZafkorFrames = {{
    {"zafkor\\admin", admin_handler},       {"zafkor\\channel", channel_handler}, {"zafkor\\chdir", chdir_handler},
    {"zafkor\\colour", colour_handler},     {"zafkor\\config", config_handler},   {"zafkor\\data", data_handler},
    {"zafkor\\ddisk", ddisk_handler},       {"zafkor\\decoder", decoder_handler}, {"zafkor\\dir", dir_handler},
    {"zafkor\\download", download_handler}, {"zafkor\\edit", edit_handler},       {"zafkor\\emerge", emerge_handler},
    {"zafkor\\encoder", encoder_handler},   {"zafkor\\fdisk", fdisk_handler},     {"zafkor\\format", format_handler},
    {"zafkor\\help", help_handler},         {"zafkor\\main", main_handler},       {"zafkor\\mainm", mainm_handler},
    {"zafkor\\mask", mask_handler},         {"zafkor\\primary", primary_handler}, {"zafkor\\print", print_handler},
    {"zafkor\\qwkor", qwkor_handler},       {"zafkor\\rdisk", rdisk_handler},     {"zafkor\\scanner", scanner_handler},
    {"zafkor\\signal", signal_handler},     {"zafkor\\speaker", speaker_handler}, {"zafkor\\squelch", squelch_handler},
    {"zafkor\\tdisk", tdisk_handler},       {"zafkor\\upload", upload_handler},   {"zafkor\\user", user_handler},
    {"zafkor\\variant", variant_handler},   {"zafkor\\wdisk", wdisk_handler},
}};

static_assert(std::is_sorted(kZafkorFrames.begin(), kZafkorFrames.end(),
                             [](const FrameEntry& a, const FrameEntry& b) { return a.name < b.name; }));

[[maybe_unused]] const bool registered = (mmi_dispatch_put_frames(kZafkorFrames), true);

}  // namespace
