/*
 * Holds the one RunFlags object, built on first call and shared by reference.
 */
#include "shell/flags.h"

RunFlags& mmi_run_flags() {
    static RunFlags flags;
    return flags;
}
