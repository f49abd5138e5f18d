/*
 * Puts the state that the engine modules keep between frames back by calling each module's own
 * reset or setter in one fixed sequence; it holds no state itself. The call also drops the clock,
 * the key source and the report sink, so a test has to install its own after it, as FrameRunner's
 * constructor does. FrameRunner's destructor calls it again while those objects still exist.
 */
#include "support/engine_reset.h"

#include "files/disk.h"
#include "screen/edit.h"
#include "forms/form.h"
#include "screen/loop.h"
#include "forms/menu.h"
#include "screen/menukey.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "link/link_frames.h"
#include "link/port.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "radio/band.h"
#include "radio/radio_data.h"
#include "screen/colour.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "screen/window.h"
#include "radio/state.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/flags.h"

namespace test_support {

void reset_engine_state() {
    // Hooks and sinks first, so that nothing below reaches a test's handler.
    mmi_keywait_reset();
    forms_set_report_sink(nullptr);
    mmi_dispatch_set_error_raiser(nullptr);
    // The objects behind these three pointers belong to the test, so they are let go here before
    // the test destroys them.
    platform::set_key_source(nullptr);
    platform::set_clock(nullptr);
    platform::set_screen_backend(nullptr);

    mmi_run_flags() = RunFlags{};
    mmi_keywait_reset();
    mmi_window_table_init();
    mmi_put_current_window(-1);
    mmi_colour_reset();
    mmi_screen_init();
    mmi_navigation_reset();
    mmi_free_form();
    mmi_reset_menu();
    mmi_paint_reset();
    mmi_edit_reset();
    mmi_dispatch_reset();
    mmi_clear_help_substitutions();
    mmi_put_user_level(1);
    mmi_put_suppression_flag(1);
    mmi_put_screen_flags(0);
    mmi_put_current_library("");
    mmi_put_current_directory("");
    mmi_enable_hot_keys(1);
    for (int index : {DIR_SYSTEM, DIR_INTERACT, DIR_WORKING, DIR_DATAFILE}) mmi_put_directory(index, "");

    radio_data_defaults();
    band_reset();
    menu_state_reset();
    disk_state_reset();
    prog_port_reset();
    link_frames_reset();
}

}  // namespace test_support
