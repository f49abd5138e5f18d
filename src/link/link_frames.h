// What the link frames keep for the run (the write frame's choice to verify,
// the radios written, the identity proposed for the next radio).
#pragma once

// Back to the start of a run (tests start clean).
void link_frames_reset();
