// Frame handler registry and event dispatch.
#pragma once

#include <span>
#include <string_view>

namespace event {
enum : int {
    UNKNOWN = 0,
    BEFORE = 1,
    HELP = 2,
    ERROR = 3,
    VERIFY_INPUT = 4,
    COMPLETED_FIELD = 5,
    ABANDON = 6,
    SAVE = 7,
    CLEAN_UP = 8,
    TIMEOUT = 9,
    FIELD_OPTION = 10,
    FORM_MENU = 11,
    SELECT_ITEM = 12,
    INSERT_ITEM = 13,
    DELETE_ITEM = 14,
    INC_ITEM = 15,
    DEC_ITEM = 16,
};
}  // namespace event

using FrameHandler = int (*)(int event);

struct FrameEntry {
    std::string_view name;  // canonical: "zafkor\\main"
    FrameHandler handler;
};
// The frame handlers of the library "zafkor", sorted by name in byte order.
// The application registers its table (src/app/frame_table.cpp); without one
// no frame has a handler.
void mmi_dispatch_put_frames(std::span<const FrameEntry> frames);

int mmi_dispatch_event(int event);
const char* mmi_event_token(int event);
void mmi_dispatch_reset();

// The handler of a frame name (any case, any form), or nullptr when it has
// none. Uses and fills the lookup cache as a dispatch does.
FrameHandler mmi_find_frame_handler(std::string_view name);
// How many times the handler tables have been searched since the last reset
// (a lookup answered by the cache does not count).
unsigned mmi_dispatch_table_searches();

// System errors 10 to 13 go to mmi_system_error (through the shell hooks);
// tests may catch them instead.
using SystemErrorRaiser = int (*)(int fatal, int module, int identifier);
void mmi_dispatch_set_error_raiser(SystemErrorRaiser raiser);  // nullptr: the hook
