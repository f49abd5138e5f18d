// Run flags set by the command-line options (all off at start).
#pragma once

struct RunFlags {
    int dump = 0;
    int debug = 0;
    int debug_output = 0;
    int debug_logging = 0;
    int memory_checking = 0;
    int memory_debugging = 0;
};

RunFlags& mmi_run_flags();
