/*
 * Passes the command line to installer::cfg_kor_main and returns its result as the exit status.
 */
#include "installer/cfg_kor.h"

int main(int argc, char** argv) { return installer::cfg_kor_main(argc, argv); }
