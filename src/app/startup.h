// Start-up of ZAF__KOR and its main run.
#pragma once

// Prepares the process after the options have been read: Ctrl-C, screen, key
// wait, windows, dispatcher, directory table, colours, radio data set, band
// database and hot keys, in that order. `program_file` is argv[0]. Returns 1,
// having said why on standard error, when there is no terminal to work on.
int mmi_startup(const char* program_file);
// Runs the navigation loop from the first frame; returns when it ends.
int mmi_main_run();
