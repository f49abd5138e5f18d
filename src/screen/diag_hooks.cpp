// The top line as the diagnostics use it (memory trace, status-line errors).
#include "diag/hooks.h"

#include "screen/colour.h"
#include "screen/render.h"

void mmi_diag_show_top_line(std::string_view text, int colour_entry) {
    mmi_status_prompt_in(colour_entry < 0 ? colour_entry::TOP_PROMPT : colour_entry, text);
}

void mmi_diag_restore_top_line() { mmi_restore_title_line(); }
