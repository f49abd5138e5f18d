// Stand-ins for the form and menu keys and the menu window, which the frame
// loop calls. Each is weak, so the real definition replaces it automatically.
#include "forms/edit.h"
#include "forms/menukey.h"
#include "screen/paint.h"

#define STAND_IN __attribute__((weak))

// stand-in until the real one is built: the form is left at once.
STAND_IN int mmi_form_wait_key() { return 1; }

// stand-in until the real one is built: the menu is left at once.
STAND_IN int mmi_menu_wait_key() { return 1; }

// stand-in until the real one is built: there is no menu window to build.
STAND_IN int mmi_menu_window_build() { return 0; }

// stand-in until the real one is built: there is no menu window to remove.
STAND_IN int mmi_menu_window_remove() { return 0; }

// stand-in until the real one is built: events of the form keys always go to
// the dispatcher.
STAND_IN EditEventRaiser mmi_edit_set_event_raiser(EditEventRaiser) { return nullptr; }

// stand-in until the real one is built: nothing typed ahead to forget.
STAND_IN void mmi_edit_reset() {}

// stand-in until the real one is built: events of the menu keys always go to
// the dispatcher.
STAND_IN MenuEventRaiser mmi_menu_set_event_raiser(MenuEventRaiser) { return nullptr; }
