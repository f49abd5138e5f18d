// Stand-ins for the form painting, which the refresh cycle calls while the
// form layer is on. Each is weak, so the real definition replaces it.
#include "screen/render.h"

// stand-in until the real one is built: there is no form to paint yet.
__attribute__((weak)) void mmi_paint_form_layer() {}

// stand-in until the real one is built: no field, so the cursor is hidden.
__attribute__((weak)) int mmi_field_cursor() { return mmi_cursor_state(cursor_state::HIDDEN); }
