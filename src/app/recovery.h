// Unsaved work kept when the program is made to end under the user (the
// terminal closed, SIGTERM or SIGHUP): the radio data set goes into a data
// file of the data file directory, where "Read a data file" lists it, and
// mmi.log says where. The next start finds that line in the log of the run
// before (which it then deletes) and names the file on the title line, once.
//
// The file is RECOVER.ZAF, or RECOVER1.ZAF to RECOVER9.ZAF while the file of
// an earlier run is still there (nobody may have looked at it yet); with all
// ten names taken, the oldest of the ten files is replaced. When the data
// file directory is missing or may not be written, the working directory
// takes the file.
#pragma once

#include <string>

// The path the next recovery file takes in `directory` (a directory of the
// directory table, ending in its separator). Names are matched without
// regard to case, so that no "recover.zaf" of the user's is replaced while a
// name is free.
std::string recovery_file_path(const std::string& directory);

// Writes the radio data set into the next recovery file and says in mmi.log
// where it went, or that it could not be kept.
void recovery_keep_data_set();

// The recovery file that the log of the last run names; empty when that run
// kept none. Read before the log is deleted at the start.
std::string recovery_file_of_last_run();

// The title-line notice of that file: its name as "Read a data file" lists
// it when it lies in the data file directory, else its path (a path too long
// for the line loses its beginning, so that the file's own name stays).
std::string recovery_notice(const std::string& path);
