// Stand-ins for operations that field editing calls before their real
// modules exist. Each is weak, so the real definition replaces it.

#define STAND_IN __attribute__((weak))

// stand-in until the real one is built: no help box is shown.
STAND_IN int mmi_frame_help() { return 0; }
