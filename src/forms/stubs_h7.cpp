// Stand-ins for operations that the form, menu, parser and navigation code
// call before their real modules exist. Each is weak, so the real (strong)
// definition replaces it automatically.
#include <string_view>

#include "forms/menu.h"
#include "forms/navigation.h"

#define STAND_IN __attribute__((weak))

// stand-in until the real one is built: no menu window to put the option into.
STAND_IN int mmi_menu_put_option(int, int, int) { return 0; }

// stand-in until the real one is built: the walk through the frames ends at once.
STAND_IN int mmi_run_frames(std::string_view) { return 0; }

// stand-in until the real one is built: the current frame is not left.
STAND_IN int mmi_start_again(int& result) {
    result = 0;
    return 0;
}
